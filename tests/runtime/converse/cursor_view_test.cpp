// The view of a panel larger than its window follows the cursor: the margins by the cell size,
// the rows ?VTS looks ahead, the extent that grows, and the windows and states that never
// scroll.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/converse_split.h"
#include "runtime/converse/cursor_view.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "tests/runtime/converse/loop_panel.h"

namespace wdx {
namespace {

namespace wf = window_fixed;
namespace wo = window_options;

// Checks which first visible row the view ends on after a cursor row is asked for. view() writes
// the window's size, extent, cell size and mode straight into the runtime context, place() asks
// for a row, and first_row() reads the result from that same context. Because a scroll changes the
// shared first row, a test calls view() again wherever a case must start from a known position.
class CursorView : public test::LoopPanel {
 protected:
  void SetUp() override {
    test::LoopPanel::SetUp();
    open(test::LoopPanelSpec{}, 'x');
    split_converse_block(block_.data());
  }
  void TearDown() override {
    // Cleared here so that the value one test sets does not reach the next.
    test::set_option("VTS", nullptr);
    test::LoopPanel::TearDown();
  }
  // A view of visible rows by 40 columns over a panel of 100 rows and 40 columns.
  void view(std::int16_t visible_rows, std::int16_t cell_height, std::int16_t first_row, bool cursor_mode = true) {
    std::uint8_t* fixed = runtime_context().window.fixed;
    wf::VisibleRows::put(fixed, visible_rows);
    wf::VisibleColumns::put(fixed, 40);
    wf::PanelRows::put(fixed, 100);
    wf::PanelColumns::put(fixed, 40);
    wf::FirstRow::put(fixed, first_row);
    wf::FirstColumn::put(fixed, 0);
    wf::CellHeight::put(fixed, cell_height);
    wf::CellWidth::put(fixed, 8);
    wo::NoField::put(runtime_context().window.options, cursor_mode ? 1 : 0);
  }
  std::int16_t first_row() const { return wf::FirstRow::get(runtime_context().window.fixed); }
  int place(std::int16_t row) { return scroll_to_position(row, 2, 0, nullptr, 0, 0); }
};

TEST_F(CursorView, TheMarginIsThirtyTwoPixelsOfRowsUnlessTheWindowIsSmallerThanNinetySix) {
  struct Case {
    std::int16_t visible_rows, cell_height, margin;
  };
  // The margin is 32 divided by the cell height, rounded down, once rows times height reach 96: 6
  // rows of 16 make exactly 96 and give 2, 5 rows make 80 and give 0. Three rows of 40 are tall
  // enough, yet 32 / 40 is still 0.
  const Case cases[] = {{20, 16, 2}, {5, 16, 0}, {6, 16, 2}, {20, 8, 4}, {11, 8, 0}, {3, 40, 0}, {3, 32, 1}};
  for (const Case& c : cases) {
    view(c.visible_rows, c.cell_height, 0);
    EXPECT_EQ(vertical_scroll_margin(), c.margin) << c.visible_rows << " rows of " << c.cell_height;
  }
}

TEST_F(CursorView, ARowJustAboveTheViewComesInWithTheMarginAboveIt) {
  view(20, 16, 10);
  EXPECT_EQ(place(9) & kViewMoved, kViewMoved);
  EXPECT_EQ(first_row(), 7);
  view(5, 16, 10);
  place(9);
  EXPECT_EQ(first_row(), 9) << "no margin: row by row";
  view(20, 16, 10);
  EXPECT_EQ(place(15), 0) << "a row in view moves nothing";
  EXPECT_EQ(first_row(), 10);
}

TEST_F(CursorView, ARowBelowTheViewComesInWithTheStepBelowIt) {
  view(20, 16, 0);
  place(20);
  // Row 20 less 20 visible rows plus a step of 3, which is the margin of 2 and one more.
  EXPECT_EQ(first_row(), 3) << "one beyond the view plus the margin and one";
  view(20, 16, 0);
  place(18);
  EXPECT_EQ(first_row(), 0) << "in view in cursor mode";
  view(20, 16, 0, false);
  place(18);
  // Row 18 is visible, but 18 - 20 + 3 is 1, so the look-ahead alone moves the view.
  EXPECT_EQ(first_row(), 1) << "in field mode the step is looked ahead";
}

TEST_F(CursorView, OptionVtsGivesTheRowsLookedAheadButNoMoreThanTheCursorsDistance) {
  test::set_option("VTS", "48");
  converse_layer_state().loop.vts = -1;
  view(20, 8, 0, false);
  // 48 pixels over cells of 8 are 6 rows; a distance of 2 caps the step at 2.
  EXPECT_EQ(vertical_scroll_step(10), 6);
  EXPECT_EQ(vertical_scroll_step(2), 2);
  place(16);
  EXPECT_EQ(first_row(), 2) << "six rows looked ahead where the margin gives five";
}

TEST_F(CursorView, AViewPastThePanelGrowsTheExtent) {
  view(20, 16, 0);
  wf::PanelRows::put(runtime_context().window.fixed, 30);
  place(40);
  EXPECT_EQ(first_row(), 40 - 20 + 3);
  // The new first row 23 plus 20 visible rows needs 43, so the extent of 30 is raised.
  EXPECT_EQ(wf::PanelRows::get(runtime_context().window.fixed), 43);
}

TEST_F(CursorView, NothingScrollsOnATabPageAfterAViewScrollOrWithAutoScrollOff) {
  view(20, 16, 0);
  wo::WindowType::put(runtime_context().window.options, 't');
  place(50);
  EXPECT_EQ(first_row(), 0) << "tab page";
  wo::WindowType::put(runtime_context().window.options, 0);
  names()[converse_names::CursorShow::offset] = 's';
  EXPECT_EQ(place(50), 0);
  EXPECT_EQ(first_row(), 0) << "after a view scroll with ?NCS";
  names()[converse_names::CursorShow::offset] = 0;
  converse_layer_state().engine.no_auto_scroll = 1;
  EXPECT_EQ(place(50), 0);
  EXPECT_EQ(first_row(), 0) << "no auto scroll";
  // With every block lifted the same request scrolls to 50 - 20 + 3, which shows that the earlier
  // zeros came from the settings and not from the row.
  converse_layer_state().engine.no_auto_scroll = 0;
  place(50);
  EXPECT_EQ(first_row(), 33);
}

}  // namespace
}  // namespace wdx
