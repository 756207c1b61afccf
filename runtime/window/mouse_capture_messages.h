// The panel window messages that the mouse capture takes part in: the pointer moving, the left
// button going down, a system key, and the focus coming back to the capture window.
#pragma once

#include <windows.h>

namespace wdx {

// WM_MOUSEMOVE: ends a running hover, renews or ends the capture and scrolls the view at the
// zone's edge; 1 when it set the mouse cursor (the message is handled), else 0.
int on_panel_mouse_move(HWND window, WPARAM key_flags, int x, int y);
// WM_LBUTTONDOWN, before the click handling: the button is held, and a split capture notes
// whether the press was inside its zone.
void note_capture_press(int x, int y);
// Step 2 of a left click while the capture holds the pointer (modes 1 and 3), the window and
// its client point changed in place: in a split capture a click inside the captured window's
// rectangle is that window's; a click on the capture window comes into the zone, except that a
// split capture's button-up there gives the capture-click key and nothing else (false).
bool route_click_under_capture(HWND& window, POINT& point, bool button_up);
// Modes 1 and 3: a click there finds no field under it.
bool capture_holds_pointer();
// A paint of a window that holds the capture destroys the caret shown in it, so that the
// painting does not leave a caret drawn into the panel; it is made again with the focus.
void destroy_caret_for_capture_paint(HWND window);
// After the current window was sized or moved: when its zone is armed, it is armed again from
// its client area now (or from the captured window's rectangle now).
void rearm_capture_zone();
// After the runtime sized the current window: a capture running in it takes its zone from the
// window's client area now.
void renew_capture_after_size();
// A system key or command ends a capture held with the button, else a running hover.
void end_capture_for_system_key();
// The capture window got the focus back: a capture the pointer left is taken up again.
void renew_capture_on_focus(HWND window);

}  // namespace wdx
