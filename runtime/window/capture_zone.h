// Where the pointer stands against the zone of a mouse capture, and when the view may take its
// next automatic step: the rules alone, free of the window system.
#pragma once

#include <cstdint>

#include "runtime/model/view_scroll_rules.h"

namespace wdx {

// Client pixels of the capture window.
struct CaptureZone {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const CaptureZone&) const = default;
};

// -1 outside the zone; 0 inside (or at an edge the view cannot scroll past); with the button
// held past an edge the direction the view scrolls: 1 left, 2 right, 3 up, 4 down (the step
// actions of the view).
int capture_zone_test(std::int32_t x, std::int32_t y, bool button_held, const CaptureZone& zone,
                      const ViewExtent& view);

struct ZonePoint {
  std::int32_t x = 0, y = 0;
  bool operator==(const ZonePoint&) const = default;
};
// A click under capture, which may land anywhere on the screen, taken to the nearest pixel of
// the zone; an empty zone takes it to its left, top corner.
ZonePoint clamp_into_zone(std::int32_t x, std::int32_t y, const CaptureZone& zone);

// The automatic scroll steps at most once per this many milliseconds.
inline constexpr std::uint32_t kAutoScrollSpacingMs = 51;
// Whether a step may run at tick `now` after the one at `last`; a tick counter that wrapped
// round allows one.
bool auto_scroll_step_due(std::uint32_t now, std::uint32_t last);

}  // namespace wdx
