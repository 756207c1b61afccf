// How buttons look when the runtime draws them: owner-drawn check boxes and radio buttons, the
// width of a caption, the pressed look of picture buttons and the greyed look of a picture.
#pragma once

#include <windows.h>

#include <cstddef>

namespace wdx {

// The panel window's WM_DRAWITEM for a control of id 6000 + n. 0.
int draw_owner_button(HWND window, int id, const DRAWITEMSTRUCT& item);
// The width in pixels of a text in the current font on the panel window (at most 500
// characters).
int caption_extent(const char* text, std::size_t length);
// 2 (pressed) when the state is 0 and the window holds the mouse capture, else the state.
int button_pressed_state(int state, HWND window);
// Draws the source picture greyed through a checkerboard: 1, or 0 when a drawing object could
// not be made (nothing is left made).
int draw_disabled_bitmap(HDC target, HDC source, int x, int y, int source_width, int source_height, int source_x,
                         int width, int height, bool stretch);

}  // namespace wdx
