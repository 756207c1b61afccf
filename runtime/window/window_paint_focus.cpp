// Painting, destruction and the keyboard focus of a panel window.
#include <windows.h>

#include "runtime/model/field_display.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_text_state.h"
#include "runtime/window/focus_frame.h"
#include "runtime/window/foreign_controls.h"
#include "runtime/window/mouse_capture_messages.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/field_drag.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/window_message_handlers.h"

namespace wdx {

namespace {

constexpr std::uint8_t kDisplayCleared = 1, kDisplayShown = 2;
constexpr std::uint8_t kRedisplay = 1, kRedisplayDone = 2;
// KillTimer finds a timer by window and id, so these must equal the ids the timers were started
// with.
constexpr UINT_PTR kTimeOutTimer = 1, kStatusTimer = 2;

// A shown window draws its panels again into the paint's device context, which clips them to
// what was uncovered.
void redisplay_painted(const PAINTSTRUCT& paint) {
  std::uint8_t* options = runtime_context().window.options;
  if (options == nullptr || IsRectEmpty(&paint.rcPaint)) return;
  if (window_options::DisplayState::get(options) == kDisplayShown) {
    // A mark of kRedisplayDone is left as it is; any other value becomes a request to redisplay.
    if (window_options::Redisplay::get(options) != kRedisplayDone) window_options::Redisplay::put(options, kRedisplay);
    const SharedDcSwap held = hold_shared_dc(paint.hdc);
    activate_window(current_window_id());
    restore_shared_dc(held);
  } else {
    window_options::DisplayState::put(options, kDisplayCleared);
  }
}

}  // namespace

void on_panel_paint(HWND window) {
  const bool pushed = push_runtime_context(window_value(window)) == 0;
  // Validated on every path, or WM_PAINT comes back for ever and draining never ends.
  PAINTSTRUCT paint;
  leave_foreign_control_alone(window);
  BeginPaint(window, &paint);
  // The earlier value is put back at the end, so a paint nested in another does not clear the
  // outer one's mark.
  const bool was_painting = field_text_state().in_panel_paint;
  set_in_panel_paint(true);
  if (pushed) {
    const int area[4] = {paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom};
    set_repaint_area(area);
    redisplay_painted(paint);
    // The area is withdrawn before its array goes out of scope.
    set_repaint_area(nullptr);
    pop_runtime_context();
  }
  // Tested after the pop, so the painted window is compared with the one that was current before
  // this message.
  if (current_record_window() == window_value(window) && current_field_place().own.at != 0) show_field_state();
  redraw_focus_rect_in_paint(window, paint.hdc);
  draw_drag_frame(paint.hdc, window_value(window), false);
  set_in_panel_paint(was_painting);
  // The device context is gone after EndPaint, so the focus rectangle and drag frame are drawn
  // into it before.
  EndPaint(window, &paint);
  focus_frame_notice(window, 2);
  reshow_after_paint(window);
}

// Pushes the window's context only when it is not already current, and pops only what it pushed.
// The timer and event cells are cleared even when no record is found: Windows may reuse a handle,
// and a stale cell would then match a different window.
void on_window_destroyed(HWND window) {
  const bool current = current_record_window() == window_value(window);
  const bool pushed = !current && push_runtime_context(window_value(window)) == 0;
  if (current || pushed) {
    const std::int16_t id = current_window_id();
    // A window being closed under closing_id keeps its record here; removal is left to that close.
    if (id != 0 && id != window_pool_state().closing_id) remove_window_record(id);
    refresh_current_hwnd();
  }
  if (pushed) pop_runtime_context();
  ConverseWaitState& cells = converse_wait_state();
  if (cells.timeout_window == window_value(window)) {
    KillTimer(window, kTimeOutTimer);
    cells.timeout_window = 0;
  }
  if (cells.status_timer_window == window_value(window)) {
    KillTimer(window, kStatusTimer);
    cells.status_timer_window = 0;
  }
  if (cells.last_event_window == window_value(window)) cells.last_event_window = 0;
}

// Windows has one caret per message queue, so it is made on gaining the focus and destroyed on
// losing it. It is placed and shown only when the remembered position belongs to this window and
// is not negative; otherwise the phase stays at create.
void on_focus_set(HWND window) {
  renew_capture_on_focus(window);
  CaretState& caret = converse_wait_state().caret;
  if (CreateCaret(window, nullptr, caret.width, caret.height)) {
    caret.phase = CaretPhase::create;
    if (caret.window == window_value(window) && caret.x >= 0 && caret.y >= 0) {
      SetCaretPos(caret.x, caret.y);
      ShowCaret(window);
      caret.phase = CaretPhase::shown;
    }
  }
  focus_frame_notice(window, 1);
}

void on_focus_lost(HWND window, HWND next) {
  ConverseWaitState& cells = converse_wait_state();
  DestroyCaret();
  cells.caret.phase = CaretPhase::none;
  focus_frame_notice(window, 0);
  // Windows passes null when no window of this thread takes the focus. The next field is recorded
  // only during a panel switch, and only for the window of the last event.
  if (cells.panel_switch == 0 || cells.last_event_window != window_value(window) || next == nullptr) return;
  const std::int16_t field = field_of_control(static_cast<unsigned>(GetDlgCtrlID(next)), window_value(next));
  // 0 means the control is no field of the panel, and the field chosen earlier stays.
  if (field != 0) cells.next_field = field;
}

}  // namespace wdx
