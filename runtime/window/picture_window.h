// Pictures with a window of their own pressed with the mouse, and their cursor (Windows side).
#pragma once

#include <windows.h>

namespace wdx {

namespace picture_press {
inline constexpr int kPress = 0;
inline constexpr int kRelease = 1;
inline constexpr int kDoubleClick = 2;
inline constexpr int kLeft = -1;         // the pointer left the pressed picture
inline constexpr int kReentered = -2;    // and came back with the button still down
inline constexpr int kHoverRedraw = -3;  // a hover began or ended over it
}  // namespace picture_press

// One step of a press on a picture window in the context of its panel window; the field's
// display protection letter (0: the window is no field's, or its window may not take over).
char press_picture_field(HWND window, int action);

// The cursor over a picture window: 1 the pointer is over it (a field asking for its own
// cursor gets it, kept for the window), 2 the kept one again, 0 and 3 the field cursor again
// (0 forgets the kept one).
void set_picture_cursor(HWND window, int state);

}  // namespace wdx
