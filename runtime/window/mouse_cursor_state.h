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
  std::uint64_t library_cursor = 0;  // of the pictures that ask for one, 0 until chosen
  bool library_cursor_from_file = false;  // then destroyed at terminate
  bool operator==(const MouseCursorState&) const = default;
};

}  // namespace wdx
