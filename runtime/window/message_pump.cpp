// Settled here where the text leaves it open: the focus is restored only in a round that found a
// last event window; a WM_QUIT taken inside a wait ends the wait and is posted again for the
// application's own loop; a wait with no panel window (nothing could end it) answers -1 at once,
// and check mode without one sets the time-out itself instead of posting to no window.
#include "runtime/window/message_pump.h"

#include <windows.h>

#include "runtime/config/option_cache.h"
#include "runtime/config/options.h"
#include "runtime/config/trace.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/find_dialog.h"
#include "runtime/window/key_buffer.h"
#include "runtime/window/key_hook.h"
#include "runtime/window/panel_thread_handoff.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/wait_mode.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_event_hooks.h"

namespace wdx {

namespace {

constexpr UINT_PTR kTimeOutTimer = 1;
constexpr int kDefaultCheckRounds = 1000;
// The wParam codes of the pump's own WM_USER messages: the first two are posted to the panel
// window, the third is sent to the current control.
constexpr WPARAM kCaretAgain = 0, kTimeOutEvent = 1, kOfferKey = 2;
constexpr LRESULT kControlConsumed = 2;
constexpr std::uint8_t kCustomControlNumber = 5;

HWND as_window(std::uint64_t value) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value)); }
std::uint64_t as_value(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

// The range takes in WM_CHAR and WM_DEADCHAR as well as the key-down and key-up messages, but ends
// before WM_SYSCHAR.
bool is_keyboard_message(UINT message) { return message >= WM_KEYFIRST && message <= WM_SYSKEYUP; }

KeyOptions key_options() {
  KeyOptions options;
  if (const char* edt = get_option("?EDT")) options.edt = option_number(edt);
  if (const char* enk = get_option("?ENK")) options.enk = enk[0];
  return options;
}

// Answers false when the message was consumed.
bool apply_key_filter(MSG& message, const ControlSnapshot& snapshot) {
  HWND panel = as_window(snapshot.panel_window);
  if (panel == nullptr || !is_keyboard_message(message.message)) return true;
  KeyMessage key;
  key.message = message.message;
  key.code = static_cast<unsigned>(message.wParam);
  // Bits 16 to 23 of lParam hold the scan code: 0x001E0001 gives 0x1E.
  key.scan = static_cast<unsigned>((message.lParam >> 16) & 0xFF);
  // A pressed key sets the top bit, which makes the result negative. GetKeyState gives the state
  // as of the message being handled, not that of the keyboard at this moment.
  key.shift = GetKeyState(VK_SHIFT) < 0;
  key.ctrl = GetKeyState(VK_CONTROL) < 0;
  key.from_panel_child = IsChild(panel, message.hwnd) != FALSE;
  key.tab_control_focus = window_layer_state().tab_pages.focus == tab_focus::kOnTabs;
  key.control_takes_key =
      (map_key_to_control(translate_key(message.message, message.wParam, message.lParam)) & 0xFFFF) != 0;
  const KeyFilterDecision decision = filter_key(key, snapshot, key_options());
  // The control is offered the message number (lparam); its answer 2 takes the key.
  if (decision.offer_to_control && snapshot.control != 0 &&
      SendMessageA(as_window(snapshot.control), WM_USER, kOfferKey, static_cast<LPARAM>(message.message)) ==
          kControlConsumed) {
    // The caller then neither translates nor dispatches the message, and the backspace and
    // help-key notes below are skipped too.
    return false;
  }
  if (decision.set_backspace) converse_wait_state().backspace = true;
  if (decision.track_help) track_help_key(message.message, key.code);
  // Only the target changes. It has to change before TranslateMessage and DispatchMessageA run, so
  // that both work with the panel window.
  if (decision.redirect) message.hwnd = panel;
  return true;
}

void show_left_window(const ControlSnapshot* snapshot) {
  ConverseWaitState& cells = converse_wait_state();
  if (cells.window_to_show == 0) return;
  HWND window = as_window(cells.window_to_show);
  // Cleared before the drain, because draining pumps messages and each pump enters this function
  // again; the nested call must find nothing to show.
  cells.window_to_show = 0;
  drain_window_messages();
  Sleep(0);
  // SW_SHOWNA shows the window without activating it; the panel window is then made active where a
  // snapshot names one.
  ShowWindow(window, SW_SHOWNA);
  if (snapshot != nullptr && snapshot->panel_window != 0) SetActiveWindow(as_window(snapshot->panel_window));
}

void start_timeout_timer(const WaitMode& mode, const ConverseArea& names, HWND panel) {
  ConverseWaitState& cells = converse_wait_state();
  const std::uint8_t seconds = names.get<converse_names::TimeOutSeconds>();
  const std::uint32_t period = wait_timer_period(mode, seconds, option_tmo());
  // A running timer with an unchanged period is left alone, so its time keeps counting across
  // waits: 60000 ms asked for again does not start afresh, while 0 or 30000 kills it.
  if (cells.timeout_window != 0 && (period == 0 || period != cells.timeout_period_ms)) {
    KillTimer(as_window(cells.timeout_window), kTimeOutTimer);
    cells.timeout_window = 0;
  }
  cells.timeout_period_ms = period;
  if (period != 0 && cells.timeout_window == 0 && panel != nullptr &&
      SetTimer(panel, kTimeOutTimer, period, nullptr) != 0) {
    // Recorded only when SetTimer succeeded. This is the window the timer is killed through later,
    // even if another panel is current by then.
    cells.timeout_window = as_value(panel);
  }
}

void kill_timeout_timer() {
  ConverseWaitState& cells = converse_wait_state();
  if (cells.timeout_window == 0) return;
  KillTimer(as_window(cells.timeout_window), kTimeOutTimer);
  cells.timeout_window = 0;
}

void restore_focus(const ControlSnapshot& snapshot) {
  // A picture takes the focus only as custom control number 5 or with entry style 'w'. For other
  // pictures, or without a control, the panel window gets it.
  const bool picture = snapshot.kind == field_kind::kPicture;
  const bool focusable =
      snapshot.control != 0 && (!picture || snapshot.kind_number == kCustomControlNumber || snapshot.entry_style == 'w');
  SetFocus(as_window(focusable ? snapshot.control : snapshot.panel_window));
}

// The round's work for a remembered last event window.
void return_from_event_window(const WaitMode& mode, const ControlSnapshot& snapshot) {
  ConverseWaitState& cells = converse_wait_state();
  if (cells.last_event_window == 0) return;
  if (cells.last_event_window != snapshot.panel_window) {
    // The panel switch set meanwhile keeps the activation from forgetting the field or draining.
    const std::int16_t switch_before = cells.panel_switch;
    cells.panel_switch = current_window_id();
    activate_current_panel();
    // Put back before the loop tests for an event again, since a panel switch ends the wait.
    cells.panel_switch = switch_before;
  }
  if (mode.restore_focus) restore_focus(snapshot);
  cells.last_event_window = 0;
}

std::uint8_t result_protection(const ControlSnapshot& snapshot) {
  // The field place is read after the wait, when the current field may have changed; without a
  // field, the protection taken before the wait stands in.
  if (current_field_place().own.at != 0) return static_cast<std::uint8_t>(get_field_protection(-1));
  return snapshot.type_byte;
}

}  // namespace

int check_mode_rounds() {
  const char* value = get_option("?CHK");
  return value != nullptr ? option_number(value) : kDefaultCheckRounds;
}

void track_help_key(unsigned message, unsigned code) {
  if (code == VK_F1) converse_wait_state().help_key = message == WM_KEYDOWN;
}

ControlSnapshot take_control_snapshot() {
  ControlSnapshot snapshot;
  // Set ahead of the early return, so that a snapshot without a field still names the panel that
  // keys are redirected to and time-outs are posted to.
  snapshot.panel_window = current_record_window();
  const RuntimeContext& context = runtime_context();
  const FieldPlace field = current_field_place();
  // The flag is read only if the options area is long enough to hold it; a shorter area counts as
  // not set.
  const bool no_field_flag = context.window.options != nullptr &&
                             context.window.options_length > window_options::NoField::offset &&
                             window_options::NoField::get(context.window.options) != 0;
  if (context.panel.block == nullptr || field.own.at == 0 || no_field_flag) return snapshot;
  namespace fa = field_attributes;
  const SectionPlace& attributes = field.definition.s2;
  snapshot.kind = get<fa::ControlKind>(attributes);
  snapshot.type_byte = get<fa::Protection>(attributes);
  snapshot.entry_style = get<fa::Usage>(attributes);
  snapshot.kind_number = get<fa::DataType>(attributes);
  snapshot.flags = get<fa::Flags51>(attributes);
  // The handle is stored in two halves, the low one in the field's own record and the high one in
  // its attributes: high 1 and low 0x20 give 0x100000020.
  snapshot.control = static_cast<std::uint64_t>(get<field_base::HandleLow>(field.own.s1)) |
                     (static_cast<std::uint64_t>(get<fa::HandleHigh>(attributes)) << 32);
  return snapshot;
}

int peek_message() {
  MSG message;
  // PM_NOREMOVE leaves the message queued for GetMessageA. The call still delivers messages sent
  // from other threads, so window procedures can run even when it answers 0.
  return PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) ? 1 : 0;
}

int pump_one_message(const ControlSnapshot* snapshot) {
  show_left_window(snapshot);
  MSG message;
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; both end the pumping.
  if (GetMessageA(&message, nullptr, 0, 0) <= 0) return 0;
  // The find dialog sees the message before the key filter, so keys meant for it are not
  // redirected to the panel. A message consumed here or by the filter still counts as pumped and
  // answers 1.
  if (find_dialog_message(&message) != 0) return 1;
  if (snapshot != nullptr && !apply_key_filter(message, *snapshot)) return 1;
  TranslateMessage(&message);
  DispatchMessageA(&message);
  return 1;
}

void drain_window_messages() {
  while (peek_message() != 0) {
    if (pump_one_message(nullptr) == 0) break;
  }
}

// Prepares caret, mode, timer and key hook, pumps until the shared wait cells hold an event, then
// takes the result and undoes the preparation. Window procedures run by the dispatch fill those
// cells, so the loop tests them again after each round.
std::int16_t pump_until_event() {
  ConverseWaitState& cells = converse_wait_state();
  HWND panel = as_window(current_record_window());
  // The caret is visible only during a wait: placed becomes shown here and goes back at the end.
  // ShowCaret and HideCaret calls add up, so each must keep its counterpart.
  if (cells.caret.phase == CaretPhase::placed) {
    ShowCaret(panel);
    cells.caret.phase = CaretPhase::shown;
  }
  const ConverseArea names = runtime_context().converse.names_area();
  const WaitMode mode = decide_wait_mode(names.get<converse_names::WaitMode>());
  // The letter left behind is what the next wait decides on, and it is read once more below to
  // settle the timer's fate.
  names.put<converse_names::WaitMode>(mode.letter_left);
  if (!mode.check_mode) start_timeout_timer(mode, names, panel);
  key_hook_before_wait();
  // Taken before the first round too, so that a key already buffered ends the wait instead of
  // leaving it blocked in GetMessageA.
  take_buffered_key();
  if (panel == nullptr && cells.timeout_window == 0 && !wait_has_event(cells)) cells.key = converse_key::kTimeOut;

  // Taken once: every round filters keys and restores the focus by the field that was current when
  // the wait began.
  const ControlSnapshot snapshot = take_control_snapshot();
  const int rounds = mode.check_mode ? check_mode_rounds() : 0;
  int idle = 0;
  bool quit = false;
  while (!wait_has_event(cells) && !quit) {
    return_from_event_window(mode, snapshot);
    if (cells.caret.phase == CaretPhase::kept && peek_message() == 0) {
      PostMessageA(panel, WM_USER, kCaretAgain, 0);
    }
    // Outside check mode each round blocks until a message comes, so no idle rounds are counted
    // and the timer provides the time-out.
    if (!mode.check_mode) {
      quit = pump_one_message(&snapshot) == 0;
      take_buffered_key();
      continue;
    }
    // Check mode does not block on an empty queue but counts the empty rounds in a row. A message
    // or a held mouse capture starts the count again, so a drag does not time out.
    if (peek_message() != 0) {
      idle = 0;
      quit = pump_one_message(&snapshot) == 0;
    } else if (GetCapture() != nullptr) {
      idle = 0;
    } else if (idle <= rounds) {
      // With 1000 rounds, idle climbs to 1001 and the next empty round raises the time-out.
      ++idle;
    } else if (snapshot.panel_window != 0) {
      // The time-out goes through the panel's window procedure like other events; the count
      // restarts while the posted message is on its way.
      PostMessageA(as_window(snapshot.panel_window), WM_USER, kTimeOutEvent, 1);
      idle = 0;
    } else {
      cells.key = converse_key::kTimeOut;
      cells.event_value = 1;
    }
    take_buffered_key();
  }
  key_hook_after_wait();
  const std::int16_t result = take_wait_result(cells);
  // Read again because window procedures may have changed the letter during the wait. While it
  // says that the time-out is running, the timer is kept for the next wait.
  if (names.get<converse_names::WaitMode>() != converse_wait_mode::kTimeOutRunning) kill_timeout_timer();
  trace_key(traced_key(result, result_protection(snapshot)));
  if (cells.caret.phase == CaretPhase::shown) {
    HideCaret(panel);
    cells.caret.phase = CaretPhase::placed;
  }
  if (quit) PostQuitMessage(0);
  return result;
}

std::int16_t wait_for_terminating_event() {
  int key = 0;
  // The lambda fills key by reference, so it must have run by the time the hand-off answers true;
  // on false this thread pumps for itself.
  if (hand_off_to_panel_thread([&key](PanelThreadForwarders& to) { key = to.wait_for_event_on_panel_thread(); })) {
    return static_cast<std::int16_t>(key);
  }
  return pump_until_event();
}

std::intptr_t send_control_message(void* window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  std::intptr_t result = 0;
  if (hand_off_to_panel_thread([&](PanelThreadForwarders& to) {
        result = to.send_message_on_panel_thread(window, message, wparam, lparam);
      })) {
    return result;
  }
  return SendMessageA(static_cast<HWND>(window), message, wparam, lparam);
}

void update_window(void* window) {
  if (hand_off_to_panel_thread([window](PanelThreadForwarders& to) { to.update_window_on_panel_thread(window); })) return;
  UpdateWindow(static_cast<HWND>(window));
}

}  // namespace wdx
