// The Tab key's way into and out of a tab control, state by state.
#include <gtest/gtest.h>

#include "runtime/window/tab_page_state.h"

namespace wdx {
namespace {

// One row is a call of tab_focus_step and what it gives back: the next state and the answer
// number.
struct FocusCase {
  std::uint8_t state;
  bool entering;
  bool tabs_hold_focus;
  std::uint8_t next;
  int answer;
};

// The step is a plain function of its three arguments, so each row stands alone and needs no
// window.
TEST(TabFocusSteps, FollowTheStateAndWhoHoldsTheFocus) {
  namespace tf = tab_focus;
  // Tabs that hold the focus outweigh the direction: kOnTabs then gives kLeaving and 2 for both
  // values of entering. If they have lost it, kOnTabs while entering starts over at kToTabs with
  // 1.
  const FocusCase cases[] = {
      {tf::kNormal, true, false, tf::kToTabs, 1},    {tf::kToTabs, true, false, tf::kToTabs, 1},
      {tf::kNormal, false, false, tf::kNormal, 0},   {tf::kToTabs, false, false, tf::kToTabs, 0},
      {tf::kOnTabs, true, true, tf::kLeaving, 2},    {tf::kOnTabs, false, true, tf::kLeaving, 2},
      {tf::kLeaving, true, true, tf::kLeaving, 3},   {tf::kOnTabs, true, false, tf::kToTabs, 1},
      {tf::kLeaving, false, false, tf::kLeaving, 0},
  };
  for (const FocusCase& c : cases) {
    const TabFocusStep step = tab_focus_step(c.state, c.entering, c.tabs_hold_focus);
    EXPECT_EQ(step.state, c.next) << int{c.state} << " " << c.entering << " " << c.tabs_hold_focus;
    EXPECT_EQ(step.answer, c.answer) << int{c.state} << " " << c.entering << " " << c.tabs_hold_focus;
  }
}

}  // namespace
}  // namespace wdx
