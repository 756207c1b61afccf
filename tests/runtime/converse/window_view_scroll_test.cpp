// The view scroll of a window record (no window system window): the record's first visible
// cell, the paged window's page turns with the page-change key, and the windows that do not
// scroll.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/converse/converse_services.h"
#include "runtime/model/paged_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

namespace wf = window_fixed;
namespace wo = window_options;

constexpr std::int16_t kOpenWindow = 0;
constexpr std::uint8_t kStepDown = 4, kStepUp = 3, kPageDown = 16;

// The window shows 25 rows of a panel of 100, so the first visible row runs from 0 to 100 - 25 =
// 75. The tests use 75 as the bottom of the view.
class WindowViewScroll : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::WindowSpec spec;
    spec.name = "LIST";
    spec.columns = 40;
    spec.rows = 25;
    std::vector<std::uint8_t> block = test::window_block(spec);
    ASSERT_EQ(test::dispatch(kOpenWindow, block), 0);
    ASSERT_NE(fixed(), nullptr);
    wf::PanelColumns::put(fixed(), 80);
    wf::PanelRows::put(fixed(), 100);
    wf::CellWidth::put(fixed(), 8);
    wf::CellHeight::put(fixed(), 16);
    // Cleared so that a key found after a scroll can only have been set by that scroll.
    converse_wait_state().key = 0;
  }
  // Read anew on each call, so after a second window is opened the helpers work on the window the
  // context then holds.
  static std::uint8_t* fixed() { return runtime_context().window.fixed; }
  static std::int16_t first_row() { return wf::FirstRow::get(fixed()); }
};

TEST_F(WindowViewScroll, StepsAndPagesMoveTheRecordsFirstRowWithinThePanel) {
  scroll_window_view(kStepDown, 0);
  EXPECT_EQ(first_row(), 1);
  scroll_window_view(kPageDown, 0);
  EXPECT_EQ(first_row(), 26);
  // A page is the 25 visible rows: 26 goes to 51, the next step would reach 76 and is held at 75,
  // and the rest change nothing.
  for (int i = 0; i < 5; ++i) scroll_window_view(kPageDown, 0);
  EXPECT_EQ(first_row(), 75);
  EXPECT_EQ(converse_wait_state().key, 0) << "a window that is not paged turns no page";
  scroll_window_view(104, 50);
  // Half of the furthest row, 75, rounded down.
  EXPECT_EQ(first_row(), 37);
}

TEST_F(WindowViewScroll, ThePagedWindowTurnsItsPagesAtTheEndsAndEndsTheWait) {
  ASSERT_EQ(set_window_page(2, 3), 0);
  wf::FirstRow::put(fixed(), 75);
  scroll_window_view(kStepDown, 0);
  EXPECT_EQ(get_window_page(), 3);
  EXPECT_EQ(first_row(), 0);
  EXPECT_EQ(converse_wait_state().key, converse_key::kPageChange);

  converse_wait_state().key = 0;
  // The page turn put the view at row 0, so it is moved back to the bottom by hand; elsewhere the
  // step would merely scroll.
  wf::FirstRow::put(fixed(), 75);
  scroll_window_view(kStepDown, 0);
  EXPECT_EQ(get_window_page(), 3) << "no page after the last";
  EXPECT_EQ(first_row(), 75);
  EXPECT_EQ(converse_wait_state().key, 0);

  wf::FirstRow::put(fixed(), 0);
  scroll_window_view(kStepUp, 0);
  EXPECT_EQ(get_window_page(), 2);
  EXPECT_EQ(first_row(), 75) << "the page before shows its last rows";
  EXPECT_EQ(converse_wait_state().key, converse_key::kPageChange);
}

TEST_F(WindowViewScroll, OnlyThePagedWindowTurnsPages) {
  // The pages are set while LIST is the current window and stay tied to it. The window opened next
  // stands at its bottom row too, yet its step must leave both page and key alone.
  ASSERT_EQ(set_window_page(1, 3), 0);
  test::WindowSpec other;
  other.name = "OTHER";
  std::vector<std::uint8_t> block = test::window_block(other);
  ASSERT_EQ(test::dispatch(kOpenWindow, block), 0);
  wf::PanelRows::put(fixed(), 100);
  wf::FirstRow::put(fixed(), 75);
  scroll_window_view(kStepDown, 0);
  EXPECT_EQ(get_window_page(), 1);
  EXPECT_EQ(converse_wait_state().key, 0);
}

TEST_F(WindowViewScroll, SettingThePageKeepsWhatIsNotGiven) {
  EXPECT_EQ(get_window_page(), 1);
  set_window_page(4, 9);
  // A zero stands for a value not given, so the page stays 4 here instead of being reset.
  set_window_page(0, 0);
  EXPECT_EQ(get_window_page(), 4);
  set_window_page(5, 0);
  EXPECT_EQ(get_window_page(), 5);
}

TEST_F(WindowViewScroll, WindowsWithoutBarsAtTheirLeastSizeOrAnchoredDoNotScroll) {
  struct Fixed {
    std::size_t offset;
    std::uint8_t value;
  };
  for (const Fixed& f : {Fixed{wo::ScrollMode::offset, 'n'}, Fixed{wo::Flags32::offset, wo::kMinimumSize},
                         Fixed{wo::Flags36::offset, wo::kAnchorExisting}}) {
    std::uint8_t* options = runtime_context().window.options;
    const std::uint8_t kept = options[f.offset];
    // One condition is set at a time and its byte put back afterwards, so each has to stop the
    // scroll by itself. Without it the page down would move the view to row 25.
    options[f.offset] = f.value;
    scroll_window_view(kPageDown, 0);
    EXPECT_EQ(first_row(), 0) << "options byte " << f.offset;
    options[f.offset] = kept;
  }
}

}  // namespace
}  // namespace wdx
