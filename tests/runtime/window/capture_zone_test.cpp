// The capture zone of a 320 x 400 client area over a view of 40 x 25 cells of an 80 x 100 panel:
// inside, outside, and the edges past which a held button scrolls while the view can go on.
#include "runtime/window/capture_zone.h"

#include <gtest/gtest.h>

#include <ostream>

namespace wdx {
namespace {

// One row of the table. An expected 0 means nothing to do: the point is inside, or the button is
// held past an edge where the view has already ended. -1 is outside without a scroll, and 1, 2, 3
// and 4 scroll left, right, up and down.
struct ZoneCase {
  const char* name;
  std::int32_t x, y;
  bool held;
  std::int16_t first_row, first_column;
  int expected;
  std::int32_t zone_left = 0;
};
std::ostream& operator<<(std::ostream& out, const ZoneCase& c) { return out << c.name; }

// The last first_column is 80 - 40 = 40 and the last first_row is 100 - 25 = 75, so a held button
// past those edges gives 0. The right and bottom edges are exclusive: x 319 is inside, 320 is not.
const ZoneCase kZoneCases[] = {
    {"InsideHeld", 10, 10, true, 0, 0, 0},
    {"InsideNotHeld", 10, 10, false, 0, 0, 0},
    {"LeftOfAScrolledView", -5, 10, true, 0, 3, 1},
    {"LeftAtTheFirstColumn", -5, 10, true, 0, 0, 0},
    {"LeftNotHeld", -5, 10, false, 0, 3, -1},
    {"AboveAScrolledView", 10, -1, true, 2, 0, 3},
    {"AboveAtTheTop", 10, -1, true, 0, 0, 0},
    {"AboveNotHeld", 10, -1, false, 2, 0, -1},
    {"RightWhileColumnsAreLeft", 320, 10, true, 0, 0, 2},
    {"RightAtTheLastColumns", 320, 10, true, 0, 40, 0},
    {"RightNotHeld", 320, 10, false, 0, 0, -1},
    {"BelowWhileRowsAreLeft", 10, 400, true, 0, 0, 4},
    {"BelowAtTheLastRows", 10, 400, true, 75, 0, 0},
    {"BelowNotHeld", 10, 400, false, 0, 0, -1},
    {"LastPixelInside", 319, 399, false, 0, 0, 0},
    // A zone that starts right of the client edge: left of it is outside, held or not.
    {"LeftOfAnInnerZone", 5, 10, true, 0, 3, -1, 10},
};

class CaptureZoneTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(CaptureZoneTest, TellsInsideOutsideAndTheDirectionToScroll) {
  const ZoneCase& c = GetParam();
  ViewExtent view;
  view.visible_columns = 40;
  view.visible_rows = 25;
  view.panel_columns = 80;
  view.panel_rows = 100;
  view.first_row = c.first_row;
  view.first_column = c.first_column;
  // The width gives up what the left edge takes, so the right edge stays at 320 in every row.
  const CaptureZone zone{c.zone_left, 0, 320 - c.zone_left, 400};
  EXPECT_EQ(capture_zone_test(c.x, c.y, c.held, zone, view), c.expected);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CaptureZoneTest, ::testing::ValuesIn(kZoneCases),
                         [](const ::testing::TestParamInfo<ZoneCase>& c) { return std::string(c.param.name); });

TEST(ClampIntoZone, APointOutsideComesToTheNearestPixelOfTheZoneAndOneInsideStays) {
  const CaptureZone zone{10, 20, 300, 200};  // pixels 10..309, 20..219
  struct Case {
    std::int32_t x, y;
    ZonePoint expected;
  };
  for (const Case& c : {Case{50, 60, {50, 60}}, Case{-40, 60, {10, 60}}, Case{5000, 60, {309, 60}},
                        Case{50, -3, {50, 20}}, Case{50, 220, {50, 219}}, Case{-1, 9999, {10, 219}},
                        Case{310, 19, {309, 20}}, Case{309, 219, {309, 219}}}) {
    EXPECT_EQ(clamp_into_zone(c.x, c.y, zone), c.expected) << c.x << ", " << c.y;
  }
  // With no pixel to land on, the result is the zone's origin and not left + width - 1 = 3, which
  // would lie before it.
  EXPECT_EQ(clamp_into_zone(50, 50, CaptureZone{4, 6, 0, 0}), (ZonePoint{4, 6})) << "an empty zone";
}

TEST(AutoScrollSpacing, OneStepPer51MillisecondsAndOneAfterTheCounterWrapped) {
  EXPECT_FALSE(auto_scroll_step_due(60, 60));
  EXPECT_FALSE(auto_scroll_step_due(110, 60));
  EXPECT_TRUE(auto_scroll_step_due(111, 60));
  // A counter below the last step's time counts as due at once, although only 21 milliseconds have
  // passed across the wrap.
  EXPECT_TRUE(auto_scroll_step_due(5, 0xFFFFFFF0u));
  EXPECT_TRUE(auto_scroll_step_due(0xFFFFFFFFu, 0));
}

}  // namespace
}  // namespace wdx
