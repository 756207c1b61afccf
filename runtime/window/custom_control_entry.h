// The one entry of a custom-control library: nine arguments, the second of them the request's
// code. The window layer keeps the libraries loaded (ten at most), the entry last used and what
// the unloading answered; a capture of a control's picture asks the entry last used to paint
// the control.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace wdx {

using CustomControlEntry = std::intptr_t (*)(std::intptr_t first, std::intptr_t code, std::intptr_t a3,
                                             std::intptr_t a4, std::intptr_t a5, std::intptr_t a6, std::intptr_t a7,
                                             std::intptr_t a8, std::intptr_t a9);

// The codes (second argument). A code of 1000 or more creates the control of that id.
namespace custom_control_code {
inline constexpr std::intptr_t kUnload = 0;
inline constexpr std::intptr_t kLoaded = -1;
inline constexpr std::intptr_t kRequest2 = -2;
inline constexpr std::intptr_t kRequest3 = -3;
inline constexpr std::intptr_t kDraw = -4;
inline constexpr std::intptr_t kSettings = -5;  // also message 864 of a panel window
inline constexpr std::intptr_t kQuery = -6;
}  // namespace custom_control_code

inline constexpr std::size_t kCustomControlLibraries = 10;
inline constexpr std::size_t kControlCodeLength = 3;
using ControlCode = std::array<char, kControlCodeLength>;

struct CustomControlLibrary {
  std::uintptr_t module = 0;  // the library's module; 0: the entry is free
  ControlCode code{};
  CustomControlEntry entry = nullptr;
  bool operator==(const CustomControlLibrary&) const = default;
};

struct CustomControlCells {
  std::array<CustomControlLibrary, kCustomControlLibraries> libraries{};
  CustomControlEntry last_used = nullptr;  // null: no library entry was called yet
  std::uint16_t remembered_key = 0;        // the key of the last query that had one
  bool global_flag = false;                // set by operation 5
  // What the last unloading summed up, until the print engine takes it; terminate keeps it, since
  // terminate is what unloads.
  std::intptr_t unload_result = 0;
  // A control on a work panel that holds another process's window: that process paints it on
  // its own time, so the panel's painting leaves its rectangle alone.
  std::uint64_t foreign_control = 0;
  bool operator==(const CustomControlCells&) const = default;
};

}  // namespace wdx
