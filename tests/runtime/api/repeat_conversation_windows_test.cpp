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
#include "tests/support/conversation_fixture.h"
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;
using test::UserDriver;

constexpr std::int16_t kConversePanel = 19;
constexpr std::int16_t kMember = 1, kBar = 2, kAfter = 3, kGroup = 1;
constexpr std::int16_t kRows = 10, kVisible = 4, kLength = 10;
constexpr std::int16_t kFirstRow = 3;  // the member's row: occurrence k lies on row 2 + k
constexpr std::size_t kRecordLength = (kRows + 1) * kLength;
constexpr std::uint8_t kFieldColour = 5;

std::string row_text(int occurrence) {
  char text[16];
  std::snprintf(text, sizeof text, "OCC%02d     ", occurrence);
  return std::string(text, kLength);
}

class RepeatConversation : public test::ConversationTest {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::ConversationWindow window;
    window.name = "REPEAT";
    window.columns = 40;
    window.rows = 12;
    window.title = "Repeat group";
    window_ = test::open_conversation_window(window);
    ASSERT_NE(window_, nullptr);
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
    test::set_program_length(kRecordLength);
    test::settle_shown_windows();
    request_ = test::ConverseRequest::panel("REPEAT", kRecordLength);
    for (int k = 1; k <= kRows; ++k) std::memcpy(record() + (k - 1) * kLength, row_text(k).data(), kLength);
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
  test::ConverseRequest request_;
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
