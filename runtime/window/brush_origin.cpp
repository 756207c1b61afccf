/*
 * Shifts a brush's pattern origin on the shared device context to match the current window's first
 * column and row, taken as 0 when the window has no fixed record. Without a device context or a
 * brush nothing happens.
 */
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/gdi_objects.h"
#include "runtime/window/panel_painting.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {
constexpr int kPatternSize = 8;
}  // namespace

int set_brush_origin(GdiHandle brush) {
  void* dc = window_layer_state().panel_windows.shared_dc;
  if (dc == nullptr || brush == 0) return 0;
  const std::uint8_t* fixed = runtime_context().window.fixed;
  const std::int32_t first_column = fixed != nullptr ? window_fixed::FirstColumn::get(fixed) : 0;
  const std::int32_t first_row = fixed != nullptr ? window_fixed::FirstRow::get(fixed) : 0;
  const CellConversionSlots& slots = cell_conversions();
  // The pattern repeats every 8 pixels, so only the remainder counts: an offset of 21 pixels gives
  // 5.
  align_brush_origin(reinterpret_cast<std::uintptr_t>(dc), brush, slots.columns(first_column) % kPatternSize,
                     slots.rows(first_row) % kPatternSize);
  return 0;
}

}  // namespace wdx
