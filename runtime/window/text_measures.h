// Texts measured in cell units in a font, for the static items whose size is computed from
// their text and for the editor's button captions. Each applies the font (which stays the
// current font) and measures in the fitting device.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// The width in tenths of a column of the current window.
std::int16_t measure_text_columns(const char* text, std::size_t length, std::int16_t font_id);
// The height in tenths of a row of a text word-wrapped to a width in tenths of a column.
std::int16_t measure_text_rows(const char* text, std::size_t length, std::int16_t font_id, std::int16_t width);
// A caption's width in tenths of a column without its "~" mnemonic markers.
std::int16_t button_caption_columns(const char* text, std::size_t length, std::int16_t font_id);

// The arithmetic: pixels x 80 / the cell width in eighths + 1, and pixels x 160 / the cell
// height in sixteenths + 1 (a cell of 0 counts as the default one).
std::int16_t pixels_to_tenth_columns(std::int32_t pixels, std::int32_t cell_width8);
std::int16_t pixels_to_tenth_rows(std::int32_t pixels, std::int32_t cell_height16);

}  // namespace wdx
