// The hover steps of the picture windows and the subclassed controls (Windows side).
#pragma once

#include <windows.h>

namespace wdx {

// One step of a hover over a window (hover_action). A picture window captures the mouse while
// the hover runs; a control keeps the capture as it is (keep_capture) and is told when the
// pointer leaves it instead.
void hover_step(HWND window, int action, bool keep_capture);

// 1 when the window lies in this thread's active window and belongs to the current panel
// window, or a nested conversation may take it.
int in_active_window(HWND window);

// Whether a window is the tip window shown now, and its paint.
bool is_hover_tip(HWND window);
void paint_hover_tip(HWND window);

}  // namespace wdx
