// What the button, combo-box and scroll-bar code share on the window system's side.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace wdx {

// The current field's control window, null when it has none.
HWND current_control_window();
// The text widened from UTF-8 (at most that many wide characters) and sent with WM_SETTEXT.
void set_wide_control_text(HWND control, const char* text, std::size_t most_wide);
// The panel's own background brush: the window colour's.
bool has_default_background(std::int16_t colour);
// A control drawn on the panel's background is hidden for the repaint of the panel beneath it
// (attributes 30 bit 0x80), which shows it again.
void hide_transparent_control(HWND control);

}  // namespace wdx
