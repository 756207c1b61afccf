// The converse actions of scroll codes and the fields that control ids name.
#include "runtime/window/scroll_notifications.h"

#include <gtest/gtest.h>

namespace wdx {
namespace {

struct ActionCase {
  unsigned code;
  std::uint8_t vertical, horizontal;
};

// SB_LINEUP .. SB_ENDSCROLL, and a code no bar sends.
const ActionCase kActions[] = {{0, 3, 1},     {1, 4, 2},     {2, 15, 17}, {3, 16, 18}, {4, 104, 105},
                               {5, 104, 105}, {6, 0, 0},     {7, 0, 0},   {8, 0, 0},   {99, 0, 0}};

TEST(ScrollActions, FollowTheCodeAndTheBar) {
  for (const ActionCase& c : kActions) {
    EXPECT_EQ(scroll_action(c.code, 'v'), c.vertical) << c.code;
    EXPECT_EQ(scroll_action(c.code, 'h'), c.horizontal) << c.code;
  }
  EXPECT_TRUE(is_thumb_action(104));
  EXPECT_TRUE(is_thumb_action(105));
  EXPECT_FALSE(is_thumb_action(16));
}

struct TargetCase {
  bool has_control;
  unsigned id;
  ScrollSource source;
  std::int16_t field;
};

const TargetCase kTargets[] = {
    {false, 0, ScrollSource::window_bar, 0},
    {true, 1007, ScrollSource::field_bar, 7},
    {true, 6007, ScrollSource::field_bar, 7},
    {true, 11007, ScrollSource::spin, 7},
    // A field numbered above 1000 is a field, not a spin control.
    {true, 1000 + 1001, ScrollSource::field_bar, 1001},
    {true, 6000 + 1001, ScrollSource::field_bar, 1001},
    {true, 1000, ScrollSource::other, 0},
    {true, 16000, ScrollSource::other, 0},
    {true, 42, ScrollSource::other, 0},
};

TEST(ScrollTargets, AreToldApartByTheirIdRanges) {
  for (const TargetCase& c : kTargets) {
    const ScrollTarget target = scroll_target(c.has_control, c.id);
    EXPECT_EQ(target.source, c.source) << c.id;
    EXPECT_EQ(target.field, c.field) << c.id;
  }
}

}  // namespace
}  // namespace wdx
