// Where the focus goes after a Tab asked for the tab control of a page.
#include <gtest/gtest.h>

#include "runtime/window/tab_page_state.h"

namespace wdx {
namespace {

struct TakeCase {
  std::uint8_t state;
  bool on_page;
  bool tabs_hold_focus;
  std::uint8_t next;
  bool focus_tabs;
  bool handled;
};

TEST(TabControlTake, TheRequestGivesTheTabsTheFocusOnceAndKeepsItWhileTheyHoldIt) {
  namespace tf = tab_focus;
  const TakeCase cases[] = {
      {tf::kToTabs, true, false, tf::kOnTabs, true, true},
      {tf::kOnTabs, true, true, tf::kOnTabs, false, true},
      // The tab control lost the focus (a click elsewhere): the field takes it again.
      {tf::kOnTabs, true, false, tf::kNormal, false, false},
      {tf::kToTabs, false, false, tf::kNormal, false, false},
      {tf::kNormal, true, false, tf::kNormal, false, false},
      {tf::kLeaving, true, true, tf::kNormal, false, false},
  };
  for (const TakeCase& c : cases) {
    const TabControlTake take = take_focus_for_tabs(c.state, c.on_page, c.tabs_hold_focus);
    EXPECT_EQ(take.state, c.next) << int{c.state} << " " << c.on_page << " " << c.tabs_hold_focus;
    EXPECT_EQ(take.focus_tabs, c.focus_tabs) << int{c.state} << " " << c.on_page << " " << c.tabs_hold_focus;
    EXPECT_EQ(take.handled, c.handled) << int{c.state} << " " << c.on_page << " " << c.tabs_hold_focus;
  }
}

}  // namespace
}  // namespace wdx
