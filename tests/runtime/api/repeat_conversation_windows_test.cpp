// A repeat group conversed as a user works it, under the window system: ten rows of a data area
// shown four at a time, moved through with the arrows, the page keys and the group's scroll
// bar, and typed into. Each test checks what the program gets back (the row typed into, the
// occurrence and first visible row reported) and what the window shows.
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

constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kTerminate = 16, kConversePanel = 19;
constexpr std::int16_t kMember = 1, kBar = 2, kAfter = 3, kGroup = 1;
constexpr std::int16_t kRows = 10, kVisible = 4, kLength = 10;
constexpr std::int16_t kFirstRow = 3;  // the member's row: occurrence k lies on row 2 + k
constexpr std::size_t kRecordLength = (kRows + 1) * kLength;
constexpr std::uint8_t kFieldColour = 5;

std::string key_list(std::initializer_list<std::int16_t> keys) {
  std::string bytes;
  for (const std::int16_t key : keys) {
    bytes.push_back(static_cast<char>(key & 0xFF));
    bytes.push_back(static_cast<char>((key >> 8) & 0xFF));
  }
  return bytes;
}

// Left, right, up, down, Tab, Shift+Tab, ..., Home, End, page up (14) and page down (15).
const std::string kCursorKeys = key_list({331, 333, 328, 336, 9, 271, 0, 0, 339, 8, 0, 338, 327, 335, 329, 337});
const std::string kControlKeys = key_list({13, 27});

std::string row_text(int occurrence) {
  char text[16];
  std::snprintf(text, sizeof text, "OCC%02d     ", occurrence);
  return std::string(text, kLength);
}

class RepeatConversation : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::WindowSpec window;
    window.name = "REPEAT";
    window.columns = 40;
    window.rows = 12;
    window.title = "Repeat group";
    window.show = 0;
    std::vector<std::uint8_t> open_block = test::window_block(window);
    ASSERT_EQ(dispatch(kOpenWindow, open_block), 0);
    window_ = test::window_of("REPEAT");
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    test::PanelSpec panel;
    panel.name = "REPEAT";
    panel.width = 40;
    panel.height = 12;
    panel.texts[2] = kCursorKeys;
    panel.texts[3] = kControlKeys;
    std::vector<std::uint8_t> put_panel = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put_panel), 0);
    put(entry(kMember, kFirstRow, 1, 0));
    test::FieldDef bar;
    bar.number = kBar;
    bar.row = kFirstRow;
    bar.column = 16;
    bar.width = 20;
    bar.height = 10 * kVisible;
    bar.program_length = 0;
    bar.named("BAR");
    bar.kind('v').protection('y');
    put(bar);
    put(entry(kAfter, 9, 2, kRows * kLength));
    test::RepeatDef group;
    group.id = kGroup;
    group.row = kFirstRow - 1;
    group.column = 3;
    group.width = 160;
    group.height = 10 * (kVisible + 1);
    group.rows = kRows;
    group.vertical_bar = kBar;
    group.members = {kMember};
    std::vector<std::uint8_t> block = test::repeat_put_block(group);
    ASSERT_EQ(dispatch(test::kPutRepeatGroup, block), 0);
    ASSERT_EQ(repeat_word<repeat_fixed::VisibleRows>(), kVisible);
    panel_fixed::ProgramLength::put(runtime_context().panel.block + runtime_context().panel.fixed,
                                    static_cast<std::int16_t>(kRecordLength));
    test::settle_shown_windows();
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
    f.column = 4;
    f.width = kLength * 10;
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

  // A converse-panel block for panel REPEAT with the record behind it as user area 1.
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
    std::memcpy(block + head + converse_data::kSize, "REPEAT", 6);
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
  // The client rectangle of the member's occurrence on screen row r (1-based).
  static RECT row_box(int r) {
    const CellMetrics cell = current_cell_metrics();
    const int left = columns_to_pixels(cell, 4), top = rows_to_pixels(cell, kFirstRow + r - 1);
    return {left, top, left + tenth_columns_to_pixels(cell, kLength * 10), top + tenth_rows_to_pixels(cell, 10)};
  }
  // The pixels of a row's box, to compare one row's drawing with another's.
  static std::vector<COLORREF> row_pixels(const test::WindowPicture& picture, int r) {
    const RECT box = row_box(r);
    std::vector<COLORREF> pixels;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) pixels.push_back(picture.at(x, y));
    }
    return pixels;
  }

  HWND window_ = nullptr;
  std::vector<std::uint8_t> request_;
  std::size_t data_at_ = 0, record_at_ = 0;
};

namespace cd = converse_data;
namespace rf = repeat_fixed;

// The thumb of the group's bar, -1 while the panel shows no bar.
int thumb_of(HWND bar) { return bar != nullptr ? GetScrollPos(bar, SB_CTL) : -1; }

TEST_F(RepeatConversation, DownPastTheLastVisibleRowScrollsOneRowAndTypedTextLandsInThatRow) {
  std::vector<COLORREF> second_row_before, first_row_after;
  int thumb_before = -1, thumb_after = -1;
  UserDriver user;
  user.key(VK_DOWN).key(VK_DOWN).key(VK_DOWN);
  user.run([&](HWND) {
    const test::WindowPicture picture(window_);
    picture.save("repeat_group_before_scroll");
    second_row_before = row_pixels(picture, 2);
    thumb_before = thumb_of(bar_control());
    return true;
  });
  user.key(VK_DOWN);
  user.run([&](HWND) {
    const test::WindowPicture picture(window_);
    picture.save("repeat_group_scrolled_one_row");
    first_row_after = row_pixels(picture, 1);
    thumb_after = thumb_of(bar_control());
    return true;
  });
  user.type("NEW").key(VK_RETURN);
  ASSERT_EQ(converse(user), 0);
  EXPECT_EQ(w<cd::EndingKey>(), 13);
  // The cursor stayed on the fourth row on screen, which shows the fifth occurrence.
  EXPECT_EQ(w<cd::EndOccurrence>(), 5);
  EXPECT_EQ(w<cd::InputFirstVisible>(), 1);
  EXPECT_EQ(w<cd::FirstVisible>(), 1);
  EXPECT_EQ(repeat_word<rf::FirstVisible>(), 1);
  EXPECT_EQ(repeat_word<rf::CurrentOccurrence>(), 4);
  EXPECT_EQ(row_data(5).substr(0, 3), "NEW");
  for (int k = 1; k <= kRows; ++k) {
    if (k != 5) {
      EXPECT_EQ(row_data(k), row_text(k)) << "occurrence " << k;
    }
  }
  EXPECT_EQ(thumb_before, 0);
  EXPECT_EQ(thumb_after, 100 / (kRows - kVisible));
  // The first row on screen now draws the second occurrence as the second row drew it before.
  ASSERT_FALSE(second_row_before.empty());
  EXPECT_EQ(first_row_after, second_row_before);
}

TEST_F(RepeatConversation, PageKeysScrollByTheVisibleRowsAndStopAtTheEnds) {
  std::vector<int> thumbs;
  const auto read_thumb = [&](HWND) {
    thumbs.push_back(thumb_of(bar_control()));
    return true;
  };
  UserDriver user;
  user.key(VK_NEXT).run(read_thumb).key(VK_NEXT).run(read_thumb).key(VK_PRIOR).run(read_thumb).key(VK_RETURN);
  ASSERT_EQ(converse(user), 0);
  EXPECT_EQ(w<cd::EndingKey>(), 13);
  // 0 -> 4 -> 6 (the last page) -> 2; the thumb as 0 to 100 of the six rows the view can move.
  EXPECT_EQ(thumbs, (std::vector<int>{4 * 100 / 6, 100, 2 * 100 / 6}));
  EXPECT_EQ(repeat_word<rf::FirstVisible>(), 2);
  // After a page the cursor is on the first row in view.
  EXPECT_EQ(w<cd::EndOccurrence>(), 3);
}

TEST_F(RepeatConversation, TheScrollBarsMessagesScrollTheRowsAndTheCursorGoesToTheFirstRow) {
  std::vector<int> thumbs;
  const auto scroll = [&](WORD code, WORD position) {
    return [&, code, position](HWND) {
      const HWND bar = bar_control();
      if (bar == nullptr) return false;
      // A click on the bar: the code, then the end of the scroll.
      PostMessageA(window_, WM_VSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(bar));
      PostMessageA(window_, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(bar));
      return true;
    };
  };
  const auto read_thumb = [&](HWND) {
    thumbs.push_back(thumb_of(bar_control()));
    return true;
  };
  UserDriver user;
  user.run(scroll(SB_LINEDOWN, 0)).run(read_thumb);
  user.run(scroll(SB_PAGEDOWN, 0)).run(read_thumb);
  user.run(scroll(SB_THUMBPOSITION, 50)).run(read_thumb);
  user.type("X").key(VK_RETURN);
  ASSERT_EQ(converse(user), 0);
  EXPECT_EQ(w<cd::EndingKey>(), 13);
  // 0 -> 1 -> 5 -> 3 (the thumb at 50 of six rows).
  EXPECT_EQ(thumbs, (std::vector<int>{100 / 6, 5 * 100 / 6, 50}));
  EXPECT_EQ(repeat_word<rf::FirstVisible>(), 3);
  EXPECT_EQ(w<cd::EndOccurrence>(), 4);
  EXPECT_EQ(row_data(4).substr(0, 1), "X");
  EXPECT_EQ(row_data(1), row_text(1));
}

}  // namespace
}  // namespace wdx
