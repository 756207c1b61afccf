/*
 * Answers each measurement with constants and holds no device context, so the cell arithmetic
 * gives the same results on a machine without a display.
 */
#include "runtime/window/cell_measure.h"

namespace wdx {

bool measure_stock_cell_font(int, StockFontMeasure& out) {
  out.height = 16;
  out.external_leading = 0;
  out.average_width = 8;
  out.digits_extent = 80;
  return true;
}

void screen_resolution(std::int32_t& width, std::int32_t& height) {
  width = 1024;
  height = 768;
}

bool hold_desktop_dc() { return false; }
void release_desktop_dc() {}
bool three_d_library_loaded() { return false; }

}  // namespace wdx
