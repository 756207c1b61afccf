// print-window: the image of a window, or of the whole screen, printed on one page of the
// printer the user picks in the print dialog.
#pragma once

#include <cstdint>

namespace wdx {

// Prints the window of an 8-byte name ("DESKTOP " when its first byte is NUL) across the
// page's width. A cancelled dialog, a document the printer refuses and a name no window has
// print nothing. 0.
int print_screen(const std::uint8_t* name8);

// print_screen of the current window's name (the application converse layer prints with it). 0.
int print_current_window();

}  // namespace wdx
