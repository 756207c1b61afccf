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
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;
using test::UserDriver;
namespace cd = converse_data;

constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kTerminate = 16, kConversePanel = 19;
constexpr std::int16_t kMember = 1, kBar = 2, kGroup = 1;
constexpr std::int16_t kRows = 10, kVisible = 4, kLength = 10, kFirstRow = 3;
constexpr std::size_t kRecordLength = kRows * kLength;

std::string key_list(std::initializer_list<std::int16_t> keys) {
  std::string bytes;
  for (const std::int16_t key : keys) {
    bytes.push_back(static_cast<char>(key & 0xFF));
    bytes.push_back(static_cast<char>((key >> 8) & 0xFF));
  }
  return bytes;
}

std::string row_text(int occurrence) {
  char text[16];
  std::snprintf(text, sizeof text, "ROW%02d", occurrence);
  return text;
}

// The texts of a window's edit controls from top to bottom.
std::vector<std::string> edit_texts(HWND window) {
  std::vector<std::pair<LONG, std::string>> found;
  for (HWND edit = FindWindowExA(window, nullptr, "EDIT", nullptr); edit != nullptr;
       edit = FindWindowExA(window, edit, "EDIT", nullptr)) {
    char text[64] = {};
    GetWindowTextA(edit, text, sizeof text);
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

class RepeatEntryScroll : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::WindowSpec window;
    window.name = "ENTRIES";
    window.columns = 40;
    window.rows = 12;
    window.title = "Entries";
    window.show = 0;
    std::vector<std::uint8_t> open_block = test::window_block(window);
    ASSERT_EQ(dispatch(kOpenWindow, open_block), 0);
    window_ = test::window_of("ENTRIES");
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    test::PanelSpec panel;
    panel.name = "ENTRIES";
    panel.width = 40;
    panel.height = 12;
    // Left, right, up, down ... page up and page down; Enter ends.
    panel.texts[2] = key_list({331, 333, 328, 336, 9, 271, 0, 0, 339, 8, 0, 338, 327, 335, 329, 337});
    panel.texts[3] = key_list({13, 27});
    std::vector<std::uint8_t> put_panel = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put_panel), 0);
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
    member.base_words = {{14, 0}};
    std::vector<std::uint8_t> field = test::field_put_block(member);
    ASSERT_EQ(dispatch(test::kPutField, field), 0);
    test::FieldDef bar;
    bar.number = kBar;
    bar.row = kFirstRow;
    bar.column = 16;
    bar.width = 20;
    bar.height = 10 * kVisible;
    bar.program_length = 0;
    bar.named("BAR");
    bar.kind('v').protection('y');
    std::vector<std::uint8_t> bar_block = test::field_put_block(bar);
    ASSERT_EQ(dispatch(test::kPutField, bar_block), 0);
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
    panel_fixed::ProgramLength::put(runtime_context().panel.block + runtime_context().panel.fixed,
                                    static_cast<std::int16_t>(kRecordLength));
    test::settle_shown_windows();
    make_request();
    for (int k = 1; k <= kRows; ++k) {
      std::memset(record() + (k - 1) * kLength, ' ', kLength);
      std::memcpy(record() + (k - 1) * kLength, row_text(k).data(), row_text(k).size());
    }
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }

  // A converse-panel block for ENTRIES with the record behind it as user area 1.
  void make_request() {
    const std::size_t head = 2 + converse_list::kConversePanelList;
    request_.assign(head + cd::kSize + converse_names::kSize + 8 + kRecordLength, 0);
    std::uint8_t* block = request_.data();
    converse_list::ListLength::put(block, converse_list::kConversePanelList);
    converse_list::DataLength::put(block, cd::kSize);
    converse_list::NamesLength::put(block, converse_names::kSize);
    converse_list::PositionLength::put(block, 6);
    converse_list::OptionsLength::put(block, 2);
    converse_list::UserArea1Length::put(block, static_cast<std::uint16_t>(kRecordLength));
    data_at_ = head;
    record_at_ = head + cd::kSize + converse_names::kSize + 8;
    std::memset(block + record_at_ - 2, ' ', 2);
    std::memset(block + head + cd::kSize, ' ', 8);
    std::memcpy(block + head + cd::kSize, "ENTRIES", 7);
  }
  std::uint8_t* record() { return request_.data() + record_at_; }

  HWND window_ = nullptr;
  std::vector<std::uint8_t> request_;
  std::size_t data_at_ = 0, record_at_ = 0;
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
  user.start();
  ASSERT_EQ(dispatch(kConversePanel, request_.data()), 0);
  EXPECT_TRUE(user.finish()) << user.failure();
  EXPECT_EQ(before, (std::vector<std::string>{row_text(1), row_text(2), row_text(3), row_text(4)}));
  EXPECT_EQ(after, (std::vector<std::string>{row_text(2), row_text(3), row_text(4), row_text(5)}));
  for (int k = 1; k <= kRows; ++k) {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record()) + (k - 1) * kLength, 5), row_text(k)) << k;
  }
}

}  // namespace
}  // namespace wdx
