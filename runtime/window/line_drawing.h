// Lines and box characters on the current panel window, at a row and column of the window's
// grid (the panel origin added), in a colour's foreground pen (colour 4: the window's colour).
// Line items and the one-character line texts of static items are drawn through these.
#pragma once

#include <cstdint>

namespace wdx {

// A line of that length in tenths down the middle of the column or across the middle of the
// row; with the 3D flag at 3D level 2 a light line lies beside it. 0.
int draw_vertical_line(std::int32_t row, std::int32_t column, std::int32_t length, std::uint8_t colour, int three_d);
int draw_horizontal_line(std::int32_t row, std::int32_t column, std::int32_t length, std::uint8_t colour, int three_d);
// The shape of a code-page-437 box character in its cell. 0.
int draw_box_char(std::int32_t row, std::int32_t column, int code, std::uint8_t colour);

}  // namespace wdx
