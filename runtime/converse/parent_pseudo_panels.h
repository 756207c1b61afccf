// Parent windows: a "$par" frame window (the pseudo window) whose upper part shows a panel,
// typically the toolbar, above the window it frames. The frame's name carries the framed
// window's id in its last three digits; the framed window's fixed word 18 holds the height of
// the upper part (-1 while it is empty) and its owner word the frame's id.
#pragma once

#include <cstdint>

namespace wdx {

// From the current (framed) window to its frame: 1 when the window has no upper part, else
// the answer of activate-window or set-focus for the frame.
int activate_parent_pseudo_window();
// From the current frame to the window its name numbers: 1 when there is none.
int activate_window_of_pseudo();

// rescale-parent-window: 1 when the current window is no parent window.
int rescale_parent_window(std::uint8_t* window_block);
// reset-parent-window: 1 when the current window is no parent window.
int reset_parent_window();

void install_parent_pseudo_panels();

}  // namespace wdx
