#include "runtime/window/field_focus.h"

#include "runtime/common/converse_block.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/tab_pages.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

bool wait_mode_keeps_focus() {
  switch (runtime_context().converse.names_area().get<converse_names::WaitMode>()) {
    case converse_wait_mode::kKeepFocus:
    case converse_wait_mode::kCheckFirst:
    case converse_wait_mode::kTimeOutRunningKeepFocus:
    case converse_wait_mode::kTimeOutEachWaitKeepFocus:
      return true;
    default:
      return false;
  }
}

// The field a step ends on has been reached: a move or a window switch still pending would be
// taken again by every wait of the field, which then never waits. A move that came with a
// switch belongs to the window switched to, which is entered without the focus moving. True
// when the focus is to stay.
bool forget_reached_move() {
  ConverseWaitState& cells = converse_wait_state();
  const bool switched = cells.panel_switch != 0;
  cells.panel_switch = 0;
  if (switched) return cells.next_field != 0;
  cells.next_field = 0;
  return false;
}

// The focus that was leaving a tab control has left it; a Tab that asked for the tab control
// gives it the focus instead of the window given.
void focus_unless_tabs_take_it(std::uint64_t window) {
  std::uint8_t& tab_focus = window_layer_state().tab_pages.focus;
  if (tab_focus == tab_focus::kLeaving) tab_focus = tab_focus::kNormal;
  if (wait_mode_keeps_focus() || focus_tab_control_first() != 0) return;
  set_keyboard_focus(window);
}

}  // namespace

void set_focus_to_panel() {
  if (forget_reached_move()) return;
  focus_unless_tabs_take_it(current_record_window());
}

void focus_field_control(std::uint64_t control) {
  if (forget_reached_move()) return;
  focus_unless_tabs_take_it(control);
}

}  // namespace wdx
