// Conversations over the native field controls, played by a user driver: the user clicks,
// picks and scrolls in the controls themselves, and the program's record shows what each kind
// of field stores when the conversation ends.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/converse_block.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/field_controls.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/conversation_fixture.h"
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;
using test::UserDriver;

constexpr std::int16_t kDisplayPanel = 3, kConversePanel = 19;
constexpr const char* kPanelName = "NATIVE";

// Enter, Escape and F3 end; Tab and Shift+Tab move.
const std::string kControlKeys("\x0d\x00\x1b\x00\x3d\x01", 6);
const std::string kCursorKeys("\x4b\x01\x4d\x01\x48\x01\x50\x01\x09\x00\x0f\x01", 12);

// A converse-panel request with the program's record behind it as user area 1.
test::ConverseRequest panel_conversation(const std::string& record) {
  test::ConverseRequest request = test::ConverseRequest::panel(kPanelName, record.size());
  request.set_record(record);
  return request;
}

class NativeConversation : public test::ConversationTest {
 protected:
  // A window and panel of 60 x 20 cells holding the fields; the record is as long as the data.
  void open(const std::vector<test::FieldDef>& fields, const std::vector<test::GroupDef>& groups,
            std::size_t record_length) {
    test::ConversationWindow window;
    window.name = kPanelName;
    window.columns = 60;
    window.rows = 20;
    window.title = "Native controls";
    window.cursor_keys = kCursorKeys;
    window.control_keys = kControlKeys;
    window_ = test::open_conversation_window(window);
    ASSERT_NE(window_, nullptr);
    for (const test::FieldDef& field : fields) ASSERT_NO_FATAL_FAILURE(test::put_field(field));
    for (const test::GroupDef& group : groups) {
      std::vector<std::uint8_t> block = test::group_put_block(group);
      ASSERT_EQ(dispatch(test::kPutGroup, block), 0) << "group " << group.id;
    }
    test::set_program_length(record_length);
    // The controls are made by the display, so that the test can aim at them.
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    test::settle_shown_windows();
  }

  // The control of field n; the conversation's current field is left as it was.
  static HWND control_of(std::int16_t n) {
    const CurrentField kept = runtime_context().field;
    HWND control = select_field(n) == 0 ? reinterpret_cast<HWND>(static_cast<std::uintptr_t>(current_control_handle()))
                                        : nullptr;
    runtime_context().field = kept;
    return control;
  }

  static std::int16_t converse(test::ConverseRequest& request, UserDriver& user) {
    return test::converse_while(user, kConversePanel, request.block());
  }

  HWND window_ = nullptr;
};

// A field of the panel: its place in cells and its data in the record.
test::FieldDef native_field(std::int16_t n, char kind, std::int16_t row, std::int16_t column, std::int16_t length,
                            std::int16_t data_at) {
  test::FieldDef f;
  f.number = n;
  f.row = row;
  f.column = column;
  f.width = 140;
  f.maximum_length = length;
  f.program_length = length;
  f.tab_position = n;
  f.named("F" + std::to_string(n)).kind(kind);
  f.base_words = {{14, data_at}};
  return f;
}

test::FieldDef check_box(std::int16_t n, std::int16_t row, std::int16_t data_at, const char* caption) {
  test::FieldDef f = native_field(n, 'c', row, 2, 1, data_at);
  f.texts[field_text::kCaption] = caption;
  f.texts[field_text::kValues] = "YN";
  return f;
}

// The centre of a control in its own client pixels.
POINT centre_of(HWND control) {
  RECT box{};
  GetClientRect(control, &box);
  return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

// An entry and a check box: a click on the box while the entry is current moves there and
// turns it on; the next conversation's click turns it off.
TEST_F(NativeConversation, AClickOnACheckBoxWhileAnEntryIsCurrentTogglesItsData) {
  test::FieldDef entry = native_field(1, 'e', 1, 2, 8, 0);
  ASSERT_NO_FATAL_FAILURE(open({entry, check_box(2, 3, 8, "Agree")}, {}, 9));
  HWND box = control_of(2);
  ASSERT_NE(box, nullptr);
  const POINT at = centre_of(box);
  std::string record = "        N";
  for (const char expected : {'Y', 'N'}) {
    test::ConverseRequest conversation = panel_conversation(record);
    UserDriver user;
    user.type("ab").click(box, at.x, at.y).key(VK_RETURN);
    ASSERT_EQ(converse(conversation, user), 0);
    record = conversation.record();
    EXPECT_EQ(conversation.get<converse_data::EndingKey>(), 13);
    EXPECT_EQ(conversation.get<converse_data::EndField>(), 2) << "the click moved the conversation to the box";
    EXPECT_EQ(record[8], expected);
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), expected == 'Y' ? BST_CHECKED : BST_UNCHECKED);
  }
  EXPECT_EQ(record.substr(0, 8), "ab      ");
}

// A click with Ctrl held, as a user adds an item to the selection of a multiple list.
void control_click(UserDriver& user, HWND control, POINT at) {
  user.run([control, at](HWND) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageA(control, WM_MOUSEMOVE, MK_CONTROL, where);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, where);
    return PostMessageA(control, WM_LBUTTONUP, MK_CONTROL, where) != FALSE;
  });
}

// A point inside item i (from 0) of a list box.
POINT list_item_point(HWND list, int i) {
  const auto height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  return {8, height * i + height / 2};
}

test::FieldDef list_box(std::int16_t n, std::int16_t row, std::int16_t data_at, char usage, const char* items) {
  test::FieldDef f = native_field(n, 'l', row, 30, 6, data_at);
  f.height = 40;
  f.item_length = 6;
  f.attributes[field_attributes::Usage::offset] = static_cast<std::uint8_t>(usage);
  f.texts[field_text::kValue] = items;
  return f;
}

// What a field of each kind holds in the record when the conversation has ended.
struct StoredData {
  const char* kind;
  std::size_t at, length;
  const char* before;
  const char* after;
};

// One field of each native kind; the user works each control once, in order, and ends with
// the push button.
TEST_F(NativeConversation, EachNativeKindStoresWhatTheUserChoseWhenThePushButtonEnds) {
  test::FieldDef entry = native_field(1, 'e', 1, 2, 8, 0);
  test::FieldDef radio_one = check_box(3, 5, 9, "One");
  radio_one.kind('r');
  test::FieldDef radio_two = check_box(4, 6, 10, "Two");
  radio_two.kind('r');
  radio_one.group = radio_two.group = 1;
  test::FieldDef combo = native_field(7, 'o', 11, 30, 6, 23);
  combo.height = 60;
  combo.item_length = 6;
  combo.texts[field_text::kValue] = "      Alpha Beta  Gamma ";
  test::FieldDef bar = native_field(8, 'h', 9, 2, 3, 29);
  bar.width = 200;
  bar.height = 10;
  test::FieldDef spin = native_field(9, 'e', 13, 2, 3, 32);
  spin.width = 60;
  spin.attributes[field_attributes::Usage::offset] = 'b';
  test::FieldDef button = native_field(10, 'p', 15, 30, 0, 0);
  button.width = 100;
  button.texts[field_text::kCaption] = "OK";
  test::GroupDef radios;
  radios.id = 1;
  radios.row = 5;
  radios.column = 1;
  radios.width = 200;
  radios.height = 20;
  radios.members = {3, 4};
  const StoredData table[] = {
      {"entry", 0, 8, "        ", "Hello   "},  {"check box", 8, 1, "N", "Y"},
      {"first radio button", 9, 1, "N", "N"},  {"second radio button", 10, 1, "N", "Y"},
      {"single list", 11, 6, "      ", "Green "}, {"multiple list", 17, 6, "      ", "Three "},
      {"combo box", 23, 6, "      ", "Beta  "}, {"scroll bar", 29, 3, "000", "011"},
      {"spin entry", 32, 3, "5  ", "6  "},
  };
  std::string record(35, ' ');
  for (const StoredData& data : table) record.replace(data.at, data.length, data.before);
  ASSERT_NO_FATAL_FAILURE(open({entry, check_box(2, 3, 8, "Agree"), radio_one, radio_two,
                                list_box(5, 1, 11, 'o', "Red   Green Blue  "),
                                list_box(6, 6, 17, 'n', "One   Two   Three "), combo, bar, spin, button},
                               {radios}, record.size()));
  HWND check = control_of(2), second_radio = control_of(4), single = control_of(5), multiple = control_of(6),
       combo_box = control_of(7), scroll_bar = control_of(8), push = control_of(10);
  HWND spin_buttons = GetDlgItem(window_, 11000 + 9);
  for (HWND control : {check, second_radio, single, multiple, combo_box, scroll_bar, push, spin_buttons}) {
    ASSERT_NE(control, nullptr);
  }
  RECT bar_box{}, spin_box{};
  GetClientRect(scroll_bar, &bar_box);
  GetClientRect(spin_buttons, &spin_box);
  test::ConverseRequest conversation = panel_conversation(record);
  UserDriver user;
  const POINT in_check = centre_of(check), in_radio = centre_of(second_radio), in_combo = centre_of(combo_box),
              in_push = centre_of(push);
  user.type("Hello");
  user.click(check, in_check.x, in_check.y);
  user.click(second_radio, in_radio.x, in_radio.y);
  user.click(single, list_item_point(single, 1).x, list_item_point(single, 1).y);
  user.click(multiple, list_item_point(multiple, 0).x, list_item_point(multiple, 0).y);
  control_click(user, multiple, list_item_point(multiple, 2));
  user.click(combo_box, in_combo.x, in_combo.y).key(VK_DOWN).key(VK_DOWN);
  user.click(spin_buttons, spin_box.right / 2, spin_box.bottom / 4);
  // The right arrow steps a line; the trough right of the thumb a page.
  user.click(scroll_bar, bar_box.right - 4, bar_box.bottom / 2);
  user.click(scroll_bar, bar_box.right * 3 / 4, bar_box.bottom / 2);
  HWND window = window_;
  user.run([window](HWND) {
    test::WindowPicture(window).save("native_conversation_all_kinds");
    return true;
  });
  user.click(push, in_push.x, in_push.y);
  ASSERT_EQ(converse(conversation, user), 0);
  EXPECT_EQ(conversation.get<converse_data::EndingKey>(), 13);
  // A push button leaves the words of the field it was pressed from.
  EXPECT_EQ(conversation.get<converse_data::EndField>(), 8);
  const std::string stored = conversation.record();
  for (const StoredData& data : table) {
    EXPECT_EQ(stored.substr(data.at, data.length), data.after) << data.kind;
  }
  // A choice hidden to repaint the panel beneath it comes back with the panel's paint.
  test::settle_shown_windows();
  EXPECT_TRUE(IsWindowVisible(check));
  EXPECT_TRUE(IsWindowVisible(second_radio));
}

}  // namespace
}  // namespace wdx
