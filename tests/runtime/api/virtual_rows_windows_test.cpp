// A repeat group whose rows the program supplies on demand, conversed as a COBOL program does
// under the window system: the program hands the runtime only the rows in view; when the user
// scrolls past them the conversation ends with key -7 and the group's id, the program reads
// where the view is with get-repeat-data, supplies those rows with set-repeat-data and
// converses again. Each test checks what the window shows against the rows supplied, what the
// program gets back, and that the panel block never grows with the rows.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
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

constexpr std::int16_t kConversePanel = 19;
constexpr std::int16_t kSetRepeatData = 57, kGetRepeatData = 106;
constexpr std::int16_t kMember = 1, kBar = 2, kGroup = 1;
constexpr std::int16_t kVisible = 4, kLength = 10;
constexpr std::int16_t kFirstRow = 3;  // the member's row: screen row r lies on row 2 + r
constexpr std::int16_t kRowsRequested = -7;
// More rows than a row number of the group holds (16,000 loaded rows at most past the base).
constexpr std::uint32_t kTotal = 20000;
constexpr std::size_t kRecordLength = kLength;
// Row texts repeat every five rows, so that a page of four shows them at other screen rows
// than the page before and a row can be checked against the same text drawn elsewhere.
constexpr int kLabels = 5;

std::string label_text(int label) {
  static const char* const kTexts[kLabels] = {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO"};
  std::string text = kTexts[label];
  text.resize(kLength, ' ');
  return text;
}
int label_of(std::uint32_t row) { return static_cast<int>(row % kLabels); }

struct Position {
  std::uint32_t current = 0, first_visible = 0, first_loaded = 0, total = 0;
};

// A set- or get-repeat-data block: the length list of eight words, the binary words, the
// variable area and the position part.
std::vector<std::uint8_t> repeat_data_block(const std::vector<std::int16_t>& words, const std::vector<std::uint8_t>& variable,
                                            const Position& position) {
  std::vector<std::uint8_t> block(2 + 16, 0);
  const std::uint16_t lengths[8] = {16, static_cast<std::uint16_t>(2 * words.size()), 0,
                                    static_cast<std::uint16_t>(variable.size()), 0, 0, 0, 16};
  for (int i = 0; i < 8; ++i) put_u16le(block.data() + 2 + 2 * i, lengths[i]);
  for (const std::int16_t w : words) {
    block.push_back(static_cast<std::uint8_t>(w & 0xFF));
    block.push_back(static_cast<std::uint8_t>((w >> 8) & 0xFF));
  }
  block.insert(block.end(), variable.begin(), variable.end());
  std::uint8_t part[16];
  put_u32le(part, position.current);
  put_u32le(part + 4, position.first_visible);
  put_u32le(part + 8, position.first_loaded);
  put_u32le(part + 12, position.total);
  block.insert(block.end(), part, part + 16);
  return block;
}

class VirtualRowsConversation : public test::ConversationTest {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::ConversationWindow window;
    window.name = "VROWS";
    window.columns = 40;
    window.rows = 10;
    window.title = "Rows on demand";
    window_ = test::open_conversation_window(window);
    ASSERT_NE(window_, nullptr);
    test::FieldDef member;
    member.number = kMember;
    member.row = kFirstRow;
    member.column = 4;
    member.width = kLength * 10;
    member.maximum_length = kLength;
    member.program_length = kLength;
    member.tab_position = 1;
    member.named("ITEM");
    member.base_words = {{14, 0}};
    put(member);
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
    test::RepeatDef group;
    group.id = kGroup;
    group.row = kFirstRow - 1;
    group.column = 3;
    group.width = 160;
    group.height = 10 * (kVisible + 1);
    group.rows = kVisible;
    group.vertical_bar = kBar;
    group.members = {kMember};
    std::vector<std::uint8_t> block = test::repeat_put_block(group);
    ASSERT_EQ(dispatch(test::kPutRepeatGroup, block), 0);
    test::set_program_length(kRecordLength);
    test::settle_shown_windows();
    request_ = test::ConverseRequest::panel("VROWS", kRecordLength);
  }

  static void put(const test::FieldDef& field) { test::put_field(field); }

  template <typename Word>
  std::int16_t w() {
    return request_.get<Word>();
  }
  std::int16_t converse(UserDriver& user) {
    test::converse_while(user, kConversePanel, request_.block());
    test::settle_shown_windows();
    return w<cd::EndingKey>();
  }

  // What the program does before its first conversation and on each key -7: it reads where
  // the view is and hands over the rows in view from there, never more.
  void supply(std::uint32_t first, std::uint32_t current) {
    rows_.assign(kVisible * kLength, ' ');
    const std::uint32_t count = std::min<std::uint32_t>(kVisible, kTotal - first);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::memcpy(rows_.data() + kLength * i, label_text(label_of(first + i)).data(), kLength);
    }
    supplied_first_ = first;
    std::vector<std::uint8_t> pointers(24, 0);
    put_u64le(pointers.data(), reinterpret_cast<std::uintptr_t>(rows_.data()));
    // Current row, first visible and loaded rows and the total all from the position part.
    std::vector<std::uint8_t> block = repeat_data_block({kGroup, 0, -1, 0, -1, 0, static_cast<std::int16_t>(count), -1, 0},
                                                        pointers, Position{current, first, first, kTotal});
    ASSERT_EQ(dispatch(kSetRepeatData, block), 0);
    test::settle_shown_windows();
  }
  Position position() {
    std::vector<std::uint8_t> block = repeat_data_block({kGroup, 0}, {}, Position{});
    EXPECT_EQ(dispatch(kGetRepeatData, block), 0);
    const std::uint8_t* at = block.data() + block.size() - 16;
    return {get_u32le(at), get_u32le(at + 4), get_u32le(at + 8), get_u32le(at + 12)};
  }
  // The conversation ended asking for rows: the program reads the view and supplies its rows.
  Position answer_rows_request() {
    EXPECT_EQ(w<cd::EndingValue>(), kGroup);
    const Position view = position();
    supply(view.first_visible, view.current);
    // The program asks for no occurrence of its own: the current row it handed over with the
    // rows places the cursor (the occurrence the ending reported counts from the row window's
    // base, which the new rows may have moved).
    request_.set<cd::StartOccurrence>(0);
    return view;
  }
  static std::uint32_t block_length() { return panel_block::BlockLength::get(runtime_context().panel.block); }

  HWND bar_control() const { return FindWindowExA(window_, nullptr, "SCROLLBAR", nullptr); }
  int thumb() const {
    const HWND bar = bar_control();
    return bar != nullptr ? GetScrollPos(bar, SB_CTL) : -1;
  }
  // The pixels of the member's occurrence on screen row r (1-based).
  static std::vector<COLORREF> row_pixels(const test::WindowPicture& picture, int r) {
    const CellMetrics cell = current_cell_metrics();
    const int left = columns_to_pixels(cell, 4), top = rows_to_pixels(cell, kFirstRow + r - 1);
    const int right = left + tenth_columns_to_pixels(cell, kLength * 10), bottom = top + tenth_rows_to_pixels(cell, 10);
    std::vector<COLORREF> pixels;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) pixels.push_back(picture.at(x, y));
    }
    return pixels;
  }
  // The window as it stands, taken on the driver's thread while the conversation waits.
  struct View {
    std::uint32_t first = 0;  // the first row supplied
    int cursor_row = 0;       // the screen row left unchecked: the caret may stand on it
    std::vector<std::vector<COLORREF>> rows;
  };
  std::function<bool(HWND)> take_view(const char* shot, int cursor_row) {
    return [this, shot, cursor_row](HWND) {
      const test::WindowPicture picture(window_);
      picture.save(shot);
      View view{supplied_first_, cursor_row, {}};
      for (int r = 1; r <= kVisible; ++r) view.rows.push_back(row_pixels(picture, r));
      views_.push_back(view);
      return true;
    };
  }
  // Each screen row shows text, and a label seen before is drawn exactly as it was then.
  void check_views() {
    std::map<int, std::vector<COLORREF>> label_pixels;
    for (const View& view : views_) {
      for (int r = 1; r <= kVisible; ++r) {
        if (r == view.cursor_row) continue;
        const std::uint32_t row = view.first + static_cast<std::uint32_t>(r - 1);
        const std::vector<COLORREF>& pixels = view.rows[static_cast<std::size_t>(r - 1)];
        ASSERT_FALSE(pixels.empty());
        EXPECT_NE(std::count(pixels.begin(), pixels.end(), pixels.front()), static_cast<std::ptrdiff_t>(pixels.size()))
            << "from row " << view.first << ": screen row " << r << " shows no text";
        const auto seen = label_pixels.find(label_of(row));
        if (seen == label_pixels.end()) {
          label_pixels[label_of(row)] = pixels;
        } else {
          EXPECT_EQ(pixels, seen->second) << "from row " << view.first << ": screen row " << r << " is not row " << row;
        }
      }
    }
  }

  HWND window_ = nullptr;
  test::ConverseRequest request_;
  std::vector<std::uint8_t> rows_;
  std::uint32_t supplied_first_ = 0;
  std::vector<View> views_;
};

TEST_F(VirtualRowsConversation, PagingPastTheSuppliedRowsAsksForRowsUntilTheProgramsLastRow) {
  supply(0, 0);
  const std::uint32_t held = block_length();
  std::vector<std::uint32_t> firsts;
  std::vector<int> thumbs;
  // Two pages down with the page key, then the thumb dragged to the bar's end.
  const char* const shots[3] = {"virtual_rows_page_0", "virtual_rows_page_4", "virtual_rows_page_8"};
  for (int page = 0; page < 3; ++page) {
    UserDriver user;
    user.run(take_view(shots[page], 1));
    if (page < 2) {
      user.key(VK_NEXT);
    } else {
      user.run([&](HWND) {
        const HWND bar = bar_control();
        if (bar == nullptr) return false;
        PostMessageA(window_, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), reinterpret_cast<LPARAM>(bar));
        PostMessageA(window_, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(bar));
        return true;
      });
    }
    ASSERT_EQ(converse(user), kRowsRequested) << "page " << page;
    firsts.push_back(answer_rows_request().first_visible);
    thumbs.push_back(thumb());
    EXPECT_EQ(block_length(), held) << "page " << page;
  }
  EXPECT_EQ(firsts, (std::vector<std::uint32_t>{4, 8, kTotal - kVisible}));
  EXPECT_EQ(thumbs.back(), 100);

  // On the last page nothing more is asked for: the page key stays, the cursor goes down to
  // the last row and what is typed there lands in the program's last row.
  UserDriver user;
  user.run(take_view("virtual_rows_last_page", 1));
  user.key(VK_NEXT).key(VK_DOWN).key(VK_DOWN).key(VK_DOWN).key(VK_DOWN).type("LAST").key(VK_RETURN);
  ASSERT_EQ(converse(user), 13);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rows_.data()) + 3 * kLength, kLength),
            "LAST" + label_text(label_of(kTotal - 1)).substr(4));
  const Position end = position();
  EXPECT_EQ(end.first_visible, kTotal - kVisible);
  EXPECT_EQ(end.current, kTotal);  // counted from 1, as the rows above the view are from 0
  EXPECT_EQ(end.total, kTotal);
  EXPECT_EQ(block_length(), held);
  ASSERT_EQ(views_.size(), 4u);
  check_views();
}

TEST_F(VirtualRowsConversation, DownPastTheLastSuppliedRowAsksForTheRowsOneRowOn) {
  supply(0, 0);
  std::vector<COLORREF> second_row_before;
  UserDriver user;
  user.key(VK_DOWN).key(VK_DOWN).key(VK_DOWN);
  user.run([&](HWND) {
    second_row_before = row_pixels(test::WindowPicture(window_), 2);
    return true;
  });
  user.key(VK_DOWN);
  ASSERT_EQ(converse(user), kRowsRequested);
  const Position view = answer_rows_request();
  EXPECT_EQ(view.first_visible, 1u);
  EXPECT_EQ(view.first_loaded, 0u);  // what was loaded when the view moved

  // The program converses again: the first row on screen draws row 1 as the second drew it
  // before, and what is typed lands in the row the cursor was moved to.
  std::vector<COLORREF> first_row_after;
  UserDriver again;
  again.run([&](HWND) {
    const test::WindowPicture picture(window_);
    picture.save("virtual_rows_one_row_on");
    first_row_after = row_pixels(picture, 1);
    return true;
  });
  again.type("NEW").key(VK_RETURN);
  ASSERT_EQ(converse(again), 13);
  ASSERT_FALSE(second_row_before.empty());
  EXPECT_EQ(first_row_after, second_row_before);
  const Position end = position();
  EXPECT_EQ(end.first_visible, 1u);
  EXPECT_EQ(end.current, 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rows_.data()) + 3 * kLength, 3), "NEW");
}

}  // namespace
}  // namespace wdx
