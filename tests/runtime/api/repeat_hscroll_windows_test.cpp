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
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;
using test::UserDriver;

namespace cd = converse_data;
namespace rf = repeat_fixed;

constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kTerminate = 16, kConversePanel = 19;
constexpr std::int16_t kMember = 1, kBar = 2, kAfter = 3, kGroup = 1;
constexpr std::int16_t kRows = 10, kVisible = 4, kLength = 20, kShownColumns = 10;
constexpr std::int16_t kFirstRow = 3, kColumn = 4;
constexpr std::int16_t kHorizontalScroll = -1;  // word 15: scrolls sideways, pages of five
constexpr int kPage = 5;
constexpr std::size_t kRecordLength = (kRows + 1) * kLength;
constexpr std::uint8_t kFieldColour = 5;
constexpr int kCaretLines = 3;  // the underline caret at the bottom of the row being edited

std::string key_list(std::initializer_list<std::int16_t> keys) {
  std::string bytes;
  for (const std::int16_t key : keys) {
    bytes.push_back(static_cast<char>(key & 0xFF));
    bytes.push_back(static_cast<char>((key >> 8) & 0xFF));
  }
  return bytes;
}

// Left, right, up, down, Tab, Shift+Tab, ..., Home, End, page up and page down.
const std::string kCursorKeys = key_list({331, 333, 328, 336, 9, 271, 0, 0, 339, 8, 0, 338, 327, 335, 329, 337});
const std::string kControlKeys = key_list({13, 27});

// Occurrence k: four blocks of five equal letters, from the k-th letter on.
std::string row_text(int occurrence) {
  std::string text;
  for (int block = 0; block < 4; ++block) text.append(kPage, static_cast<char>('A' + occurrence - 1 + block));
  return text;
}

class RepeatHorizontalScroll : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::WindowSpec window;
    window.name = "HSCROLL";
    window.columns = 40;
    window.rows = 12;
    window.title = "Repeat group scrolled sideways";
    window.show = 0;
    std::vector<std::uint8_t> open_block = test::window_block(window);
    ASSERT_EQ(dispatch(kOpenWindow, open_block), 0);
    window_ = test::window_of("HSCROLL");
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    test::PanelSpec panel;
    panel.name = "HSCROLL";
    panel.width = 40;
    panel.height = 12;
    panel.texts[2] = kCursorKeys;
    panel.texts[3] = kControlKeys;
    std::vector<std::uint8_t> put_panel = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put_panel), 0);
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
    panel_fixed::ProgramLength::put(runtime_context().panel.block + runtime_context().panel.fixed,
                                    static_cast<std::int16_t>(kRecordLength));
    settle();
    request_ = converse_panel_block();
    for (int k = 1; k <= kRows; ++k) std::memcpy(record() + (k - 1) * kLength, row_text(k).data(), kLength);
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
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
  static void put(const test::FieldDef& field) {
    std::vector<std::uint8_t> block = test::field_put_block(field);
    ASSERT_EQ(dispatch(test::kPutField, block), 0) << "field " << field.number;
  }
  template <typename Word>
  static std::int16_t repeat_word() {
    std::vector<std::uint8_t> block = test::repeat_get_block(kGroup);
    EXPECT_EQ(dispatch(test::kGetRepeatGroup, block), 0);
    // The fixed part follows the return code and the five header words.
    return Word::get(block.data() + 12);
  }
  static void settle() {
    const DWORD end = GetTickCount() + 2000;
    for (DWORD quiet_since = GetTickCount(); GetTickCount() < end && GetTickCount() - quiet_since < 100;) {
      MSG message;
      if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        quiet_since = GetTickCount();
      } else {
        Sleep(5);
      }
    }
  }

  // A converse-panel block for panel HSCROLL with the record behind it as user area 1.
  std::vector<std::uint8_t> converse_panel_block() {
    const std::size_t head = 2 + converse_list::kConversePanelList;
    std::vector<std::uint8_t> bytes(head + converse_data::kSize + converse_names::kSize + 8 + kRecordLength, 0);
    std::uint8_t* block = bytes.data();
    converse_list::ListLength::put(block, converse_list::kConversePanelList);
    converse_list::DataLength::put(block, converse_data::kSize);
    converse_list::NamesLength::put(block, converse_names::kSize);
    converse_list::PositionLength::put(block, 6);
    converse_list::OptionsLength::put(block, 2);
    converse_list::UserArea1Length::put(block, static_cast<std::uint16_t>(kRecordLength));
    data_at_ = head;
    record_at_ = head + converse_data::kSize + converse_names::kSize + 8;
    std::memset(block + record_at_ - 2, ' ', 2 + kRecordLength);
    std::memset(block + head + converse_data::kSize, ' ', 8);
    std::memcpy(block + head + converse_data::kSize, "HSCROLL", 7);
    return bytes;
  }
  std::uint8_t* record() { return request_.data() + record_at_; }
  std::string row_data(int occurrence) {
    return std::string(reinterpret_cast<const char*>(record()) + (occurrence - 1) * kLength, kLength);
  }
  template <typename Word>
  std::int16_t w() {
    return Word::get(request_.data() + data_at_);
  }
  std::int16_t converse(UserDriver& user) {
    user.start();
    const std::int16_t answer = dispatch(kConversePanel, request_.data());
    EXPECT_TRUE(user.finish()) << user.failure();
    return answer;
  }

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
  std::vector<std::uint8_t> request_;
  std::size_t data_at_ = 0, record_at_ = 0;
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
