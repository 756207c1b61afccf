// What a converse step's focus leaves pending: a window switch is taken once, never by every
// wait after it.
#include <gtest/gtest.h>

#include "runtime/model/runtime_context.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_focus.h"

namespace wdx {
namespace {

struct PendingCase {
  std::int16_t panel_switch, next_field;
  std::int16_t next_field_after;
};

TEST(FocusOfAStep, ForgetsASwitchAndKeepsOnlyTheMoveThatCameWithIt) {
  const PendingCase cases[] = {{0, 0, 0}, {0, 4, 0}, {7, 0, 0}, {7, 4, 4}, {7, -2, -2}};
  for (void (*focus)() : {+[] { set_focus_to_panel(); }, +[] { focus_field_control(0); }}) {
    for (const PendingCase& c : cases) {
      runtime_context() = RuntimeContext{};
      ConverseWaitState& cells = converse_wait_state();
      cells = ConverseWaitState{};
      cells.panel_switch = c.panel_switch;
      cells.next_field = c.next_field;
      focus();
      EXPECT_EQ(cells.panel_switch, 0) << c.panel_switch << " " << c.next_field;
      EXPECT_EQ(cells.next_field, c.next_field_after) << c.panel_switch << " " << c.next_field;
    }
  }
  converse_wait_state() = ConverseWaitState{};
}

}  // namespace
}  // namespace wdx
