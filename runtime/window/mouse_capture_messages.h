// The panel window messages that the mouse capture takes part in: the pointer moving, the left
// button going down, a system key, and the focus coming back to the capture window.
#pragma once

#include <windows.h>

namespace wdx {

// WM_MOUSEMOVE: renews or ends the capture and scrolls the view at the zone's edge; 1 when it
// set the mouse cursor (the message is handled), else 0.
int on_panel_mouse_move(HWND window, WPARAM key_flags, int x, int y);
// WM_LBUTTONDOWN, before the click handling: the button is held, and a split capture notes
// whether the press was inside its zone.
void note_capture_press(int x, int y);
// A system key or command ends a capture held with the button.
void end_capture_for_system_key();
// The capture window got the focus back: a capture the pointer left is taken up again.
void renew_capture_on_focus(HWND window);

}  // namespace wdx
