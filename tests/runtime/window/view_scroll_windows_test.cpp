// A panel of 30 rows conversed in a window that shows 10: moving down past the visible rows
// (Tab after Tab) brings the cursor's field into view and the thumb follows (the window paged,
// page 1 of 2, so that the thumb stands for the place in the whole list); a button held at the
// window's lower edge under mouse capture scrolls the view; the capture lets go and comes
// back; and the window's own bar past the end of a page turns the page.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/converse_block.h"
#include "runtime/model/field_record.h"
#include "runtime/model/paged_window.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/conversation_fixture.h"
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;
using test::UserDriver;
namespace wf = window_fixed;

constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kTerminate = 16, kConversePanel = 19;
constexpr std::int16_t kVisibleRows = 10, kPanelRows = 30, kColumns = 40, kFields = 14, kFieldLength = 8;

class ViewScrollWindow : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::WindowSpec window;
    window.name = "LONG";
    window.columns = kColumns;
    window.rows = kVisibleRows;
    window.title = "Long list";
    window.show = 0;
    std::vector<std::uint8_t> open_block = test::window_block(window);
    // The panel's extent beyond the visible rows: the view may scroll over it.
    wf::PanelColumns::put(open_block.data() + window_record::kFixedOffset, kColumns);
    wf::PanelRows::put(open_block.data() + window_record::kFixedOffset, kPanelRows);
    ASSERT_EQ(dispatch(kOpenWindow, open_block), 0);
    window_ = test::window_of("LONG");
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    test::PanelSpec panel;
    panel.name = "LONG";
    panel.width = kColumns;
    panel.height = kPanelRows;
    panel.texts[2] = test::key_list({331, 333, 328, 336, 9, 271});
    panel.texts[3] = test::kControlKeys;
    std::vector<std::uint8_t> put_panel = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put_panel), 0);
    for (std::int16_t n = 1; n <= kFields; ++n) {
      std::vector<std::uint8_t> block = test::field_put_block(entry(n));
      ASSERT_EQ(dispatch(test::kPutField, block), 0) << "field " << n;
    }
    panel_fixed::ProgramLength::put(runtime_context().panel.block + runtime_context().panel.fixed,
                                    kFields * kFieldLength);
    test::settle_shown_windows();
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  // Fields at rows 2, 4, ... 28.
  static test::FieldDef entry(std::int16_t n) {
    test::FieldDef f;
    f.number = n;
    f.row = static_cast<std::int16_t>(2 * n);
    f.column = 4;
    f.width = kFieldLength * 10;
    f.maximum_length = kFieldLength;
    f.program_length = kFieldLength;
    f.tab_position = n;
    f.named("ROW" + std::to_string(n));
    f.base_words = {{14, static_cast<std::int16_t>(kFieldLength * (n - 1))}};
    f.attributes[field_attributes::ColourId::offset] = 5;  // white on grey
    return f;
  }

  // A converse-panel block for LONG with the record behind it; names byte 101 the mouse request.
  std::vector<std::uint8_t> converse_block(std::uint8_t mouse_request) {
    const std::size_t record = kFields * kFieldLength;
    const std::size_t head = 2 + converse_list::kConversePanelList;
    std::vector<std::uint8_t> bytes(head + converse_data::kSize + converse_names::kSize + 6 + 2 + record, 0);
    std::uint8_t* block = bytes.data();
    converse_list::ListLength::put(block, converse_list::kConversePanelList);
    converse_list::DataLength::put(block, converse_data::kSize);
    converse_list::NamesLength::put(block, converse_names::kSize);
    converse_list::PositionLength::put(block, 6);
    converse_list::OptionsLength::put(block, 2);
    converse_list::UserArea1Length::put(block, static_cast<std::uint16_t>(record));
    names_at_ = head + converse_data::kSize;
    std::uint8_t* names = block + names_at_;
    std::memset(names, ' ', 8);
    std::memcpy(names, "LONG", 4);
    names[converse_names::MouseRequest::offset] = mouse_request;
    std::memset(block + head + converse_data::kSize + converse_names::kSize + 6, ' ', 2 + record);
    return bytes;
  }
  static std::int16_t data_word(const std::vector<std::uint8_t>& block, std::size_t offset) {
    std::int16_t word = 0;
    std::memcpy(&word, block.data() + 2 + converse_list::kConversePanelList + offset, sizeof word);
    return word;
  }
  // The view words of the window's record.
  static std::int16_t record_word(std::int16_t (*read)(const std::uint8_t*)) {
    const RuntimeContext saved = runtime_context();
    std::int16_t value = -1;
    if (find_window_by_name(reinterpret_cast<const std::uint8_t*>("LONG    ")) != 0) {
      value = read(runtime_context().window.fixed);
    }
    runtime_context() = saved;
    return value;
  }

  HWND window_ = nullptr;
  std::size_t names_at_ = 0;
};

TEST_F(ViewScrollWindow, MovingDownPastTheVisibleRowsKeepsTheCursorsFieldInViewAndTheThumbFollows) {
  ASSERT_EQ(set_window_page(1, 2), 0);
  std::vector<std::uint8_t> block = converse_block(0);
  UserDriver user;
  for (int i = 0; i < 6; ++i) user.key(VK_TAB);
  int thumb_seen = -1;
  user.run([&](HWND) {
    thumb_seen = GetScrollPos(window_, SB_VERT);
    return true;
  });
  user.key(VK_RETURN);
  user.start();
  ASSERT_EQ(dispatch(kConversePanel, block.data()), 0);
  ASSERT_TRUE(user.finish()) << user.failure();

  EXPECT_EQ(data_word(block, converse_data::EndingKey::offset), 13);
  EXPECT_EQ(data_word(block, converse_data::EndFieldNumber::offset), 7);
  const std::int16_t first_row = record_word(wf::FirstRow::get);
  const std::int16_t visible_rows = record_word(wf::VisibleRows::get);
  const int field_row = 2 * 7;
  EXPECT_GT(first_row, 0) << "the view moved down";
  EXPECT_LE(first_row, field_row);
  EXPECT_LT(field_row, first_row + visible_rows) << "the cursor's field is in view";
  // Page 1 of 2: the first half of the thumb's way, by the first row among the page's 30.
  EXPECT_EQ(thumb_seen, first_row * 100 / kPanelRows / 2);
  EXPECT_GT(thumb_seen, 0);
  // Painted whole at the view it ended with: the fields from the first visible row on.
  InvalidateRect(window_, nullptr, TRUE);
  UpdateWindow(window_);
  test::WindowPicture(window_).save("view_scroll_cursor_in_view");
}

TEST_F(ViewScrollWindow, AButtonHeldAtTheLowerEdgeScrollsTheViewUnderMouseCapture) {
  RECT client{};
  GetClientRect(window_, &client);
  POINT centre{client.right / 2, client.bottom / 2};
  ClientToScreen(window_, &centre);
  SetCursorPos(centre.x, centre.y);
  std::vector<std::uint8_t> block = converse_block('y');
  UserDriver user;
  int mode_seen = -1, thumb_seen = -1;
  user.run([&](HWND) {
    const LPARAM inside = MAKELPARAM(client.right / 2, client.bottom / 2);
    const LPARAM below = MAKELPARAM(client.right / 2, client.bottom + 4);
    PostMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    // Moves spaced past the auto-scroll spacing: each may take one step.
    for (int i = 0; i < 4; ++i) {
      PostMessageA(window_, WM_MOUSEMOVE, MK_LBUTTON, below);
      Sleep(60);
    }
    return true;
  });
  user.run([&](HWND) {
    mode_seen = window_layer_state().mouse_capture.mode;
    thumb_seen = GetScrollPos(window_, SB_VERT);
    return true;
  });
  user.key(VK_ESCAPE);
  user.start();
  ASSERT_EQ(dispatch(kConversePanel, block.data()), 0);
  ASSERT_TRUE(user.finish()) << user.failure();

  const std::int16_t first_row_seen = record_word(wf::FirstRow::get);
  EXPECT_EQ(mode_seen, 1) << "captured with the button held";
  EXPECT_GE(first_row_seen, 1) << "the held pointer below the window scrolled the view down";
  EXPECT_LE(first_row_seen, 4) << "one row per spaced move at most";
  EXPECT_EQ(thumb_seen, first_row_seen * 100 / (kPanelRows - kVisibleRows));
  EXPECT_EQ(block[names_at_ + converse_names::MouseRequest::offset], 0) << "the request is taken once";
}

TEST_F(ViewScrollWindow, TheCaptureLetsGoOutsideTheZoneAndIsTakenAgainOverTheWindow) {
  RECT client{};
  GetClientRect(window_, &client);
  POINT centre{client.right / 2, client.bottom / 2};
  ClientToScreen(window_, &centre);
  SetCursorPos(centre.x, centre.y);
  std::vector<std::uint8_t> block = converse_block('y');
  UserDriver user;
  std::vector<int> modes;
  const auto note_mode = [&](HWND) {
    modes.push_back(window_layer_state().mouse_capture.mode);
    return true;
  };
  const LPARAM inside = MAKELPARAM(client.right / 2, client.bottom / 2);
  const LPARAM outside = MAKELPARAM(client.right / 2, client.bottom + 4);
  user.run(note_mode);
  user.run([&](HWND) { return PostMessageA(window_, WM_MOUSEMOVE, 0, outside) != 0; });
  user.run(note_mode);
  user.run([&](HWND) { return PostMessageA(window_, WM_MOUSEMOVE, 0, inside) != 0; });
  user.run(note_mode);
  user.run([&](HWND) { return PostMessageA(window_, WM_SYSKEYDOWN, VK_MENU, 0) != 0; });
  user.run(note_mode);
  user.key(VK_ESCAPE);
  user.start();
  ASSERT_EQ(dispatch(kConversePanel, block.data()), 0);
  ASSERT_TRUE(user.finish()) << user.failure();
  // Captured; let go with the pointer past the edge and no button; taken again over the
  // window (the pointer stands inside it); let go by a system key.
  EXPECT_EQ(modes, (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(ViewScrollWindow, TheWindowsOwnBarPastTheEndOfAPageTurnsTheNextPageAndEndsTheConversation) {
  ASSERT_EQ(set_window_page(1, 2), 0);
  std::vector<std::uint8_t> block = converse_block(0);
  // On the last field the view stands at the page's last rows.
  const std::int16_t last_field = kFields;
  std::memcpy(block.data() + 2 + converse_list::kConversePanelList + converse_data::StartField::offset, &last_field,
              sizeof last_field);
  UserDriver user;
  int thumb_before = -1;
  user.run([&](HWND) {
    thumb_before = GetScrollPos(window_, SB_VERT);
    return PostMessageA(window_, WM_VSCROLL, SB_LINEDOWN, 0) != 0;
  });
  user.start();
  ASSERT_EQ(dispatch(kConversePanel, block.data()), 0);
  ASSERT_TRUE(user.finish()) << user.failure();
  EXPECT_EQ(thumb_before, (kPanelRows - kVisibleRows) * 100 / kPanelRows / 2) << "page 1 of 2 at its last rows";
  EXPECT_EQ(data_word(block, converse_data::EndingKey::offset), -7);
  EXPECT_EQ(get_window_page(), 2);
  EXPECT_EQ(record_word(wf::FirstRow::get), 0) << "the new page starts at its top";
}

}  // namespace
}  // namespace wdx
