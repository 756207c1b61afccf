// The units of a window's position words; everything else that is positioned goes through
// the cell conversions.
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/drawing_services.h"

namespace wdx {

namespace {

constexpr int kColumnUnit = 2;
constexpr int kRowUnit = 4;

bool positions_in_pixels() {
  const CurrentWindow& window = runtime_context().window;
  if (window.options == nullptr || window.options_length < window_options::Flags32::end) return false;
  return (window_options::Flags32::get(window.options) & window_options::kPixelPositions) != 0;
}

}  // namespace

int window_pos_unit_x() { return positions_in_pixels() ? 1 : kColumnUnit; }
int window_pos_unit_y() { return positions_in_pixels() ? 1 : kRowUnit; }

}  // namespace wdx
