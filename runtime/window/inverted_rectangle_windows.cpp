// invert-rectangle on the current panel window.
#include <windows.h>

#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/drawing_services.h"
#include "runtime/window/shared_dc.h"

namespace wdx {

// Row and column count whole cells, width and height tenths of a cell: a width of 25 covers two
// and a half columns. A second call with the same values restores the picture.
int invert_rectangle(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height) {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  if (fixed == nullptr) return 0;
  const CellConversionSlots& slots = cell_conversions();
  const std::int32_t x = slots.columns(column - window_fixed::FirstColumn::get(fixed));
  const std::int32_t y = slots.rows(row - window_fixed::FirstRow::get(fixed));
  // The answer is handed back to release_window_dc, so the two calls must stay paired.
  const int took = acquire_window_dc();
  HDC dc = static_cast<HDC>(shared_window_dc());
  if (dc != nullptr) {
    const HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    const HGDIOBJ brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // R2_NOT flips the pixels already there and ignores the colours of pen and brush; those only
    // make sure that outline and inside are both covered.
    const int mode = SetROP2(dc, R2_NOT);
    Rectangle(dc, x, y, x + slots.tenth_columns(width), y + slots.tenth_rows(height));
    SetROP2(dc, mode);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
  }
  release_window_dc(took);
  return 0;
}

}  // namespace wdx
