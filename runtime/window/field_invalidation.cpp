// Invalidating a rectangle of the current panel given in the panel's own cell pixels.
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/cell_metrics_services.h"
#include "runtime/window/combo_height_probe.h"
#include "runtime/window/field_frames.h"

namespace wdx {

// Maps a rectangle in the panel's own cell pixels to the window's present cell size and scroll
// position, then has it invalidated with erasing. A width of -1 means the whole client area and is
// tested first, so it also works without a window block; any other rectangle is then dropped.
int CellWindowView::invalidate_field_rect(std::int32_t top, std::int32_t left, std::int32_t width,
                                          std::int32_t height) {
  if (width == -1) {
    invalidate_panel_rect(nullptr);
    return 0;
  }
  const std::uint8_t* fixed = runtime_context().window.fixed;
  if (fixed == nullptr) return 0;
  namespace fx = window_fixed;
  const FrameRect rect =
      panel_pixels_on_window(top, left, width, height, fx::CellWidth::get(fixed), fx::CellHeight::get(fixed),
                             current_cell_metrics(), fx::FirstRow::get(fixed), fx::FirstColumn::get(fixed),
                             cell_conversions());
  invalidate_panel_rect(&rect);
  return 0;
}

// The qualifier is needed: a plain combo_height() would find this member first and call itself
// without end.
std::int32_t CellWindowView::combo_height() { return wdx::combo_height(); }

}  // namespace wdx
