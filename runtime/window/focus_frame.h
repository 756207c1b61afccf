// The focus frame: an inverted outline around the current field, drawn and taken away by
// drawing it again, and kept through the window losing the focus and repainting.
#pragma once

namespace wdx {

// Draws or takes away the frame around the current field (nothing for a field whose cursor
// show byte is 'n'). 0.
int toggle_field_focus_frame();
// From the window procedures of the frame's window (an HWND): phase 0 it lost the keyboard
// focus, 1 it got it, 2 its paint ended. 0.
int focus_frame_notice(void* window, int phase);

}  // namespace wdx
