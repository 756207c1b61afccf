/*
 * Settles by arithmetic alone how a pointer lies against a capture zone and whether the view may
 * scroll; nothing is kept between calls.
 */
#include "runtime/window/capture_zone.h"

#include <algorithm>

namespace wdx {

int capture_zone_test(std::int32_t x, std::int32_t y, bool button_held, const CaptureZone& zone,
                      const ViewExtent& view) {
  if (button_held && x < 0) return view.first_column >= 1 ? view_action::kStepLeft : 0;
  if (x < zone.left) return -1;
  if (button_held && y < 0) return view.first_row >= 1 ? view_action::kStepUp : 0;
  if (y < zone.top) return -1;
  const std::int32_t right = zone.left + zone.width, bottom = zone.top + zone.height;
  if (button_held && x >= right) {
    // With 80 panel columns and 60 visible, the step is given up to first column 19 and refused at
    // 20.
    return view.first_column < view.panel_columns - view.visible_columns ? view_action::kStepRight : 0;
  }
  if (x >= right) return -1;
  if (button_held && y >= bottom) return view.first_row < view.panel_rows - view.visible_rows ? view_action::kStepDown : 0;
  return y < bottom ? 0 : -1;
}

ZonePoint clamp_into_zone(std::int32_t x, std::int32_t y, const CaptureZone& zone) {
  // An empty width counts as 1, which keeps the upper bound of the clamp from falling below the
  // lower.
  const std::int32_t right = zone.left + std::max(zone.width, 1) - 1;
  const std::int32_t bottom = zone.top + std::max(zone.height, 1) - 1;
  return {std::clamp(x, zone.left, right), std::clamp(y, zone.top, bottom)};
}

bool auto_scroll_step_due(std::uint32_t now, std::uint32_t last) {
  // After a step at 100, tick 150 is too early and 151 is due.
  return now < last || now - last >= kAutoScrollSpacingMs;
}

}  // namespace wdx
