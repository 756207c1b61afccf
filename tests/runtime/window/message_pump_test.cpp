// The converse wait on real windows: every wait mode with its result, each ended by a posted
// message, a timer of a second or the idle rounds of check mode, never by waiting on time.
#include <gtest/gtest.h>

#include <windows.h>

#include "runtime/config/product.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/message_pump.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/window_layer_parts.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/window/panel_window_test_support.h"
#include "tests/support/test_support.h"

namespace wdx {
namespace {

class MessagePump : public test::PanelWindowTest {
 protected:
  void SetUp() override {
    test::PanelWindowTest::SetUp();
    // The option sets the idle rounds of check mode, read back below through check_mode_rounds().
    // TearDown unsets it so that later tests do not inherit it.
    test::set_option("CHK", "20");
  }
  void TearDown() override {
    test::set_option("CHK", nullptr);
    test::PanelWindowTest::TearDown();
  }
  // The panel test window takes WM_USER with 4 as a key, whose code travels in the other
  // parameter.
  void post_key(HWND window, std::int16_t key) { PostMessageA(window, WM_USER, 4, key); }
};

TEST_F(MessagePump, APostedKeyEndsAPlainWait) {
  HWND window = open_real("MAIN");
  // The letter as read, and as the block holds it after the wait ('s' is used up).
  const std::pair<std::uint8_t, std::uint8_t> letters[] = {{0, 0}, {'s', 0}, {'x', 'x'}};
  for (const auto& [read, left] : letters) {
    bind_names(read);
    // The key is in the queue before the wait begins, so the wait finds it at once and the test
    // needs no second thread.
    post_key(window, 13);
    EXPECT_EQ(wait_for_terminating_event(), 13) << read;
    // The key is handed over once: the wait returns it and clears the cell, so the next wait does
    // not see it again.
    EXPECT_EQ(cells().key, 0);
    EXPECT_EQ(names_[102], left) << read;
    EXPECT_EQ(cells().timeout_window, 0u);  // "?TMO" is not read in the library build, 0 when unset
  }
}

TEST_F(MessagePump, APanelSwitchAndANextFieldStayForTheEngine) {
  HWND window = open_real("MAIN");
  bind_names();
  PostMessageA(window, WM_USER, 4, 27);
  cells().next_field = 4;
  // The request for a next field is answered with -10 although key 27 is waiting in the queue. The
  // cell keeps its 4, because the wait reports the request without using it up.
  EXPECT_EQ(wait_for_terminating_event(), -10);
  EXPECT_EQ(cells().next_field, 4);
  cells().panel_switch = 2;
  // Both requests are set now, and the panel switch wins with -3.
  EXPECT_EQ(wait_for_terminating_event(), -3);
  EXPECT_EQ(cells().panel_switch, 2);
  // Key 27 was returned by neither wait; draining keeps whatever is left out of the next test.
  drain_window_messages();
}

TEST_F(MessagePump, CheckModeAnswersTimeOutAfterItsIdleRoundsAndLeavesK) {
  open_real("MAIN");
  // Starting from 'c' or from 'k', the letter left is 'k', so a caller that does not touch the
  // byte stays in check mode.
  for (std::uint8_t letter : {'c', 'k'}) {
    bind_names(letter);
    EXPECT_EQ(wait_for_terminating_event(), -1) << letter;
    EXPECT_EQ(names_[102], 'k') << letter;
    // The event value is checked next to the -1, which a wait without a window answers too.
    EXPECT_EQ(cells().event_value, 1) << letter;
  }
  EXPECT_EQ(check_mode_rounds(), 20);
}

TEST_F(MessagePump, CheckModeStillServesAPostedKeyFirst) {
  HWND window = open_real("MAIN");
  bind_names('k');
  post_key(window, 315);
  // Without the posted key the same letter would end in -1 after the idle rounds.
  EXPECT_EQ(wait_for_terminating_event(), 315);
}

TEST_F(MessagePump, TimeOutModeAEndsByItsTimerWhichIsKilledAfterwards) {
  HWND window = open_real("MAIN");
  // The second argument is the number of seconds, kept at names byte 105. With 'b' and 1 the wait
  // lasts about a second, and the letter left is 'a'.
  bind_names('b', 1);
  EXPECT_EQ(wait_for_terminating_event(), -1);
  EXPECT_EQ(names_[102], 'a');
  EXPECT_EQ(cells().timeout_window, 0u);
  // KillTimer fails when the window has no such timer, which shows that the wait removed its own.
  EXPECT_FALSE(KillTimer(window, 1));
}

TEST_F(MessagePump, TimeOutModeTKeepsItsTimerAcrossWaitsAndAChangedPeriodRestartsIt) {
  HWND window = open_real("MAIN");
  // 'u' is left as 't', the mode that keeps its timer. Five seconds are long enough for the posted
  // keys to end both waits first.
  bind_names('u', 5);
  post_key(window, 13);
  EXPECT_EQ(wait_for_terminating_event(), 13);
  EXPECT_EQ(names_[102], 't');
  EXPECT_EQ(cells().timeout_window, reinterpret_cast<std::uintptr_t>(window));
  // Seconds become milliseconds: 5 * 1000.
  EXPECT_EQ(cells().timeout_period_ms, 5000u);
  post_key(window, 27);
  EXPECT_EQ(wait_for_terminating_event(), 27);
  // The second wait read the 't' left by the first and still has the timer on the same window.
  EXPECT_EQ(cells().timeout_window, reinterpret_cast<std::uintptr_t>(window));
  // A shorter period: the timer is started again and ends the wait; 'a' kills it after.
  names_[102] = 'a';
  // With 1 here the period changes from 5000 to 1000 ms. If the old timer were kept, the wait
  // would still end, only later, and the cleared window cell below shows the kill.
  names_[105] = 1;
  EXPECT_EQ(wait_for_terminating_event(), -1);
  EXPECT_EQ(cells().timeout_window, 0u);
}

// Names byte 105 is read only when the caller's names area reaches it; else there are no seconds.
TEST_F(MessagePump, TheTimeOutSecondsCountOnlyWhenTheNamesAreaReachesThem) {
  HWND window = open_real("MAIN");
  // Counting from 0, byte 105 lies inside the area only from a length of 106 on. A length of 105
  // ends just before it.
  const std::pair<std::uint16_t, std::uint32_t> cases[] = {{104, 0}, {105, 0}, {106, 5000}};
  for (const auto& [length, period] : cases) {
    bind_names('t', 5);
    // The length is set after bind_names, so the seconds are present in memory and only the length
    // decides whether they count.
    runtime_context().converse.names_length = length;
    post_key(window, 13);
    EXPECT_EQ(wait_for_terminating_event(), 13) << length;
    EXPECT_EQ(cells().timeout_period_ms, period) << length;
    // No seconds means no timer at all, not one with a period of 0.
    EXPECT_EQ(cells().timeout_window != 0, period != 0) << length;
  }
}

TEST_F(MessagePump, AWaitWithoutAWindowAnswersAtOnce) {
  bind_names();
  // No message could be expected to end this wait, so it must answer -1 instead of blocking.
  EXPECT_EQ(wait_for_terminating_event(), -1);
}

TEST_F(MessagePump, AQuitTakenInsideAWaitEndsItAndIsPostedAgain) {
  open_real("MAIN");
  bind_names();
  PostQuitMessage(3);
  // The wait takes the quit out of the queue and ends with 0. It has to post it again, or the
  // program's outer message loop would never learn of it.
  EXPECT_EQ(wait_for_terminating_event(), 0);
  MSG message;
  // PM_REMOVE also takes the quit away from the tests that follow on this thread.
  EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(MessagePump, WithoutAFieldTheKeysOfAControlGoToThePanelWindowAndItsCharactersStay) {
  HWND window = open_real("MAIN");
  // The id of a field the window does not show: its notifications are ignored.
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001)), nullptr, nullptr);
  // The edit control has the focus, but no field is current, so its keys are meant for the panel
  // window.
  SetFocus(edit);
  bind_names();
  // Left moves the caret only when the control gets it: "acb" then, "abc" when redirected.
  for (WPARAM c : {'a', 'b'}) PostMessageA(edit, WM_CHAR, c, 1);
  PostMessageA(edit, WM_KEYDOWN, VK_LEFT, 1);
  PostMessageA(edit, WM_CHAR, 'c', 1);
  post_key(window, 13);
  // The panel window makes Left its key, which ends the wait; the character behind it stays.
  EXPECT_EQ(wait_for_terminating_event(), 331);
  // The 'c' and the posted 13 were still queued when Left ended the first wait. This wait passes
  // the 'c' to the control and then ends with 13.
  EXPECT_EQ(wait_for_terminating_event(), 13);
  char text[8] = {};
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "abc");
  // Drained without the filter, the same key reaches the control.
  PostMessageA(edit, WM_KEYDOWN, VK_LEFT, 1);
  PostMessageA(edit, WM_CHAR, 'd', 1);
  drain_window_messages();
  GetWindowTextA(edit, text, sizeof text);
  // The control held "abc" with the caret at the end. Left moved it before the 'c', so the 'd'
  // landed there.
  EXPECT_STREQ(text, "abdc");
  DestroyWindow(edit);
}

TEST_F(MessagePump, WithAnEntryFieldCurrentF1ReachesThePanelWindowAndMarksTheHelpKey) {
  HWND window = open_real("MAIN", "FORM");
  test::PanelSpec panel;
  panel.name = "FORM";
  std::vector<std::uint8_t> put_panel = test::put_panel_block(panel);
  // The panel is put first, since the field put below belongs to it.
  ASSERT_EQ(test::dispatch(5, put_panel), 0);
  test::FieldDef field;
  field.number = 1;
  field.named("NAME").kind('e');
  std::vector<std::uint8_t> put_field = test::field_put_block(field);
  ASSERT_EQ(test::dispatch(test::kPutField, put_field), 0);
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001)), nullptr, nullptr);
  // The handle is widened to 64 bits first, so the shift by 32 further down is also defined where
  // handles have 32 bits.
  const auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(edit));
  const FieldPlace place = current_field_place();
  // The handle is stored in two halves in different records: the low 32 bits with the field's own
  // data, the high 32 bits with its definition. Both must be set for the control to be found.
  put<field_base::HandleLow>(place.own.s1, static_cast<std::uint32_t>(value));
  put<field_attributes::HandleHigh>(place.definition.s2, static_cast<std::uint32_t>(value >> 32));
  // This proves that the halves join to the same handle again; otherwise the waits below would run
  // without a field, as in the test above.
  ASSERT_EQ(take_control_snapshot().control, value);
  bind_names();
  PostMessageA(edit, WM_KEYDOWN, VK_F1, 1);
  post_key(window, 13);
  EXPECT_EQ(wait_for_terminating_event(), 315);
  // The mark is set with the key and stays after the wait has returned 315. The key-up message
  // posted further down clears it.
  EXPECT_TRUE(cells().help_key);
  EXPECT_EQ(wait_for_terminating_event(), 13);
  PostMessageA(edit, WM_KEYUP, VK_F1, 1);
  // The 13 is posted behind the key-up, so the wait must have handled the key-up before it ends.
  post_key(window, 13);
  EXPECT_EQ(wait_for_terminating_event(), 13);
  EXPECT_FALSE(cells().help_key);
  DestroyWindow(edit);
}

TEST_F(MessagePump, TheShutdownRunsWhatWaitsAndTakesItsOwnQuit) {
  HWND window = open_real("MAIN");
  post_key(window, 27);
  cells().window_to_show = reinterpret_cast<std::uintptr_t>(window);
  shut_down_registered_window_layer();
  // The waiting key reached the window during the shutdown, but no wait returned it, so its code
  // is still in the cell.
  EXPECT_EQ(cells().key, 27);
  // The window that was waiting to be shown is forgotten, and the last check makes sure it was not
  // shown on the way.
  EXPECT_EQ(cells().window_to_show, 0u);
  MSG message;
  // A quit left behind would end the next message loop of this thread.
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(MessagePump, DrainingRunsWhatWaitsAndComesBack) {
  HWND window = open_real("MAIN");
  post_key(window, 65);
  InvalidateRect(window, nullptr, TRUE);
  drain_window_messages();
  // The key message was run, but draining, unlike a wait, does not take the key out of the cell.
  EXPECT_EQ(cells().key, 65);
  EXPECT_EQ(peek_message(), 0);
}

// A conversation of one field (its protection the argument) in a traced run: the typed 'A' and
// then F1 end two waits.
WDX_CHILD_SCENARIO(traced_typing) {
  std::vector<std::uint8_t> none(2, 0);
  test::dispatch(88, none);  // sets the trace up
  // Each failing step has its own exit code, from 2 to 5, which tells the parent test where the
  // setup stopped.
  if (!test::register_panel_test_class()) return 2;
  test::WindowSpec spec;
  spec.name = "MAIN";
  spec.panel = "FORM";
  std::vector<std::uint8_t> open = test::window_block(spec);
  if (test::dispatch(0, open) != 0) return 3;
  HWND window = test::create_test_window("MAIN", false);
  test::attach_window("MAIN", window);
  test::PanelSpec panel;
  panel.name = "FORM";
  std::vector<std::uint8_t> put_panel = test::put_panel_block(panel);
  if (test::dispatch(5, put_panel) != 0) return 4;
  test::FieldDef field;
  field.number = 1;
  field.named("PASSWORD").protection(args.at(0)[0]);
  std::vector<std::uint8_t> put_field = test::field_put_block(field);
  if (test::dispatch(test::kPutField, put_field) != 0) return 5;
  // The names are all zero, so both waits are plain ones without a check or time-out letter.
  std::vector<std::uint8_t> names(128, 0);
  runtime_context().converse.names = names.data();
  runtime_context().converse.names_length = static_cast<std::uint16_t>(names.size());
  for (std::int16_t key : {std::int16_t{'A'}, std::int16_t{315}}) {
    PostMessageA(window, WM_USER, 4, key);
    std::printf("wait %d\n", wait_for_terminating_event());
  }
  // The context points into the local vector, so the pointer and length are cleared before that
  // goes away and before the closing calls run.
  runtime_context().converse.names = nullptr;
  runtime_context().converse.names_length = 0;
  DestroyWindow(window);
  test::dispatch(16, none);  // closes the trace file
  return 0;
}

TEST(MessagePumpTrace, TypedCharactersOfASecureFieldAreTracedAsStars) {
  for (const char* protection : {"s", " "}) {
    test::TempDir folder;
    test::ChildOptions options;
    options.args = {protection};
    // The trace file is written to the working directory, so each run gets a folder of its own and
    // its trace starts out empty.
    options.working_directory = folder.path();
    const std::string prefix = runtime_prefix();
    // Settings of the surrounding environment must not reach the child, where they could change
    // the trace.
    options.unset_environment = {prefix + "CFG", prefix + "DIR"};
    options.set_environment[prefix + "DBG"] = "2";
    const test::ChildResult run = test::run_child("traced_typing", options);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("wait 65\nwait 315"), std::string::npos) << run.output;
    const std::string trace = folder.read(prefix + "DBG.000");
    // The trace writes the key code as four digits: 'A' is 0065, and a secure field shows 0042,
    // the code of '*'.
    const std::string typed = protection[0] == 's' ? "key=0042 panel=FORM    " : "key=0065 panel=FORM    ";
    // F1 follows as 0315 in both runs, so only typed characters are hidden, not function keys.
    EXPECT_NE(trace.find(typed + "\r\nkey=0315 panel=FORM    "), std::string::npos) << protection << trace;
    // The other form must not turn up anywhere: in the secure run a single 0065 would give the
    // character away.
    EXPECT_EQ(trace.find(protection[0] == 's' ? "key=0065" : "key=0042"), std::string::npos) << trace;
  }
}

}  // namespace
}  // namespace wdx
