// Finding fields on the current panel by the cells they cover: the field under a cell or a
// click, the first field in the window's view, and the nearest enterable field above or below
// the cursor for the up and down moves.
#pragma once

#include <cstdint>

namespace wdx {

// The panel origin and the window's cell, as the conversation divides by them (a cell is never
// thinner than one pixel).
struct PanelGrid {
  std::int16_t origin_row = 0, origin_column = 0;
  std::int16_t cell_width = 1, cell_height = 1;
};
PanelGrid panel_grid();

// The id of the field whose area holds a cell of the window (the panel origin included), 0
// none. Precise: the mouse position decides within the cell. The field found is current (with
// the panel's Overlaid icons the last of several); with none the field current before stays.
std::int16_t find_field_at(std::int16_t row, std::int16_t column, int precise);
// 1 when the current field's area holds a cell relative to the panel origin.
int field_contains_cell(std::int16_t row, std::int16_t column, int precise);
// Sets the pending field to the field current on entry when it is enterable and wholly in view,
// else to the first enterable field in view; with none found the pending field stays.
void find_first_visible_field();
// The field an up or down move from the cursor cell goes to (the current field when none and
// the panel does not wrap).
std::int16_t nearest_field_below(std::int16_t row, std::int16_t column);
std::int16_t nearest_field_above(std::int16_t row, std::int16_t column);

}  // namespace wdx
