// What the mouse cursors keep for the process: the remembered cursor and the cursor loaded
// from a file with its file's name.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/window/mouse_cursor.h"

namespace wdx {

struct MouseCursorState {
  std::uint64_t remembered = 0;   // set by number or file; 0: the class cursor applies
  std::uint64_t file_cursor = 0;  // the cursor of file_name, destroyed when replaced
  std::array<char, kMostCursorFileName + 1> file_name{};
  bool operator==(const MouseCursorState&) const = default;
};

}  // namespace wdx
