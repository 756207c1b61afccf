// The frames of child panel windows: a child window is never active in Windows, so the runtime
// draws the captions of owned windows active by hand; and the track sizes a window may take.
#pragma once

#ifdef _WIN32
#include <windows.h>

namespace wdx {

// Draws the captions from the window up through its child-window parents active and
// remembers the first; null draws the remembered one inactive. Nothing for the foreign-owned
// window.
void set_child_caption_active(HWND window);
// The parent's topmost child, unless it is the exception, drawn inactive.
void deactivate_top_child_caption(HWND parent, HWND except);
// Brought to the top and drawn active.
void activate_child_caption(HWND window);
// A window activated itself: its siblings' top caption inactive, its own active.
void child_activated(HWND window, HWND activated);
// WM_GETMINMAXINFO: the minimum track size from the window's user data, and for a window with
// a parent the parent's client area as the maximized size. 1 when it set anything.
int fill_min_max_info(HWND window, MINMAXINFO* info);

}  // namespace wdx
#endif
