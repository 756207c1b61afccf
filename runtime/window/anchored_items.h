// The fields, groups and repeat groups of the current panel that are anchored to the edges of
// its window, moved or stretched after the window's cells changed.
#pragma once

#include <cstdint>

namespace wdx {

// From the columns and rows the current window had to those its record now holds. 0.
int adjust_anchored_items(std::int16_t old_columns, std::int16_t old_rows);

// The window a sub-window field (the current field) shows follows the field's actions by the
// change of columns and rows, and is sized again. 0.
int resize_child_window_of_field(int actions, std::int16_t column_change, std::int16_t row_change);

}  // namespace wdx
