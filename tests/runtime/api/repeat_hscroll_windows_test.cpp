// A repeat group scrolled sideways, under the window system: ten rows of twenty characters
// shown ten characters wide, four rows at a time, with a horizontal bar below them. Each row's
// text is the row before it moved five characters to the left, so a row scrolled right by five
// characters must look exactly as the next row looked unscrolled. The tests check those pixels,
// where typed characters land in the caller's record, and where the editor puts its caret.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/model/field_record.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/cell_metrics.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/conversation_fixture.h"
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;
using test::UserDriver;

namespace cd = converse_data;
namespace rf = repeat_fixed;

constexpr std::int16_t kConversePanel = 19;
constexpr std::int16_t kMember = 1, kBar = 2, kAfter = 3, kGroup = 1;
constexpr std::int16_t kRows = 10, kVisible = 4, kLength = 20, kShownColumns = 10;
constexpr std::int16_t kFirstRow = 3, kColumn = 4;
constexpr std::int16_t kHorizontalScroll = -1;  // word 15: scrolls sideways, pages of five
constexpr int kPage = 5;
constexpr std::size_t kRecordLength = (kRows + 1) * kLength;
constexpr std::uint8_t kFieldColour = 5;
constexpr int kCaretLines = 3;  // the underline caret at the bottom of the row being edited

// Occurrence k: four blocks of five equal letters, from the k-th letter on.
std::string row_text(int occurrence) {
  std::string text;
  for (int block = 0; block < 4; ++block) text.append(kPage, static_cast<char>('A' + occurrence - 1 + block));
  return text;
}

class RepeatHorizontalScroll : public test::ConversationTest {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::ConversationWindow window;
    window.name = "HSCROLL";
    window.columns = 40;
    window.rows = 12;
    window.title = "Repeat group scrolled sideways";
    window_ = test::open_conversation_window(window);
    ASSERT_NE(window_, nullptr);
    put(entry(kMember, kFirstRow, 1, 0));
    test::FieldDef bar;
    bar.number = kBar;
    bar.row = kFirstRow + kVisible;
    bar.column = kColumn;
    bar.width = 10 * kShownColumns;
    bar.height = 10;
    bar.program_length = 0;
    bar.named("BAR");
    bar.kind('h').protection('y');
    put(bar);
    put(entry(kAfter, 10, 2, kRows * kLength));
    test::RepeatDef group;
    group.id = kGroup;
    group.row = kFirstRow - 1;
    group.column = kColumn - 1;
    group.width = 10 * (kShownColumns + 2);
    // The rows, and the bar's row below them.
    group.height = 10 * (kVisible + 2);
    group.rows = kRows;
    group.members = {kMember};
    group.horizontal_step = kHorizontalScroll;
    group.horizontal_bar = kBar;
    std::vector<std::uint8_t> block = test::repeat_put_block(group);
    ASSERT_EQ(dispatch(test::kPutRepeatGroup, block), 0);
    ASSERT_EQ(repeat_word<rf::VisibleRows>(), kVisible);
    test::set_program_length(kRecordLength);
    test::settle_shown_windows();
    request_ = test::ConverseRequest::panel("HSCROLL", kRecordLength);
    for (int k = 1; k <= kRows; ++k) std::memcpy(record() + (k - 1) * kLength, row_text(k).data(), kLength);
  }

  static test::FieldDef entry(std::int16_t number, std::int16_t row, std::int16_t tab, std::int16_t offset) {
    test::FieldDef f;
    f.number = number;
    f.row = row;
    f.column = kColumn;
    f.width = kShownColumns * 10;
    f.maximum_length = kLength;
    f.program_length = kLength;
    f.tab_position = tab;
    f.named("FIELD" + std::to_string(number));
    f.attributes[field_attributes::ColourId::offset] = kFieldColour;
    f.base_words = {{14, offset}};
    return f;
  }
  static void put(const test::FieldDef& field) { test::put_field(field); }
  template <typename Word>
  static std::int16_t repeat_word() {
    std::vector<std::uint8_t> block = test::repeat_get_block(kGroup);
    EXPECT_EQ(dispatch(test::kGetRepeatGroup, block), 0);
    // The fixed part follows the return code and the five header words.
    return Word::get(block.data() + 12);
  }

  std::uint8_t* record() { return request_.record_bytes(); }
  std::string row_data(int occurrence) {
    return std::string(reinterpret_cast<const char*>(record()) + (occurrence - 1) * kLength, kLength);
  }
  template <typename Word>
  std::int16_t w() {
    return request_.get<Word>();
  }
  std::int16_t converse(UserDriver& user) { return test::converse_while(user, kConversePanel, request_.block()); }

  HWND bar_control() const { return FindWindowExA(window_, nullptr, "SCROLLBAR", nullptr); }
  // A click on the bar as the user makes it: the code, then the end of the scroll.
  auto scroll(WORD code, WORD position = 0) {
    return [this, code, position](HWND) {
      const HWND bar = bar_control();
      if (bar == nullptr) return false;
      PostMessageA(window_, WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(bar));
      PostMessageA(window_, WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(bar));
      return true;
    };
  }
  // The pixels of the member's box on screen row r (1-based), to compare rows with each other;
  // of its first columns only, where a shorter rest of the text leaves the box's end alone, and
  // above the bottom lines, where the caret of the row being edited is drawn.
  static std::vector<COLORREF> row_pixels(const test::WindowPicture& picture, int r, int columns = kShownColumns,
                                          int caret_lines = 0) {
    const CellMetrics cell = current_cell_metrics();
    const int left = columns_to_pixels(cell, kColumn), top = rows_to_pixels(cell, kFirstRow + r - 1);
    const int right = left + tenth_columns_to_pixels(cell, columns * 10);
    const int bottom = top + tenth_rows_to_pixels(cell, 10) - caret_lines;
    std::vector<COLORREF> pixels;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) pixels.push_back(picture.at(x, y));
    }
    return pixels;
  }
  // The caret's distance in pixels from the member box's left edge, -1 when the conversing
  // thread shows none.
  int caret_x() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info) || info.hwndCaret != window_) return -1;
    return info.rcCaret.left - columns_to_pixels(current_cell_metrics(), kColumn);
  }
  static int column_width() { return columns_to_pixels(current_cell_metrics(), 1); }

  HWND window_ = nullptr;
  test::ConverseRequest request_;
};

int thumb_of(HWND bar) { return bar != nullptr ? GetScrollPos(bar, SB_CTL) : -1; }

TEST_F(RepeatHorizontalScroll, APageRightByTheBarShiftsEveryRowAndTypingLandsInTheShiftedPlace) {
  std::vector<COLORREF> second_before, second_above_caret, third_before, first_after, second_after;
  int thumb_after = -1, caret_after_scroll = -1, caret_after_typing = -1;
  UserDriver user;
  user.run([&](HWND) {
    const test::WindowPicture picture(window_);
    picture.save("repeat_hscroll_before");
    second_before = row_pixels(picture, 2);
    second_above_caret = row_pixels(picture, 2, kShownColumns, kCaretLines);
    third_before = row_pixels(picture, 3);
    return true;
  });
  user.run(scroll(SB_PAGERIGHT));
  user.run([&](HWND) {
    const test::WindowPicture picture(window_);
    picture.save("repeat_hscroll_page_right");
    first_after = row_pixels(picture, 1, kShownColumns, kCaretLines);
    second_after = row_pixels(picture, 2);
    thumb_after = thumb_of(bar_control());
    caret_after_scroll = caret_x();
    return true;
  });
  user.type("XY");
  user.run([&](HWND) {
    test::WindowPicture(window_).save("repeat_hscroll_typed");
    caret_after_typing = caret_x();
    return true;
  });
  user.key(VK_RETURN);
  ASSERT_EQ(converse(user), 0);
  EXPECT_EQ(w<cd::EndingKey>(), 13);
  // Row 2 scrolled by five characters shows what row 3 showed from its start.
  ASSERT_FALSE(third_before.empty());
  EXPECT_EQ(second_after, third_before);
  EXPECT_NE(second_after, second_before);
  // The row being edited when the bar moved shifted with the others and stayed so.
  EXPECT_EQ(first_after, second_above_caret);
  EXPECT_EQ(thumb_after, kPage * 100 / (kLength - 1));
  // The editor's first character follows the group: the caret stands at the box's left edge
  // on the sixth character, and typing goes on from there.
  EXPECT_GE(caret_after_scroll, 0);
  EXPECT_LT(caret_after_scroll, column_width());
  EXPECT_GT(caret_after_typing, caret_after_scroll + column_width());
  EXPECT_EQ(row_data(1), "AAAAAXYBBBCCCCCDDDDD");
  for (int k = 2; k <= kRows; ++k) EXPECT_EQ(row_data(k), row_text(k)) << "occurrence " << k;
  EXPECT_EQ(w<cd::HorizontalPosition>(), kPage);
  EXPECT_EQ(repeat_word<rf::HorizontalPosition>(), kPage);
}

// In a group of one field the field's own scroll is the group's: End takes the caret past the
// box, the text scrolls until the caret shows, and every row and the bar follow. Tab then
// leaves the group, which stays as it was scrolled.
TEST_F(RepeatHorizontalScroll, TheEditorScrollingItsFieldScrollsTheWholeGroupOfOneField) {
  std::vector<COLORREF> second_after, fourth_before, second_before, second_after_tab;
  int thumb_after = -1, caret_after = -1, thumb_after_tab = -1;
  UserDriver user;
  user.run([&](HWND) {
    const test::WindowPicture picture(window_);
    fourth_before = row_pixels(picture, 4, kShownColumns / 2);
    second_before = row_pixels(picture, 2, kShownColumns / 2);
    return true;
  });
  user.key(VK_END);
  user.run([&](HWND) {
    const test::WindowPicture picture(window_);
    picture.save("repeat_hscroll_end");
    second_after = row_pixels(picture, 2, kShownColumns / 2);
    thumb_after = thumb_of(bar_control());
    caret_after = caret_x();
    return true;
  });
  user.key(VK_TAB);
  user.run([&](HWND) {
    const test::WindowPicture picture(window_);
    picture.save("repeat_hscroll_end_tab");
    second_after_tab = row_pixels(picture, 2, kShownColumns / 2);
    thumb_after_tab = thumb_of(bar_control());
    return true;
  });
  user.key(VK_RETURN);
  ASSERT_EQ(converse(user), 0);
  // Scrolled by ten: the second row shows what the fourth showed from its start.
  ASSERT_FALSE(fourth_before.empty());
  EXPECT_EQ(second_after, fourth_before);
  EXPECT_EQ(thumb_after, 2 * kPage * 100 / (kLength - 1));
  // The caret on the last character, inside the box's right part.
  EXPECT_GT(caret_after, column_width() * kShownColumns / 2);
  EXPECT_LT(caret_after, column_width() * kShownColumns);
  EXPECT_EQ(w<cd::EndField>(), kAfter);
  EXPECT_EQ(second_after_tab, second_after);
  EXPECT_NE(second_after_tab, second_before);
  EXPECT_EQ(thumb_after_tab, thumb_after);
  EXPECT_EQ(repeat_word<rf::HorizontalPosition>(), 2 * kPage);
  for (int k = 1; k <= kRows; ++k) EXPECT_EQ(row_data(k), row_text(k)) << "occurrence " << k;
}

// The bar's thumb dropped half way scrolls by half the text; the row typed into next starts
// there too.
TEST_F(RepeatHorizontalScroll, TheThumbScrollsByItsShareOfTheTextAndTheNextRowStartsThere) {
  int caret_after = -1;
  UserDriver user;
  user.run(scroll(SB_THUMBPOSITION, 50));
  user.key(VK_DOWN);
  user.run([&](HWND) {
    test::WindowPicture(window_).save("repeat_hscroll_thumb_down");
    caret_after = caret_x();
    return true;
  });
  user.type("Q").key(VK_RETURN);
  ASSERT_EQ(converse(user), 0);
  const int shifted = 50 * (kLength - 1) / 100;
  EXPECT_EQ(w<cd::HorizontalPosition>(), shifted);
  EXPECT_GE(caret_after, 0);
  EXPECT_LT(caret_after, column_width());
  std::string second = row_text(2);
  second[static_cast<std::size_t>(shifted)] = 'Q';
  EXPECT_EQ(row_data(2), second);
  EXPECT_EQ(row_data(1), row_text(1));
}

}  // namespace
}  // namespace wdx
