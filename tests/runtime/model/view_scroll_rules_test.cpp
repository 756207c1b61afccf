// The view-scroll rules on a window of 40 x 25 cells over a panel of 80 x 100: steps by the cell
// size, pages, percentages, the clamps, the paged window's page turns, and the thumbs.
#include "runtime/model/view_scroll_rules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace wdx {
namespace {

namespace va = view_action;

// Checks the scroll arithmetic with tables: a row gives an action or a thumb, a view and a page
// state, and the parameterized tests compare the answer with the expected values. The rules take
// their input as arguments, so the cases share no state and can run in any order. The window shows
// 40 columns of 80 and 25 rows of 100, so the last first column is 40 and the last first row is
// 75, the limits the clamped cases stop at.
ViewExtent window_at(std::int16_t row, std::int16_t column) {
  ViewExtent view;
  view.visible_columns = 40;
  view.visible_rows = 25;
  view.panel_columns = 80;
  view.panel_rows = 100;
  view.first_row = row;
  view.first_column = column;
  return view;
}

// The leading true turns paging on; the default PageView in kPlain leaves it off.
PageView page_of(std::int16_t page, std::int16_t count) { return {true, page, count}; }

struct ScrollCase {
  const char* name;
  std::uint8_t action;
  std::int16_t value;
  ViewExtent view;
  PageView page;
  std::int16_t row, column;
  std::int16_t new_page;
  // A page turn sets page_changed and leaves moved false, even when the first row jumps from 0 to
  // 75; moved tells only of a scroll within the panel.
  bool page_changed, moved;
  ThumbUpdate thumb;
  // -1 when the action gives the thumb no percentage; thumb_percent takes the same -1 as a request
  // to work it out from the view.
  std::int16_t percent;
};
// Lets a failure print the case's name instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const ScrollCase& c) { return out << c.name; }

ViewExtent with_cells(ViewExtent view, std::int16_t width, std::int16_t height) {
  view.cell_width = width;
  view.cell_height = height;
  return view;
}
// Twenty rows fit in the 25 visible ones, so the first row has nowhere to go and a step down turns
// the page at once.
ViewExtent short_page(ViewExtent view) {
  view.panel_rows = 20;
  return view;
}

constexpr auto kNone = ThumbUpdate::none, kAcross = ThumbUpdate::horizontal, kDown = ThumbUpdate::vertical;
const PageView kPlain{};

// Page down from row 10 gives 10 + 25 = 35; from row 70 the sum 95 is cut to 75. Half of 75 is
// 37.5, cut to 37. On a paged window the percentage picks a page: 50 percent of 3 pages is 1.5 and
// gives page 1 from its top, while 70 percent is 2.1, the page already shown, so the row stays 40.
const ScrollCase kScrollCases[] = {
    {"StepDown", va::kStepDown, 0, window_at(0, 0), kPlain, 1, 0, 1, false, true, kDown, -1},
    {"StepDownFourPixelRows", va::kStepDown, 0, with_cells(window_at(0, 0), 8, 4), kPlain, 4, 0, 1, false, true, kDown, -1},
    {"StepRightFourPixelColumns", va::kStepRight, 0, with_cells(window_at(0, 0), 4, 16), kPlain, 0, 2, 1, false, true, kAcross, -1},
    {"StepLeftAtFirstColumn", va::kStepLeft, 0, window_at(5, 0), kPlain, 5, 0, 1, false, false, kNone, -1},
    {"StepUpAtFirstRow", va::kStepUp, 0, window_at(0, 3), kPlain, 0, 3, 1, false, false, kNone, -1},
    {"PageDown", va::kPageDown, 0, window_at(10, 0), kPlain, 35, 0, 1, false, true, kDown, -1},
    {"PageDownStopsAtTheLastRows", va::kPageDown, 0, window_at(70, 0), kPlain, 75, 0, 1, false, true, kDown, -1},
    {"PageUpStopsAtTheTop", va::kPageUp, 0, window_at(10, 0), kPlain, 0, 0, 1, false, true, kDown, -1},
    {"PageRightStopsAtTheLastColumns", va::kPageRight, 0, window_at(0, 30), kPlain, 0, 40, 1, false, true, kAcross, -1},
    {"HalfWayDown", va::kVerticalPercent, 50, window_at(0, 0), kPlain, 37, 0, 1, false, true, kDown, -1},
    {"HalfWayAcross", va::kHorizontalPercent, 50, window_at(0, 0), kPlain, 0, 20, 1, false, true, kAcross, 50},
    {"PercentAcrossUnmovedStillSetsTheThumb", va::kHorizontalPercent, 0, window_at(0, 0), kPlain, 0, 0, 1, false, false, kAcross, 0},
    // The paged window, page 2 of 3 unless said.
    {"DownAtTheBottomTurnsToTheNextPage", va::kStepDown, 0, window_at(75, 0), page_of(2, 3), 0, 0, 3, true, false, kDown, -1},
    {"DownAtTheBottomOfTheLastPageDoesNothing", va::kStepDown, 0, window_at(75, 0), page_of(3, 3), 75, 0, 3, false, false, kNone, -1},
    {"UpAtTheTopShowsThePreviousPagesLastRows", va::kStepUp, 0, window_at(0, 0), page_of(2, 3), 75, 0, 1, true, false, kDown, -1},
    {"UpAtTheTopOfTheFirstPageDoesNothing", va::kStepUp, 0, window_at(0, 0), page_of(1, 3), 0, 0, 1, false, false, kNone, -1},
    {"PageDownToTheBottomStaysOnThePage", va::kPageDown, 0, window_at(60, 0), page_of(2, 3), 75, 0, 2, false, true, kDown, -1},
    {"APageThatFitsTurnsAtOnce", va::kStepDown, 0, short_page(window_at(0, 0)), page_of(1, 3), 0, 0, 2, true, false, kNone, -1},
    {"AcrossOnAPageThatFitsTurnsNoPage", va::kStepRight, 0, short_page(window_at(0, 0)), page_of(1, 3), 0, 1, 1, false, true, kAcross, -1},
    {"ThumbToAnotherPage", va::kVerticalPercent, 50, window_at(40, 0), page_of(2, 3), 0, 0, 1, true, false, kDown, 50},
    {"ThumbWithinThePage", va::kVerticalPercent, 70, window_at(40, 0), page_of(2, 3), 40, 0, 2, false, false, kDown, 70},
    {"ThumbWithoutAPageCountGoesToPageOne", va::kVerticalPercent, 90, window_at(40, 0), page_of(2, 0), 0, 0, 1, true, false, kDown, 90},
};

class ScrollActions : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollActions, MoveTheViewTurnThePageAndChooseTheThumb) {
  const ScrollCase& c = GetParam();
  const ViewScroll scroll = scroll_view(c.action, c.value, c.view, c.page);
  EXPECT_EQ(scroll.first_row, c.row);
  EXPECT_EQ(scroll.first_column, c.column);
  EXPECT_EQ(scroll.page, c.new_page);
  EXPECT_EQ(scroll.page_changed, c.page_changed);
  EXPECT_EQ(scroll.moved, c.moved);
  EXPECT_EQ(scroll.thumb, c.thumb);
  EXPECT_EQ(scroll.thumb_percent, c.percent);
  if (c.moved) {
    EXPECT_EQ(scroll.scrolled_from_row, c.view.first_row);
    EXPECT_EQ(scroll.scrolled_from_column, c.view.first_column);
  }
}

// The names become part of the test names, so they must be unique within the table and are kept to
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, ScrollActions, ::testing::ValuesIn(kScrollCases),
                         [](const ::testing::TestParamInfo<ScrollCase>& c) { return std::string(c.param.name); });

TEST(ScrollSteps, AStepIsEightPixelsAcrossAndSixteenDownWhenTheCellIsSmaller) {
  struct Step {
    std::int16_t cell, columns, rows;
  };
  // Eight and sixteen pixels are divided by the cell size and cut: a cell of 3 gives 8 / 3 = 2 and
  // 16 / 3 = 5. A quotient of 0, as for 20, is raised to 1, and a zero or negative cell also gives
  // 1.
  for (const Step& s : {Step{1, 8, 16}, Step{3, 2, 5}, Step{4, 2, 4}, Step{7, 1, 2}, Step{8, 1, 2}, Step{16, 1, 1},
                        Step{20, 1, 1}, Step{0, 1, 1}, Step{-4, 1, 1}}) {
    EXPECT_EQ(column_step(s.cell), s.columns) << "cell " << s.cell;
    EXPECT_EQ(row_step(s.cell), s.rows) << "cell " << s.cell;
  }
}

struct ThumbCase {
  const char* name;
  char bar;
  std::int16_t percent;
  ViewExtent view;
  PageView page;
  std::int16_t expected;
};
std::ostream& operator<<(std::ostream& out, const ThumbCase& c) { return out << c.name; }

// A given percentage wins over the view: 30 stays 30 though row 75 alone would give 100. Column 20
// of 40 is 50. On a paged window the pages passed count too: the top of page 2 of 3 is 1 / 3, cut
// to 33. Row 50 of 75 is 66.7, cut to 66.
const ThumbCase kThumbCases[] = {
    {"GivenPercentAsItIs", 'v', 30, window_at(75, 0), kPlain, 30},
    {"AcrossHalfWay", 'h', -1, window_at(0, 20), kPlain, 50},
    {"AcrossWhenAllColumnsShow", 'h', -1, [] { ViewExtent v = window_at(0, 0); v.panel_columns = 30; return v; }(), kPlain, 0},
    {"DownAtTheLastRows", 'v', -1, window_at(75, 0), kPlain, 100},
    {"DownWhenAllRowsShow", 'v', -1, short_page(window_at(0, 0)), kPlain, 0},
    {"PagedTopOfTheMiddlePage", 'v', -1, window_at(0, 0), page_of(2, 3), 33},
    {"PagedBottomOfTheLastPage", 'v', -1, window_at(75, 0), page_of(3, 3), 100},
    // No page count given yet: one page, never a division by zero.
    {"PagedWithoutAPageCount", 'v', -1, window_at(50, 0), page_of(1, 0), 66},
    {"PagedAcrossIsNotPaged", 'h', -1, window_at(0, 40), page_of(2, 3), 100},
};

class Thumbs : public ::testing::TestWithParam<ThumbCase> {};

TEST_P(Thumbs, StandWhereTheViewIs) {
  const ThumbCase& c = GetParam();
  EXPECT_EQ(thumb_percent(c.bar, c.percent, c.view, c.page), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Thumbs, ::testing::ValuesIn(kThumbCases),
                         [](const ::testing::TestParamInfo<ThumbCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace wdx
