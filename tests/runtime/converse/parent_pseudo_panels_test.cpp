// Parent windows as records (show mode 'y'): open-window of a block that asks for a parent
// window pairs it with a numbered "$par" frame; rescale-parent-window and reset-parent-window
// move the line between the frame's upper part and the window; activate-parent-panel and
// activate-child-panel switch between the two.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/window_pool.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::dispatch;
namespace fx = window_fixed;
namespace op = window_options;

constexpr std::int16_t kOpenWindow = 0, kTerminate = 16, kGetWindow = 34, kRescaleParent = 75, kActivateParent = 76,
                       kActivateChild = 77, kResetParent = 79;
constexpr std::uint8_t kParentWindowFlag = 0x20;  // options byte 32

std::vector<std::uint8_t> none() { return std::vector<std::uint8_t>(2, 0); }

std::int16_t word_of(const std::string& window, std::size_t offset) {
  std::vector<std::uint8_t> block = test::window_name_block(window);
  EXPECT_EQ(dispatch(kGetWindow, block), 0) << window;
  return get_i16le(block.data() + window_record::kFixedOffset + offset);
}

class ParentWindowRecords : public test::FreshRuntime {
 protected:
  void TearDown() override {
    std::vector<std::uint8_t> block = none();
    dispatch(kTerminate, block);
    test::FreshRuntime::TearDown();
  }

  // MAIN, 40 by 12 cells, asking to be a parent window.
  void open_parent() {
    test::WindowSpec spec;
    spec.name = "MAIN";
    spec.columns = 40;
    spec.rows = 12;
    spec.title = "Orders";
    std::vector<std::uint8_t> block = test::window_block(spec);
    block[window_record::kOptionsOffset + op::Flags32::offset] = kParentWindowFlag;
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
    ASSERT_EQ(test::current_window_name(), "MAIN");
    frame_rows_ = word_of("$par0002", fx::VisibleRows::offset);
  }

  static std::int16_t rescale(std::int16_t rows, std::int16_t cell_width, std::int16_t cell_height) {
    test::WindowSpec spec;
    spec.name = "MAIN";
    spec.columns = 0;
    spec.rows = rows;
    std::vector<std::uint8_t> block = test::window_block(spec);
    put_i16le(block.data() + window_record::kFixedOffset + fx::CellWidth::offset, cell_width);
    put_i16le(block.data() + window_record::kFixedOffset + fx::CellHeight::offset, cell_height);
    return dispatch(kRescaleParent, block);
  }

  std::int16_t frame_rows_ = 0;
};

// The frame is opened first (id 1) and named by the window's id; the window hangs below its
// empty upper part.
TEST_F(ParentWindowRecords, OpenWindowPairsAParentWindowWithANumberedFrame) {
  ASSERT_NO_FATAL_FAILURE(open_parent());
  EXPECT_EQ(word_of("MAIN", fx::Id::offset), 2);
  EXPECT_EQ(word_of("MAIN", fx::Owner::offset), 1);
  EXPECT_EQ(word_of("MAIN", fx::ParentFrame::offset), -1);
  EXPECT_EQ(word_of("MAIN", fx::Row::offset), 0);
  EXPECT_EQ(word_of("$par0002", fx::Id::offset), 1);
  EXPECT_EQ(word_of("$par0002", fx::CellWidth::offset), 1);
  EXPECT_EQ(word_of("$par0002", fx::CellHeight::offset), 1);
  EXPECT_EQ(word_of("$par0002", fx::ParentFrame::offset), 0);
  EXPECT_GE(frame_rows_, 12);
  // An empty upper part: nothing to switch to or reset.
  std::vector<std::uint8_t> block = none();
  EXPECT_EQ(dispatch(kActivateParent, block), 1);
  EXPECT_EQ(dispatch(kResetParent, block), 1);
  EXPECT_EQ(test::current_window_name(), "MAIN");
}

TEST_F(ParentWindowRecords, RescaleGivesTheUpperPartItsRowsAndResetTakesThemBack) {
  ASSERT_NO_FATAL_FAILURE(open_parent());
  ASSERT_EQ(rescale(28, 0, 0), 0);
  EXPECT_EQ(word_of("MAIN", fx::ParentFrame::offset), 28);
  EXPECT_EQ(word_of("MAIN", fx::Row::offset), 7);  // 28 pixels in rows of 4
  EXPECT_EQ(word_of("$par0002", fx::VisibleRows::offset), frame_rows_ + 28);

  std::vector<std::uint8_t> block = none();
  ASSERT_EQ(dispatch(kActivateParent, block), 0);
  EXPECT_EQ(test::current_window_name(), "$par0002");
  ASSERT_EQ(dispatch(kActivateChild, block), 0);
  EXPECT_EQ(test::current_window_name(), "MAIN");

  ASSERT_EQ(dispatch(kResetParent, block), 0);
  EXPECT_EQ(word_of("MAIN", fx::ParentFrame::offset), -1);
  EXPECT_EQ(word_of("MAIN", fx::Row::offset), 0);
  EXPECT_EQ(word_of("$par0002", fx::VisibleRows::offset), frame_rows_);
  EXPECT_EQ(test::current_window_name(), "MAIN");
  EXPECT_EQ(dispatch(kResetParent, block), 1);
}

// New cells rescale the frame's rows and its upper part before the new upper part replaces it;
// a cell size of 0 or below leaves the frame's cells as they are.
TEST_F(ParentWindowRecords, RescaleWithNewCellsScalesTheFrameFirst) {
  ASSERT_NO_FATAL_FAILURE(open_parent());
  ASSERT_EQ(rescale(28, 0, 0), 0);
  const std::int16_t columns = word_of("$par0002", fx::VisibleColumns::offset);
  ASSERT_EQ(rescale(10, 2, 2), 0);
  EXPECT_EQ(word_of("$par0002", fx::CellWidth::offset), 2);
  EXPECT_EQ(word_of("$par0002", fx::CellHeight::offset), 2);
  EXPECT_EQ(word_of("$par0002", fx::VisibleColumns::offset), columns / 2);
  EXPECT_EQ(word_of("$par0002", fx::VisibleRows::offset), (frame_rows_ + 28) / 2 + 10 - 14);
  EXPECT_EQ(word_of("MAIN", fx::ParentFrame::offset), 10);
  EXPECT_EQ(word_of("MAIN", fx::Row::offset), 5);  // 10 rows of 2 pixels

  ASSERT_EQ(rescale(10, -3, 0), 0);
  EXPECT_EQ(word_of("$par0002", fx::CellWidth::offset), 2);
  EXPECT_EQ(word_of("$par0002", fx::CellHeight::offset), 2);
}

// Without rows the block's panel is to fill the upper part; a block too short to name one
// leaves it empty (-1).
TEST_F(ParentWindowRecords, RescaleWithoutRowsOrPanelEmptiesTheUpperPart) {
  ASSERT_NO_FATAL_FAILURE(open_parent());
  ASSERT_EQ(rescale(28, 0, 0), 0);
  std::vector<std::uint8_t> short_block = {0, 0, 2, 0};
  EXPECT_EQ(dispatch(kRescaleParent, short_block), 0);
  EXPECT_EQ(word_of("MAIN", fx::ParentFrame::offset), -1);
  EXPECT_EQ(word_of("MAIN", fx::Row::offset), 0);
  EXPECT_EQ(word_of("$par0002", fx::VisibleRows::offset), frame_rows_);
  EXPECT_EQ(test::current_window_name(), "MAIN");
}

// A parent window refused for its name leaves no frame behind and the caller's block as it was.
TEST_F(ParentWindowRecords, AParentWindowRefusedForItsNameOpensNoFrame) {
  ASSERT_NO_FATAL_FAILURE(open_parent());
  const std::size_t windows = window_record_count();
  test::WindowSpec spec;
  spec.name = "MAIN";
  std::vector<std::uint8_t> block = test::window_block(spec);
  block[window_record::kOptionsOffset + op::Flags32::offset] = kParentWindowFlag;
  const std::vector<std::uint8_t> given = block;
  EXPECT_EQ(dispatch(kOpenWindow, block), 1);
  EXPECT_EQ(window_record_count(), windows);
  for (const std::size_t word : {fx::Owner::offset, fx::Row::offset, fx::ParentFrame::offset}) {
    const std::size_t at = window_record::kFixedOffset + word;
    EXPECT_EQ(get_i16le(block.data() + at), get_i16le(given.data() + at)) << word;
  }
  EXPECT_EQ(block[window_record::kOptionsOffset + op::Flags32::offset], kParentWindowFlag);
}

TEST_F(ParentWindowRecords, OrdinaryWindowsAreNoParents) {
  std::vector<std::uint8_t> block = none();
  EXPECT_EQ(dispatch(kActivateParent, block), 1);
  EXPECT_EQ(dispatch(kActivateChild, block), 1);
  EXPECT_EQ(dispatch(kResetParent, block), 1);
  EXPECT_EQ(rescale(28, 0, 0), 1);
  test::WindowSpec spec;
  spec.name = "$par0042";  // named like a frame, with no window 42 behind it
  std::vector<std::uint8_t> open = test::window_block(spec);
  ASSERT_EQ(dispatch(kOpenWindow, open), 0);
  EXPECT_EQ(dispatch(kActivateChild, block), 1);
  EXPECT_EQ(rescale(28, 0, 0), 1);
  EXPECT_EQ(test::current_window_name(), "$par0042");
}

}  // namespace
}  // namespace wdx
