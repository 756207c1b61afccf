// A repeat group whose member is a system entry (a native edit control per occurrence),
// scrolled by its bar while the user edits in it: every control shows its row's value after
// the scroll, the one being edited too.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/conversation_fixture.h"
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;
using test::UserDriver;

// Builds a window with a ten-row group of edit controls and a scroll bar, then runs one
// conversation in which queued user steps move the cursor, scroll the bar by a line and read the
// controls' texts. The steps run only while the conversation does, so they leave what they saw in
// local variables that are compared once it has returned. The request's record, filled during
// set-up, is the data behind the rows.
constexpr std::int16_t kConversePanel = 19;
constexpr std::int16_t kMember = 1, kBar = 2, kGroup = 1;
constexpr std::int16_t kRows = 10, kVisible = 4, kLength = 10, kFirstRow = 3;
// Ten rows of ten bytes, 100 in all; occurrence k starts at byte (k - 1) * 10.
constexpr std::size_t kRecordLength = kRows * kLength;

// Unpadded, unlike the ten-byte row in the record: occurrence 3 gives the five characters "ROW03".
std::string row_text(int occurrence) {
  char text[16];
  std::snprintf(text, sizeof text, "ROW%02d", occurrence);
  return text;
}

// The texts of a window's edit controls from top to bottom.
std::vector<std::string> edit_texts(HWND window) {
  std::vector<std::pair<LONG, std::string>> found;
  // Passing the last control found continues the search after it, in z-order, which need not be
  // the order on screen; hence the tops kept for sorting.
  for (HWND edit = FindWindowExA(window, nullptr, "EDIT", nullptr); edit != nullptr;
       edit = FindWindowExA(window, edit, "EDIT", nullptr)) {
    char text[64] = {};
    GetWindowTextA(edit, text, sizeof text);
    // Trailing blanks are dropped so that a blank-padded value compares equal to row_text.
    std::string value(text);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    RECT box{};
    GetWindowRect(edit, &box);
    found.emplace_back(box.top, value);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> texts;
  for (const auto& [top, text] : found) texts.push_back(text);
  return texts;
}

class RepeatEntryScroll : public test::ConversationTest {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::ConversationWindow window;
    window.name = "ENTRIES";
    window.columns = 40;
    window.rows = 12;
    window.title = "Entries";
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
    member.named("ENTRY");
    member.kind('e');
    // Puts the member's data at offset 0 of the record, where the first occurrence begins.
    member.base_words = {{14, 0}};
    // A fatal assertion inside a helper only leaves that helper; this wrapper stops the set-up as
    // well.
    ASSERT_NO_FATAL_FAILURE(test::put_field(member));
    test::FieldDef bar;
    bar.number = kBar;
    bar.row = kFirstRow;
    bar.column = 16;
    bar.width = 20;
    bar.height = 10 * kVisible;
    // The bar takes no bytes of the record, which holds the ten rows alone.
    bar.program_length = 0;
    bar.named("BAR");
    bar.kind('v').protection('y');
    ASSERT_NO_FATAL_FAILURE(test::put_field(bar));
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
    test::set_program_length(kRecordLength);
    test::settle_shown_windows();
    request_ = test::ConverseRequest::panel("ENTRIES", kRecordLength);
    for (int k = 1; k <= kRows; ++k) {
      // Blanks go in first because the text covers just five of the ten bytes and is copied
      // without its terminator.
      std::memset(record() + (k - 1) * kLength, ' ', kLength);
      std::memcpy(record() + (k - 1) * kLength, row_text(k).data(), row_text(k).size());
    }
  }

  std::uint8_t* record() { return request_.record_bytes(); }

  HWND window_ = nullptr;
  test::ConverseRequest request_;
};

TEST_F(RepeatEntryScroll, EveryControlShowsItsRowAfterTheBarScrollsDuringAnEdit) {
  std::vector<std::string> before, after;
  UserDriver user;
  user.key(VK_DOWN);
  user.run([&](HWND) {
    before = edit_texts(window_);
    return true;
  });
  // A click on the bar's lower arrow while the cursor is in the second row's control.
  user.run([&](HWND) {
    const HWND bar = FindWindowExA(window_, nullptr, "SCROLLBAR", nullptr);
    if (bar == nullptr) return false;
    // Posted rather than sent, so the conversation takes both from its message queue in this
    // order; the bar's handle in the last argument marks them as coming from a scroll bar control.
    PostMessageA(window_, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(bar));
    PostMessageA(window_, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(bar));
    return true;
  });
  user.run([&](HWND) {
    after = edit_texts(window_);
    test::WindowPicture(window_).save("repeat_entries_after_bar_scroll");
    return true;
  });
  user.key(VK_RETURN);
  ASSERT_EQ(test::converse_while(user, kConversePanel, request_.block()), 0);
  // Comparing whole vectors also checks the number of edit controls: four, before and after.
  EXPECT_EQ(before, (std::vector<std::string>{row_text(1), row_text(2), row_text(3), row_text(4)}));
  // One line down moves the view from occurrences 1-4 to 2-5, so the second control, where the
  // cursor is, goes from "ROW02" to "ROW03".
  EXPECT_EQ(after, (std::vector<std::string>{row_text(2), row_text(3), row_text(4), row_text(5)}));
  for (int k = 1; k <= kRows; ++k) {
    // No step typed anything, so scrolling must not have written one row's text into another's
    // bytes; occurrence 5 is read from byte 40.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record()) + (k - 1) * kLength, 5), row_text(k)) << k;
  }
}

}  // namespace
}  // namespace wdx
