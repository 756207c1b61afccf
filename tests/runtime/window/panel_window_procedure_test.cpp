// Messages sent to real panel windows under Wine, and the converse cells they leave; after
// every message the context is the one before and the context stack is empty.
#include <gtest/gtest.h>

#include <windows.h>

#include "runtime/model/field_records.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/message_pump.h"
#include "runtime/window/runtime_context_stack.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/window/panel_window_test_support.h"

namespace wdx {
namespace {

constexpr std::int16_t kPutPanel = 5;

class PanelWindowProcedure : public test::PanelWindowTest {
 protected:
  // Sends a message and checks that the context came back whole.
  LRESULT send(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    const RuntimeContext before = runtime_context();
    const LRESULT answer = SendMessageA(window, message, wparam, lparam);
    EXPECT_EQ(context_depth(), 0u) << "message " << message;
    EXPECT_EQ(runtime_context(), before) << "message " << message;
    return answer;
  }
  // A panel of the current window with a check box (1), a list box (2) and a push button (3).
  void put_panel_with_fields(const std::string& name) {
    test::PanelSpec spec;
    spec.name = name;
    std::vector<std::uint8_t> put = test::put_panel_block(spec);
    ASSERT_EQ(test::dispatch(kPutPanel, put), 0);
    const char kinds[] = {'c', 'l', 'p'};
    for (std::int16_t n = 1; n <= 3; ++n) {
      test::FieldDef field;
      field.number = n;
      field.row = n;
      field.kind(kinds[n - 1]).named("F" + std::to_string(n));
      std::vector<std::uint8_t> block = test::field_put_block(field);
      ASSERT_EQ(test::dispatch(test::kPutField, block), 0) << n;
    }
  }
};

TEST_F(PanelWindowProcedure, CloseOfTheCurrentWindowIsKeyMinus5AndTheWindowStays) {
  HWND window = open_real("MAIN");
  EXPECT_EQ(send(window, WM_CLOSE), 0);
  EXPECT_EQ(cells().key, -5);
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(PanelWindowProcedure, CloseOfAnotherWindowIsIgnoredUnlessItMayTakeOver) {
  HWND other = open_real("OTHER");
  open_real("MAIN");
  bind_names();
  EXPECT_EQ(send(other, WM_CLOSE), 0);
  EXPECT_EQ(cells().key, 0);
  EXPECT_EQ(cells().last_event_window, reinterpret_cast<std::uintptr_t>(other));
}

TEST_F(PanelWindowProcedure, MenuCommandsAndPrivateMessagesSetTheirKeys) {
  HWND window = open_real("MAIN");
  send(window, WM_COMMAND, MAKEWPARAM(7, 0), 0);
  EXPECT_EQ(cells().key, -6);
  EXPECT_EQ(cells().event_field, 7);
  send(window, WM_USER, 1, 42);
  EXPECT_EQ(cells().key, -1);
  EXPECT_EQ(cells().event_value, 42);
  send(window, WM_USER, 4, 27);
  EXPECT_EQ(cells().key, 27);
  send(window, WM_USER, 2, MAKELPARAM(5, 9));
  EXPECT_EQ(cells().key, -16);
  EXPECT_EQ(cells().event_field, MAKELPARAM(5, 9));
  EXPECT_EQ(cells().event_value, 9);
}

TEST_F(PanelWindowProcedure, FieldNotificationsSetKeysAndNextFieldsOfFieldsThatExistOnly) {
  HWND window = open_real("MAIN", "FORM");
  put_panel_with_fields("FORM");
  HWND control = CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, window, nullptr, nullptr, nullptr);
  const LPARAM from = reinterpret_cast<LPARAM>(control);
  // Beyond the field count, in both id ranges, and below the first field id: nothing.
  for (unsigned id : {1004u, 6004u, 11000u, 12000u}) {
    send(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), from);
    EXPECT_EQ(cells().key, 0) << id;
    EXPECT_EQ(cells().next_field, 0) << id;
  }
  send(window, WM_USER, 3, 1009);  // a field number from a private message, unchecked before
  EXPECT_EQ(cells().key, 0);
  EXPECT_EQ(cells().next_field, 0);
  // The check box (also through its second id) chooses a value; clicked while field 3 is
  // current, the conversation moves to it with the press pending.
  send(window, WM_COMMAND, MAKEWPARAM(6001, BN_CLICKED), from);
  EXPECT_EQ(cells().key, -2);
  EXPECT_EQ(cells().next_field, 1);
  // With no field current it only comes back to this window.
  cells() = ConverseWaitState{};
  clear_current_field();
  send(window, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), from);
  EXPECT_EQ(cells().key, -2);
  EXPECT_EQ(cells().next_field, 0);
  EXPECT_EQ(cells().last_event_window, reinterpret_cast<std::uintptr_t>(window));
  cells() = ConverseWaitState{};
  send(window, WM_COMMAND, MAKEWPARAM(1002, LBN_DBLCLK), from);
  EXPECT_EQ(cells().key, -12);
  cells() = ConverseWaitState{};
  send(window, WM_COMMAND, MAKEWPARAM(1003, BN_CLICKED), from);
  EXPECT_EQ(cells().key, 13);
  EXPECT_EQ(cells().next_field, -3);
  cells() = ConverseWaitState{};
  send(window, WM_COMMAND, MAKEWPARAM(1002, 6), from);  // CBN_EDITUPDATE is ignored
  EXPECT_EQ(cells().key, 0);
  DestroyWindow(control);
}

TEST_F(PanelWindowProcedure, APaintIsValidatedAlsoForAWindowWithoutRecordAndDrainingEnds) {
  HWND loose = CreateWindowExA(0, test::panel_test_class(), "loose", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 80,
                               nullptr, nullptr, nullptr, nullptr);
  windows_.push_back(loose);
  HWND window = open_real("MAIN", "", 0, true);
  InvalidateRect(loose, nullptr, TRUE);
  InvalidateRect(window, nullptr, TRUE);
  // A paint that left its window invalid would come back in every round; bounded here, so that
  // such a fault fails instead of hanging the drain.
  MSG message;
  for (int round = 0; round < 100 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++round) {
    DispatchMessageA(&message);
  }
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  drain_window_messages();
  EXPECT_FALSE(GetUpdateRect(loose, nullptr, FALSE));
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
  EXPECT_EQ(window_options::DisplayState::get(runtime_context().window.options), 1);  // marked cleared
  // An empty update is validated as well.
  ValidateRect(window, nullptr);
  send(window, WM_PAINT);
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
  EXPECT_EQ(context_depth(), 0u);
}

TEST_F(PanelWindowProcedure, DestroyingAWindowRemovesItsRecordAndKeepsTheCurrentOne) {
  HWND other = open_real("OTHER");
  open_real("MAIN");
  ASSERT_EQ(window_record_count(), 2u);
  DestroyWindow(other);
  EXPECT_EQ(window_record_count(), 1u);
  EXPECT_EQ(test::current_window_name(), "MAIN");
  EXPECT_EQ(context_depth(), 0u);
}

TEST_F(PanelWindowProcedure, TheTimeOutTimerOfTheTimeOutWindowIsKeyMinus1) {
  HWND window = open_real("MAIN");
  send(window, WM_TIMER, 1, 0);
  EXPECT_EQ(cells().key, 0);  // not the time-out window
  cells().timeout_window = reinterpret_cast<std::uintptr_t>(window);
  send(window, WM_TIMER, 1, 0);
  EXPECT_EQ(cells().key, -1);
  EXPECT_EQ(cells().event_value, 1);
}

TEST_F(PanelWindowProcedure, AClickOnAWindowThatMayNotTakeOverIsEaten) {
  HWND other = open_real("OTHER");
  open_real("OWNED", "", 1);
  HWND owned = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(current_record_window()));
  bind_names();
  EXPECT_EQ(send(other, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(other), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATEANDEAT);
  EXPECT_EQ(send(owned, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(owned), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_ACTIVATE);
}

TEST_F(PanelWindowProcedure, BackgroundErasingIsLeftToPaintingAndUnknownMessagesGoToTheDefault) {
  HWND window = open_real("MAIN");
  EXPECT_EQ(send(window, WM_ERASEBKGND, 0, 0), 1);
  char title[16] = {};
  send(window, WM_GETTEXT, sizeof title, reinterpret_cast<LPARAM>(title));
  EXPECT_STREQ(title, "MAIN");
}


TEST_F(PanelWindowProcedure, APaintOfAShownWindowRedisplaysItAndClearsItsRedisplayFlag) {
  HWND window = open_real("MAIN", "", 0, true);
  drain_window_messages();
  window_options::DisplayState::put(runtime_context().window.options, 2);
  window_options::Redisplay::put(runtime_context().window.options, 0);
  InvalidateRect(window, nullptr, TRUE);
  drain_window_messages();
  EXPECT_EQ(window_options::Redisplay::get(runtime_context().window.options), 0);
  EXPECT_EQ(window_options::DisplayState::get(runtime_context().window.options), 2);
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
}

TEST_F(PanelWindowProcedure, DestroyingTheCurrentWindowLeavesNoPointerIntoTheRemovedRecord) {
  open_real("OTHER");
  HWND window = open_real("MAIN");
  DestroyWindow(window);
  EXPECT_EQ(window_record_count(), 1u);
  const std::uint8_t* record = runtime_context().window.record;
  EXPECT_TRUE(record == nullptr || record == first_window_record());
  EXPECT_EQ(context_depth(), 0u);
}

TEST_F(PanelWindowProcedure, TheWindowOfAGeneratedFrameMayTakeTheConversationOver) {
  HWND child = open_real("CHILD");  // id 1
  open_real("$par0001");
  bind_names(0, 0, 'y');
  send(child, WM_CLOSE);
  EXPECT_EQ(cells().key, -5);
  EXPECT_EQ(cells().panel_switch, 1);
}

TEST_F(PanelWindowProcedure, F10WithTheOptionIsAKeyOfItsOwn) {
  HWND window = open_real("MAIN");
  // Without the option F10 comes as a system key: the number of Alt+F10.
  send(window, WM_SYSKEYUP, VK_F10, 0);
  EXPECT_EQ(cells().key, 369);
  cells().key = 0;
  test::set_option("F10", "1");
  send(window, WM_SYSKEYDOWN, VK_F10, 0);
  EXPECT_EQ(cells().key, 0);  // translated when the key comes up
  send(window, WM_SYSKEYUP, VK_F10, 0);
  test::set_option("F10", nullptr);
  EXPECT_EQ(cells().key, 324);
}

TEST_F(PanelWindowProcedure, RestoreIsSwallowedWhenTheSystemMenuTrimmingKeepsIt) {
  HWND window = open_real("MAIN");
  ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window));
  window_options::SystemMenuTrim::put(runtime_context().window.options, 0x01);
  send(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(IsIconic(window));
  window_options::SystemMenuTrim::put(runtime_context().window.options, 0);
  send(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(window));
}

}  // namespace
}  // namespace wdx
