// Closing and activating panel windows, and the events that may switch the conversation to
// another window: only a window that enter_event_window accepts takes it over.
#include <windows.h>

#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/custom_controls.h"
#include "runtime/window/drawing_services.h"
#include "runtime/window/end_session_rule.h"
#include "runtime/window/panel_thread_handoff.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/window_event_hooks.h"
#include "runtime/window/window_message_handlers.h"

namespace wdx {

namespace {

constexpr int kEndClosesOwners = 4;
constexpr WPARAM kHandedOverEvent = 5;

bool current_is_owned() {
  const CurrentWindow& window = runtime_context().window;
  return window.fixed != nullptr && window_fixed::Owner::get(window.fixed) != 0;
}

// A child's parent, else a top-level window's owner (GetParent gives the owner only of popups).
HWND parent_or_owner(HWND window) {
  if ((GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) != 0) return GetAncestor(window, GA_PARENT);
  return GetWindow(window, GW_OWNER);
}

// The window is the current window, or one of its parents or owners.
bool holds_current_window(HWND window) {
  for (HWND at = window_of(current_record_window()); at != nullptr; at = parent_or_owner(at)) {
    if (at == window) return true;
  }
  return false;
}

}  // namespace

void on_window_close(HWND window) {
  ConverseWaitState& cells = converse_wait_state();
  if (window_value(window) == current_record_window()) {
    cells.key = converse_key::kClose;
    return;
  }
  if (enter_event_window(window_value(window)) != 0) {
    cells.panel_switch = current_window_id();
    cells.key = converse_key::kClose;
    pop_runtime_context();
    return;
  }
  if ((end_session_rule().end_mode_check(0) & kEndClosesOwners) != 0 && holds_current_window(window)) {
    cells.key = converse_key::kOwnerClose;
  }
}

void on_window_activate(WPARAM wparam, HWND window) {
  if (LOWORD(wparam) == WA_INACTIVE || window_value(window) == current_record_window()) return;
  ConverseWaitState& cells = converse_wait_state();
  const HWND current = window_of(current_record_window());
  if (enter_event_window(window_value(window)) == 0) return;
  if (current != nullptr && IsChild(window, current)) {
    cells.last_event_window = 0;
  } else if (cells.panel_switch == 0) {
    cells.panel_switch = current_window_id();
  }
  pop_runtime_context();
}

int on_mouse_activate(HWND window, LPARAM lparam) {
  if (window_value(window) == current_record_window()) return current_is_owned() ? 1 : 0;
  if (enter_event_window(window_value(window)) == 0) {
    beep();
    return -1;
  }
  int answer = 0;
  if (current_is_owned()) answer = 1;
  if (LOWORD(lparam) == HTCAPTION) converse_wait_state().panel_switch = current_window_id();
  pop_runtime_context();
  return answer;
}

// The library is asked first with the event's value as the key and its low word as the query
// word; a control that answers the query has taken the event itself. Event 5 also completes a
// handed-over call, which the runtime library never has.
void on_custom_event(HWND window, WPARAM which, LPARAM lparam) {
  ConverseWaitState& cells = converse_wait_state();
  const bool other = window_value(window) != current_record_window();
  if (other) {
    if (enter_event_window(window_value(window)) == 0) return;
    cells.panel_switch = current_window_id();
  }
  std::uint16_t key = HIWORD(lparam);
  std::uint8_t name[kQueryNameSize];
  if (custom_control_query(&key, LOWORD(lparam), name) == 0) {
    cells.key = converse_key::kCustomEvent;
    cells.event_field = static_cast<std::int32_t>(lparam);
    cells.event_value = HIWORD(lparam);
  }
  if (which == kHandedOverEvent) complete_pending_call();
  if (other) pop_runtime_context();
}

}  // namespace wdx
