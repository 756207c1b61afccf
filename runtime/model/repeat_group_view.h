// What panel display asks of the current repeat group's view: whether the rows it shows are
// in its row buffer, and the backgrounds of its member columns.
#pragma once

namespace wdx {

// 0 when the visible rows of the current group lie inside the rows its row-buffer slot holds
// (or it has no slot), else -1.
int repeat_rows_loaded();

// Fills the column of each coloured plain member down the group's visible rows, unless the
// window's cells are drawn at their own scale. 0.
int paint_repeat_column_backgrounds();

}  // namespace wdx
