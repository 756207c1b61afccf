// A repeat group reading its rows from a data file, as display-panel draws it on a real panel
// window under Wine: each occurrence shows its line of the file, and after a scroll the lines
// from the new first visible row on.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/model/field_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/shown_panel.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;
using Picture = test::WindowPicture;

constexpr std::int16_t kDisplayPanel = 3, kSetDataPointer = 13, kTerminate = 16;
constexpr std::uint8_t kFieldColour = 5;
constexpr int kVisible = 4;
constexpr int kLength = 10;

// Line i holds i % 7 + 1 letters W: the width of a row's ink tells which line it shows.
int letters_of_line(int i) { return i % 7 + 1; }

class VirtualRowsWindows : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    window_ = test::open_shown_panel("ROWS", 40, 12, "Rows");
    ASSERT_NE(window_, nullptr);
    // The library and static builds of this test run at the same time: each has its own file.
    file_ = std::filesystem::temp_directory_path() /
            ("wdx_virtual_rows_windows" + std::to_string(WDX_LIBRARY_BUILD) + ".txt");
    std::ofstream out(file_, std::ios::binary);
    for (int i = 0; i < 40; ++i) out << std::string(static_cast<std::size_t>(letters_of_line(i)), 'W') << "\r\n";
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
    test::FreshRuntime::TearDown();
  }
  // Row r of the view: the member's cells at row 2 + r, column 4, kLength columns.
  static RECT row_box(int r) {
    const CellMetrics cell = current_cell_metrics();
    RECT box;
    box.left = columns_to_pixels(cell, 4);
    box.top = rows_to_pixels(cell, 2 + r);
    box.right = box.left + tenth_columns_to_pixels(cell, kLength * 10);
    box.bottom = box.top + tenth_rows_to_pixels(cell, 10);
    return box;
  }
  // The columns of ink from the left of a row.
  static int ink_width(const Picture& picture, const RECT& box, COLORREF back) {
    int rightmost = -1;
    for (int x = box.left; x < box.right; ++x) {
      if (picture.count_not(back, x, box.top, x + 1, box.bottom) != 0) rightmost = x - box.left;
    }
    return rightmost + 1;
  }
  void show_from(std::int16_t top) {
    ASSERT_EQ(select_repeat_group(1), 0);
    put_section_word(record_place(runtime_context().repeat_group.record).s1, repeat_fixed::FirstVisible::offset, top);
    ASSERT_EQ(load_virtual_rows(), 0);
    test::fill_client(window_, RGB(10, 200, 30));
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  }
  HWND window_ = nullptr;
  std::filesystem::path file_;
};

TEST_F(VirtualRowsWindows, EachOccurrenceShowsItsLineOfTheFileAndFollowsTheScroll) {
  test::FieldDef member;
  member.number = 1;
  member.row = 2;
  member.column = 4;
  member.width = kLength * 10;
  member.maximum_length = kLength;
  member.program_length = kLength;
  member.named("LINE");
  member.attributes[field_attributes::ColourId::offset] = kFieldColour;
  std::vector<std::uint8_t> put = test::field_put_block(member);
  ASSERT_EQ(dispatch(test::kPutField, put), 0);
  const std::string name = file_.string();
  // The marker, the name's length and the name, padded to even.
  std::string text = std::string(2, '\xFF') + static_cast<char>(name.size() & 0xFF) +
                     static_cast<char>(name.size() >> 8) + name;
  if (text.size() % 2 != 0) text += ' ';
  std::vector<std::uint8_t> tail(text.begin(), text.end());
  test::RepeatDef group{1, 2, 4, 100, 10 * kVisible, kVisible, 0, 1, 0, 0, 0, {1}, tail};
  std::vector<std::uint8_t> block = test::repeat_put_block(group);
  ASSERT_EQ(dispatch(test::kPutRepeatGroup, block), 0);
  std::vector<std::uint8_t> record(kLength * kVisible, ' ');
  ASSERT_EQ(dispatch(kSetDataPointer, record.data()), 0);

  const COLORREF back = static_cast<COLORREF>(colour_rgb(kFieldColour, 'b') & 0xFFFFFF);
  std::vector<int> widths[2];
  for (const std::int16_t top : {std::int16_t{0}, std::int16_t{3}}) {
    show_from(top);
    const Picture picture(window_);
    picture.save(top == 0 ? "virtual_rows_top" : "virtual_rows_scrolled");
    for (int r = 0; r < kVisible; ++r) widths[top == 0 ? 0 : 1].push_back(ink_width(picture, row_box(r), back));
  }
  // The ink grows with the letters of each line shown; the scrolled view starts three lines on.
  for (int r = 0; r + 1 < kVisible; ++r) EXPECT_LT(widths[0][r], widths[0][r + 1]) << "row " << r;
  EXPECT_GT(widths[0][0], 0);
  EXPECT_EQ(widths[1][0], widths[0][3]) << "line 3 at the top after the scroll";
  EXPECT_LT(widths[1][0], widths[1][1]);
  EXPECT_GT(widths[1][3], widths[1][2]);  // lines 3 to 6: 4 to 7 letters
}

}  // namespace
}  // namespace wdx
