// What the font selection of the model asks of the window layer's cell metrics and painting:
// the 3D level, the fitting of the current font into its record's cell, and the special
// field fonts. Each works on the current font of the fonts-and-colours store.
#pragma once

#include <cstdint>

namespace wdx {

// 0 flat, 1 or 2 the 3D look (by the window's options, "?U3D" and the window system).
int get_3d_level();
// Fits the current font into the current font record's cell (mode 1 a control font, 0 a
// font record), trying smaller sizes and fallback faces; the fitted font becomes current. 0.
int fit_font_to_cell(int mode, const char* face, std::int16_t* x_width);
// Makes the special field font of a negative id current. 0.
int select_field_font(std::int16_t id);

}  // namespace wdx
