// The hand-off switch: while it is on, each window operation calls its forwarder once, with the
// switch off for the length of the call, and does nothing itself; while it is off nothing is
// forwarded.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/common/installed.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/panel_thread_handoff.h"
#include "runtime/window/panel_window_services.h"
#include "tests/runtime/model/model_test_support.h"

#ifdef _WIN32
#include <windows.h>

#include "runtime/window/caret.h"
#include "runtime/window/message_pump.h"
#include "runtime/window/panel_resize.h"
#endif

namespace wdx {
namespace {

using test::dispatch;

// One call as a forwarder saw it. The defaulted comparison lets a test compare the whole list at
// once, so a missing, repeated or reordered call fails as surely as a wrong switch state.
struct Forwarded {
  std::string operation;
  bool switch_on_during_call;
  bool operator==(const Forwarded&) const = default;
};

// Records each forwarded call in order through note and does no window work. Most answers are 0;
// the wait and the send answer values of their own, so that a test can see the answer travel back
// to the caller.
class RecordingForwarders final : public PanelThreadForwarders {
 public:
  std::vector<Forwarded> calls;
  int create_panel_window_on_panel_thread() override { return note("create"); }
  int size_panel_window_on_panel_thread(int) override { return note("size"); }
  int show_panel_on_panel_thread() override { return note("show"); }
  int activate_panel_on_panel_thread() override { return note("activate"); }
  int destroy_panel_window_on_panel_thread() override { return note("destroy"); }
  int popup_menu_on_panel_thread() override { return note("popup"); }
  int wait_for_event_on_panel_thread() override {
    note("wait");
    return 0x1FFF6;  // beyond 16 bits: the wait answers its low 16 bits, signed (-10)
  }
  std::intptr_t send_message_on_panel_thread(void*, unsigned, std::uintptr_t, std::intptr_t) override {
    note("send");
    return 42;
  }
  int update_window_on_panel_thread(void*) override { return note("update"); }
  // Keeps only the cell; the other arguments are not checked by these tests.
  int place_caret_on_panel_thread(std::int16_t row, std::int16_t column, std::int16_t, const char*, std::size_t,
                                  std::int16_t, char) override {
    caret_cell = {row, column};
    return note("caret");
  }
  int scroll_panel_on_panel_thread(std::int16_t old_row, std::int16_t old_column) override {
    scrolled_from = {old_row, old_column};
    return note("scroll");
  }
  int relayout_panel_on_panel_thread() override { return note("relayout"); }
  std::pair<std::int16_t, std::int16_t> caret_cell{};
  std::pair<std::int16_t, std::int16_t> scrolled_from{};

 private:
  // Asking with -1 reads the switch without changing it, so recording a call does not disturb the
  // state under test.
  int note(const char* operation) {
    calls.push_back({operation, handoff_mode(-1) != 0});
    return 0;
  }
};

// Puts the recorder in place of the installed forwarders for one test. The recorder is a member of
// the fixture, so the installed pointer must be put back before the fixture goes.
class HandOff : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    kept_ = installed<PanelThreadForwarders>();
    install<PanelThreadForwarders>(forwarders_);
  }
  // The switch goes off first, so a test that ends with it on, or stops at a failed assertion,
  // does not hand over work from the base tear-down or leave it on for the next test.
  void TearDown() override {
    handoff_mode(0);
    installed<PanelThreadForwarders>() = kept_;
    test::FreshRuntime::TearDown();
  }
  // Opens a window through the dispatcher, as a program would. A failed assertion here leaves only
  // this helper, and the test that called it runs on.
  void open_window(const std::string& name, char show) {
    test::WindowSpec spec;
    spec.name = name;
    spec.show = show;
    std::vector<std::uint8_t> block = test::window_block(spec);
    ASSERT_EQ(dispatch(0, block), 0);
  }
  // Builds the expected list: each name once, in the order given, with the switch seen as off. The
  // names are taken by value so that they can be moved out.
  std::vector<Forwarded> each_once_with_the_switch_off(std::vector<std::string> operations) {
    std::vector<Forwarded> expected;
    for (std::string& operation : operations) expected.push_back({std::move(operation), false});
    return expected;
  }

  RecordingForwarders forwarders_;
  PanelThreadForwarders* kept_ = nullptr;
};

TEST_F(HandOff, TheModeIsSetUnlessMinusOneAndAnswered) {
  EXPECT_EQ(handoff_mode(-1), 0);
  EXPECT_EQ(handoff_mode(1), 1);
  EXPECT_EQ(handoff_mode(-1), 1);
  EXPECT_EQ(handoff_mode(0), 0);
  EXPECT_EQ(handoff_mode(-1), 0);
}

TEST_F(HandOff, EachWindowOperationCallsItsForwarderOnceWithTheSwitchOffAndDoesNothingItself) {
  // Opened before the switch goes on: opening with it on would add a "create" of its own to the
  // list.
  open_window("W", 0);
  ASSERT_EQ(handoff_mode(1), 1);
  create_panel_window();
  size_panel_window(0);
  show_panel();
  activate_panel();
  popup_panel_menu();
  destroy_panel_window();
  EXPECT_EQ(forwarders_.calls,
            each_once_with_the_switch_off({"create", "size", "show", "activate", "popup", "destroy"}));
  // The forwarders saw the switch off, yet it is on again here, so each operation must restore it
  // after its call.
  EXPECT_EQ(handoff_mode(-1), 1);
  // show_panel did nothing itself: the window is not marked shown.
  EXPECT_EQ(window_options::DisplayState::get(runtime_context().window.options), 0);
  // With the switch off the close does its own work; with it on it would be forwarded as another
  // "destroy".
  handoff_mode(0);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(12, none), 0);  // close-window
}

TEST_F(HandOff, WithTheSwitchOffNothingIsForwarded) {
  open_window("W", 'y');
  show_panel();
  activate_panel();
  popup_panel_menu();
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(12, none), 0);  // close-window
  EXPECT_TRUE(forwarders_.calls.empty());
}

#ifdef _WIN32
// Joins the two 32-bit halves of the handle in the window's record: low 0x000A0B0C and high 1 give
// 0x1000A0B0C. Null means either no record of that name or a record whose handle is zero.
HWND window_of(const std::string& name) {
  const auto bytes = test::name8(name);
  const std::uint8_t* record = window_record_by_name(bytes.data());
  if (record == nullptr) return nullptr;
  const std::uint8_t* fixed = record + window_record::kFixedOffset;
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window_fixed::HandleLow::get(fixed)) |
                                (static_cast<std::uintptr_t>(window_fixed::HandleHigh::get(fixed)) << 32));
}

// Mixes dispatched operations with direct calls. Open, display-panel, activate-window and close
// give "create", "show", "activate" and "destroy"; the direct calls between them give the rest, in
// the order made.
TEST_F(HandOff, OpenWindowMakesNoWindowAndTheRequestsOfAWindowAreHandedOver) {
  ASSERT_EQ(handoff_mode(1), 1);
  open_window("W", 0);
  EXPECT_EQ(window_of("W"), nullptr);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(3, none), 0);  // display-panel
  std::vector<std::uint8_t> name = test::name_block("W");
  ASSERT_EQ(dispatch(15, name), 0);  // activate-window
  EXPECT_EQ(wait_for_terminating_event(), -10);
  // The null window does no harm because the recorder ignores its arguments; 42 can only be the
  // forwarder's answer.
  EXPECT_EQ(send_control_message(nullptr, WM_SETTEXT, 0, 0), 42);
  update_window(nullptr);
  // A copy taken before the call, to compare with the state after it: the cell must reach the
  // forwarder while this thread's caret state stays as it was.
  const CaretState caret = converse_wait_state().caret;
  EXPECT_EQ(place_caret(3, 7, 0, "ab", 2, 0, 'y'), 0);
  EXPECT_EQ(forwarders_.caret_cell, (std::pair<std::int16_t, std::int16_t>{3, 7}));
  EXPECT_EQ(converse_wait_state().caret, caret) << "the caret is the panel thread's";
  EXPECT_EQ(scroll_panel(4, 9), 0);
  EXPECT_EQ(forwarders_.scrolled_from, (std::pair<std::int16_t, std::int16_t>{4, 9}));
  EXPECT_EQ(relayout_panel(), 0);
  ASSERT_EQ(dispatch(12, none), 0);  // close-window
  EXPECT_EQ(forwarders_.calls,
            each_once_with_the_switch_off(
                {"create", "show", "activate", "wait", "send", "update", "caret", "scroll", "relayout", "destroy"}));
  EXPECT_EQ(handoff_mode(-1), 1);
  // Only the destruction of the window is handed over; its record is removed here even with the
  // switch on.
  EXPECT_EQ(window_record_count(), 0u);
}

// The counterpart on real windows: the same calls act on the window directly, so the text arrives,
// TRUE is the system's own answer to WM_SETTEXT, and closing destroys the window.
TEST_F(HandOff, WithTheSwitchOffARealWindowIsMadeAndNothingForwarded) {
  open_window("W", 0);
  HWND window = window_of("W");
  EXPECT_TRUE(IsWindow(window));
  update_window(window);
  EXPECT_EQ(send_control_message(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Sent")), TRUE);
  char text[16] = {};
  GetWindowTextA(window, text, sizeof text);
  EXPECT_STREQ(text, "Sent");
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(12, none), 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(forwarders_.calls.empty());
}
#endif

}  // namespace
}  // namespace wdx
