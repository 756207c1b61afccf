// The window of an event made current: a plain window, and a generated frame that hands the
// conversation to its child window while a child conversation runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/model/converse_state.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/event_window.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::dispatch;

// Checks which window becomes current for the handle of the last event. The fixture registers
// three windows, writes one handle into the frame's record and the same handle into the wait
// state, so select_event_window has to go from the handle to the record. From there it goes on to
// the child only when the child mode and the generated mark are both set. The outcome is read from
// the shared converse state and the current window.
constexpr std::uint64_t kFrameHandle = 0x1234'0000'5678;

class EventWindow : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    // The order matters: CHILD has to get id 2, because the frame's name ends in 0002 and the
    // frame is expected to lead to that window.
    for (const char* name : {"MAIN", "CHILD", "$par0002"}) {
      test::WindowSpec spec;
      spec.name = name;
      std::vector<std::uint8_t> block = test::window_block(spec);
      ASSERT_EQ(dispatch(0, block), 0) << name;
    }
    ASSERT_EQ(window_record_id(window_record_by_name(reinterpret_cast<const std::uint8_t*>("CHILD   "))), 2);
    frame_ = window_record_by_name(reinterpret_cast<const std::uint8_t*>("$par0002"));
    ASSERT_NE(frame_, nullptr);
    std::uint8_t* fixed = frame_ + window_record::kFixedOffset;
    // The record keeps the handle as two 32-bit halves, here 0x5678 low and 0x1234 high.
    window_fixed::HandleLow::put(fixed, static_cast<std::uint32_t>(kFrameHandle));
    window_fixed::HandleHigh::put(fixed, static_cast<std::uint32_t>(kFrameHandle >> 32));
    select_window_by_id(1);
    converse_wait_state().last_event_window = kFrameHandle;
  }
  void TearDown() override {
    converse_wait_state() = ConverseWaitState{};
    test::FreshRuntime::TearDown();
  }
  void mark_generated(bool on) {
    std::uint8_t* options = frame_ + window_record::kOptionsOffset;
    // The whole flag word is replaced, so a case without the mark leaves no other flag set.
    window_options::Flags32::put(options, on ? 0x04 : 0);
  }
  std::uint8_t* frame_ = nullptr;
};

TEST_F(EventWindow, AFrameHandsAChildConversationToItsChild) {
  struct Case {
    const char* what;
    std::uint8_t child_mode;
    bool generated;
    const char* selected;
    std::int16_t pending;
  };
  // The second and third rows each take one condition away from the first, and either loss keeps
  // the frame itself selected with no switch pending.
  const Case cases[] = {
      {"child mode, generated frame", 'y', true, "CHILD", 3},
      {"no child mode", 0, true, "$par0002", 0},
      {"a window only named like a frame", 'y', false, "$par0002", 0},
  };
  for (const Case& c : cases) {
    // Window and pending switch start afresh for each case, since the first one leaves CHILD
    // current and 3 pending.
    select_window_by_id(1);
    converse_state().child_converse = c.child_mode;
    converse_state().pending_switch = 0;
    mark_generated(c.generated);
    EXPECT_EQ(select_event_window(), c.child_mode) << c.what;
    EXPECT_EQ(test::current_window_name(), c.selected) << c.what;
    EXPECT_EQ(converse_state().pending_switch, c.pending) << c.what;
  }
}

TEST_F(EventWindow, AnEventOfNoKnownWindowSelectsNothingNew) {
  // No record holds this handle, so MAIN from SetUp stays current, while the child mode is still
  // returned.
  converse_wait_state().last_event_window = 0x99;
  converse_state().child_converse = 'y';
  EXPECT_EQ(select_event_window(), 'y');
  EXPECT_EQ(test::current_window_name(), "MAIN");
  EXPECT_EQ(converse_state().pending_switch, 0);
}

}  // namespace
}  // namespace wdx
