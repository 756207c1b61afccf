// The conversation on a real panel window, driven as a user drives it: key presses posted to
// the window before the conversation starts are taken by its wait one after the other.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/converse/converse_action.h"
#include "tests/runtime/converse/loop_panel.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

namespace cd = converse_data;
namespace cn = converse_names;
using test::loop_field;

// Runs the conversation against the panel's real window. The keys must be posted before converse
// is called, because it does not return until one of them ends it.
class ConverseLoopWindow : public test::LoopPanel {
 protected:
  void open_fields(std::uint8_t wrap = 0, std::uint8_t movement = 0) {
    test::LoopPanelSpec spec;
    spec.cursor_wrap = wrap;
    spec.cursor_movement = movement;
    // The tab stops are fields 1, 2, 4 and 5. Two fields share row 8, so that moves by position
    // have a choice there.
    spec.fields = {loop_field(1, 2, 5), loop_field(2, 4, 5), loop_field(3, 6, 5, 100, 'y'), loop_field(4, 8, 5),
                   loop_field(5, 8, 30)};
    open(spec, 0);
    window_ = test::window_of("LOOP");
    ASSERT_NE(window_, nullptr);
    // Shows the window without activating it and paints it at once, so the first paint is not left
    // for the conversation's wait.
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
  }
  // Key presses as the keyboard sends them, with the Shift key held or not.
  void press(const std::vector<UINT>& keys, bool shift = false) {
    BYTE state[256] = {};
    // Posted messages do not change the thread's key state, so Shift has to be set in it directly;
    // the high bit means held. It stays so after press returns, since the keys are handled only
    // later, in converse.
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    for (const UINT key : keys) {
      // The low word of the message's long parameter is the repeat count, here 1, and the scan
      // code goes in from bit 16.
      const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16;
      PostMessageA(window_, WM_KEYDOWN, key, 1 | scan);
      // Tab reaches the panel as the character the key-down becomes.
      if (key == VK_TAB) PostMessageA(window_, WM_CHAR, '\t', 1 | scan);
      // Bits 30 and 31 say that the key was down before and is now being released.
      PostMessageA(window_, WM_KEYUP, key, 1 | scan | (LPARAM{3} << 30));
    }
  }
  void release_shift() {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
  }
  void TearDown() override {
    // The key state belongs to the thread and outlives the test, so a Shift left held would turn
    // the next test's Tab into Shift-Tab.
    release_shift();
    test::LoopPanel::TearDown();
  }
  HWND window_ = nullptr;
};

TEST_F(ConverseLoopWindow, TabTwiceSkipsTheDisplayOnlyFieldAndEscapeEnds) {
  open_fields();
  press({VK_TAB, VK_TAB, VK_ESCAPE});
  const std::int16_t action = converse();
  EXPECT_NE(action & converse_action::kEnds, 0) << std::hex << action;
  EXPECT_EQ(w<cd::EndingKey>(), test::kEscape);
  EXPECT_EQ(w<cd::StartField>(), 4);
  EXPECT_EQ(w<cd::EndField>(), 4);
  EXPECT_EQ(w<cd::EndFieldNumber>(), 4);
  EXPECT_EQ(w<cd::CursorRow>(), 8);
  EXPECT_EQ(w<cd::CursorColumn>(), 5);
  EXPECT_EQ(name_at(cn::StartFieldName::offset), "FIELD4");
  EXPECT_EQ(name_at(cn::EndFieldName::offset), "FIELD4");
}

TEST_F(ConverseLoopWindow, ShiftTabGoesBackOneTabStop) {
  open_fields();
  set<cd::StartField>(4);
  press({VK_TAB, VK_ESCAPE}, true);
  converse();
  EXPECT_EQ(w<cd::StartField>(), 2);
  EXPECT_EQ(name_at(cn::StartFieldName::offset), "FIELD2");
}

TEST_F(ConverseLoopWindow, TabFromTheLastFieldWithReportedWrapEndsWithTheTabKey) {
  open_fields('r');
  // Tab position 4 is field 5, because field 3 has no position. No Escape is posted: the Tab
  // itself must end the conversation.
  set<cd::StartTabPosition>(4);
  press({VK_TAB});
  const std::int16_t action = converse();
  EXPECT_NE(action & converse_action::kReturnOnFieldExit, 0) << std::hex << action;
  EXPECT_EQ(w<cd::EndingKey>(), -4);
  EXPECT_EQ(w<cd::EndingValue>(), test::kTab);
  EXPECT_EQ(w<cd::EndField>(), 5);
  EXPECT_EQ(w<cd::StartField>(), 1);
  EXPECT_EQ(w<cd::StartTabPosition>(), 1);
}

TEST_F(ConverseLoopWindow, ArrowsMoveToTheNearestFieldAboveAndBelow) {
  open_fields(0, 'v');
  // The later conversations need no start name, as each begins at the start field the one before
  // it left: 2, then 4.
  set_name(cn::StartFieldName::offset, "FIELD5");
  press({VK_UP, VK_ESCAPE});
  converse();
  EXPECT_EQ(w<cd::StartField>(), 2) << "up from (8,30): the rightmost field at or left of column 30 on row 4";
  press({VK_DOWN, VK_ESCAPE});
  converse();
  EXPECT_EQ(w<cd::StartField>(), 4) << "down from (4,5) passes the display-only row to row 8";
  press({VK_DOWN, VK_ESCAPE});
  converse();
  EXPECT_EQ(w<cd::StartField>(), 1) << "down from the last row wraps to the top";
}

}  // namespace
}  // namespace wdx
