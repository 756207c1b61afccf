// Keys posted to a real panel window as the keyboard delivers them, and what the converse wait
// answers for them: the key numbers with the shift state the thread's keyboard state holds,
// the keyboard buffer of send-keys and of "?KBF", and the push-button mnemonics the window
// procedure asks key translation about.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/key_buffer.h"
#include "runtime/window/message_pump.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/window/panel_window_test_support.h"

namespace wdx {
namespace {

constexpr std::int16_t kPutPanel = 5, kSendKeys = 85;
constexpr LPARAM kExtended = 1 << 24;
constexpr std::int16_t kGuardKey = -1;

class PanelWindowKeys : public test::PanelWindowTest {
 protected:
  void SetUp() override {
    test::PanelWindowTest::SetUp();
    key_buffer_state() = KeyBufferState{};
  }
  // The buffer is process state: the tests after these find none.
  void TearDown() override {
    set_shift_state(false, false);
    test::set_option("KBF", nullptr);
    key_buffer_state() = KeyBufferState{};
    test::PanelWindowTest::TearDown();
  }
  // Posted keys leave the keyboard state as it is: the state is set as a user would hold it.
  static void set_shift_state(bool shift, bool ctrl) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(state);
  }
  // The wait's answer to one posted message; a time-out message behind it ends a wait that the
  // message did not end.
  std::int16_t wait_after(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    PostMessageA(window, message, wparam, lparam);
    PostMessageA(window, WM_USER, 1, 0);
    const std::int16_t key = wait_for_terminating_event();
    drain_window_messages();
    cells() = ConverseWaitState{};
    return key;
  }
};

TEST_F(PanelWindowKeys, PostedKeysArriveAsTheirKeyNumbers) {
  HWND window = open_real("MAIN");
  bind_names();
  struct Case {
    const char* what;
    UINT message;
    WPARAM code;
    LPARAM lparam;
    bool shift, ctrl;
    std::int16_t key;
  };
  const Case cases[] = {
      {"F1", WM_KEYDOWN, VK_F1, 0, false, false, 315},
      {"Shift+F1", WM_KEYDOWN, VK_F1, 0, true, false, 340},
      {"Ctrl+F1", WM_KEYDOWN, VK_F1, 0, false, true, 350},
      {"Ctrl+Shift+F12", WM_KEYDOWN, VK_F12, 0, true, true, 396},
      {"Escape", WM_KEYDOWN, VK_ESCAPE, 0, false, false, 27},
      {"Page Down", WM_KEYDOWN, VK_NEXT, kExtended, false, false, 337},
      {"Ctrl+Home", WM_KEYDOWN, VK_HOME, kExtended, false, true, 375},
      {"Ctrl+Tab", WM_KEYDOWN, VK_TAB, 0, false, true, 404},
      {"a letter", WM_CHAR, 'a', 0, false, false, 97},
      {"Enter", WM_CHAR, '\r', 0, false, false, 13},
      {"Tab", WM_CHAR, '\t', 0, false, false, 9},
      {"Shift+Tab", WM_CHAR, '\t', 0, true, false, 271},
      {"Alt+K", WM_SYSKEYUP, 'K', 0, false, false, 293},
      {"a letter's key-down waits for its character", WM_KEYDOWN, 'A', 0, false, false, kGuardKey},
  };
  for (const Case& c : cases) {
    set_shift_state(c.shift, c.ctrl);
    EXPECT_EQ(wait_after(window, c.message, c.code, c.lparam), c.key) << c.what;
  }
}

TEST_F(PanelWindowKeys, SentKeysEndTheNextWaitsWithoutAMessage) {
  HWND window = open_real("MAIN");
  bind_names();
  std::vector<std::uint8_t> block(4 + 4, 0);
  put_u16le(block.data() + 2, 4);
  put_u16le(block.data() + 4, 316);
  put_u16le(block.data() + 6, 13);
  ASSERT_EQ(test::dispatch(kSendKeys, block), 0);
  EXPECT_EQ(wait_for_terminating_event(), 316);
  EXPECT_EQ(wait_for_terminating_event(), 13);
  EXPECT_EQ(wait_after(window, WM_KEYDOWN, VK_F3, 0), 317) << "then the keyboard again";
}

TEST_F(PanelWindowKeys, WithoutTheOptionALaterKeyReplacesAnEarlierOne) {
  HWND window = open_real("MAIN");
  bind_names();
  SendMessageA(window, WM_KEYDOWN, VK_F2, 0);
  SendMessageA(window, WM_KEYDOWN, VK_F3, 0);
  EXPECT_EQ(cells().key, 317);
}

TEST_F(PanelWindowKeys, KeysTypedWhileTheProgramIsBusyAreServedInOrderWithTheOption) {
  test::set_option("KBF", "1");
  HWND window = open_real("MAIN");
  bind_names();
  SendMessageA(window, WM_KEYDOWN, VK_F2, 0);
  SendMessageA(window, WM_CHAR, 'x', 0);
  SendMessageA(window, WM_KEYDOWN, VK_F3, 0);
  EXPECT_EQ(cells().key, 0);
  EXPECT_EQ(wait_for_terminating_event(), 316);
  EXPECT_EQ(wait_for_terminating_event(), 'x');
  EXPECT_EQ(wait_for_terminating_event(), 317);
  // Then typed keys pass through the buffer one by one.
  EXPECT_EQ(wait_after(window, WM_KEYDOWN, VK_F4, 0), 318);
}

// Up in a list box moves its selection (a changed selection ends the wait with -2), unless the
// panel lists Up as a key that ends the conversation: then the wait takes it from the list box
// for the panel window.
TEST_F(PanelWindowKeys, AnUpKeyThatEndsTheConversationIsTakenFromTheListBox) {
  for (const bool listed : {false, true}) {
    HWND window = open_real(listed ? "LISTED" : "PLAIN", "FORM");
    test::PanelSpec panel;
    panel.name = "FORM";
    if (listed) panel.texts[3] = std::string("\x0d\x00\x48\x01", 4);  // Enter and Up (328)
    std::vector<std::uint8_t> put_panel = test::put_panel_block(panel);
    ASSERT_EQ(test::dispatch(kPutPanel, put_panel), 0);
    test::FieldDef field;
    field.number = 1;
    field.named("CHOICE").kind('l');
    std::vector<std::uint8_t> put_field = test::field_put_block(field);
    ASSERT_EQ(test::dispatch(test::kPutField, put_field), 0);
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, 80, 60, window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001)), nullptr, nullptr);
    for (const char* item : {"one", "two", "three"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageA(list, LB_SETCURSEL, 2, 0);
    const auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(list));
    const FieldPlace place = current_field_place();
    put<field_base::HandleLow>(place.own.s1, static_cast<std::uint32_t>(value));
    put<field_attributes::HandleHigh>(place.definition.s2, static_cast<std::uint32_t>(value >> 32));
    SetFocus(list);
    bind_names();
    PostMessageA(list, WM_KEYDOWN, VK_UP, kExtended | 1);
    PostMessageA(window, WM_USER, 4, 13);
    EXPECT_EQ(wait_for_terminating_event(), listed ? 328 : -2) << listed;
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), listed ? 2 : 1) << listed;
    drain_window_messages();
    cells() = ConverseWaitState{};
    DestroyWindow(list);
  }
}

TEST_F(PanelWindowKeys, TheMenuLetterOfAButtonMnemonicClosesTheMenu) {
  HWND window = open_real("MAIN");
  test::PanelSpec spec;
  spec.name = "KEYS";
  std::vector<std::uint8_t> put = test::put_panel_block(spec);
  ASSERT_EQ(test::dispatch(kPutPanel, put), 0);
  EXPECT_EQ(SendMessageA(window, WM_MENUCHAR, MAKEWPARAM('k', 0), 0), 0) << "no button has the letter";
  test::FieldDef button;
  button.number = 1;
  button.row = 1;
  button.named("OK").kind('p');
  button.attributes[71] = 'K';
  std::vector<std::uint8_t> block = test::field_put_block(button);
  ASSERT_EQ(test::dispatch(test::kPutField, block), 0);
  EXPECT_EQ(SendMessageA(window, WM_MENUCHAR, MAKEWPARAM('k', 0), 0), MNC_CLOSE << 16);
  EXPECT_EQ(SendMessageA(window, WM_MENUCHAR, MAKEWPARAM('k', MF_POPUP), 0), 0) << "a popup menu keeps its letters";
}

}  // namespace
}  // namespace wdx
