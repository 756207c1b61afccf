// The one entry of a custom-control library: nine arguments, the second of them the request's
// code. The window layer keeps the entry last used; a capture of a control's picture asks it to
// paint the control.
#pragma once

#include <cstdint>

namespace wdx {

using CustomControlEntry = std::intptr_t (*)(std::intptr_t first, std::intptr_t code, std::intptr_t a3,
                                             std::intptr_t a4, std::intptr_t a5, std::intptr_t a6, std::intptr_t a7,
                                             std::intptr_t a8, std::intptr_t a9);

namespace custom_control_code {
inline constexpr std::intptr_t kDraw = -4;
}  // namespace custom_control_code

struct CustomControlCells {
  CustomControlEntry last_used = nullptr;  // null: no library entry is loaded
  bool operator==(const CustomControlCells&) const = default;
};

}  // namespace wdx
