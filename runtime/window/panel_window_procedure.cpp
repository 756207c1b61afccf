// The panel window procedure: a table of message -> handler. Around every message the runtime
// context is saved and restored as one value; when the message moved the window record or the
// panel block it was pointing at (a window destroyed, a record grown), the context is found
// again by its names instead. No C++ exception leaves the procedure.
#include "runtime/window/panel_window_procedure.h"

#include <array>

#include "runtime/config/option_cache.h"
#include "runtime/config/options.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/end_session_rule.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/key_buffer.h"
#include "runtime/window/keyboard_tables.h"
#include "runtime/window/mouse_capture_messages.h"
#include "runtime/window/mouse_cursor.h"
#include "runtime/window/panel_thread_handoff.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/window_event_hooks.h"
#include "runtime/window/window_later_messages.h"
#include "runtime/window/window_message_handlers.h"

namespace wdx {

namespace {

constexpr UINT_PTR kTimeOutTimer = 1;
constexpr UINT kCustomControlMessage = 864;
constexpr std::int16_t kF1 = 315, kShiftF1 = 340, kCtrlF1 = 350;
constexpr std::int16_t kFirstAltKey = 272, kLastAltKey = 306;
constexpr std::int16_t kIbmSystemKeysOnDown = 4;
constexpr std::uint8_t kKeepRestore = 0x01;  // system-menu trimming: SC_RESTORE is swallowed
constexpr int kWindowsAsks = 1;
constexpr int kEndRefused = 1;
constexpr int kEndWaitingCall = 3;

struct Message {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

// A handler's answer: the value, or the default procedure's.
struct Answer {
  bool by_default = false;
  LRESULT value = 0;
};
constexpr Answer answer(LRESULT value) { return {false, value}; }
constexpr Answer kDefault{true, 0};

using Handler = Answer (*)(const Message&);

// A message of a later part: its handler's answer, else the one given here.
template <LaterHandler later, LRESULT unhandled>
Answer later_or(const Message& m) {
  LRESULT value = 0;
  if (later(m.window, m.message, m.wparam, m.lparam, value)) return answer(value);
  return answer(unhandled);
}
template <LaterHandler later>
Answer later_or_default(const Message& m) {
  LRESULT value = 0;
  if (later(m.window, m.message, m.wparam, m.lparam, value)) return answer(value);
  return kDefault;
}

Answer answer_zero(const Message&) { return answer(0); }
Answer answer_one(const Message&) { return answer(1); }
Answer by_default(const Message&) { return kDefault; }

Answer destroy(const Message& m) {
  on_window_destroyed(m.window);
  return answer(0);
}

Answer activate(const Message& m) {
  on_window_activate(m.wparam, m.window);
  return kDefault;
}

Answer focus_set(const Message& m) {
  note_radio_focus(window_value(m.window));
  on_focus_set(m.window);
  return answer(0);
}

Answer focus_lost(const Message& m) {
  on_focus_lost(m.window, reinterpret_cast<HWND>(m.wparam));
  return answer(0);
}

Answer paint(const Message& m) {
  destroy_caret_for_capture_paint(m.window);
  on_panel_paint(m.window);
  return answer(0);
}

// Never the default: it would destroy the window behind the conversation's back.
Answer close(const Message& m) {
  on_window_close(m.window);
  return answer(0);
}

// The panel thread's build always lets the session end, first ending the call that waits on
// it when "?END" asks; the others may refuse, having told the user.
Answer query_end_session(const Message&) {
  EndSessionRule& rule = end_session_rule();
  if (is_threaded_build() != 0) {
    if (rule.check_end_mode(kWindowsAsks) == kEndWaitingCall) rule.end_waiting_panel_thread();
    return answer(TRUE);
  }
  return answer(rule.end_mode_check(kWindowsAsks) == kEndRefused ? FALSE : TRUE);
}

Answer end_session(const Message&) { return answer(0); }

Answer mouse_activate(const Message& m) {
  switch (on_mouse_activate(m.window, m.lparam)) {
    case 1: return answer(MA_ACTIVATE);
    case -1: return answer(MA_NOACTIVATEANDEAT);
    default: return kDefault;
  }
}

void set_translated_key(std::int16_t key) {
  if (key != 0) converse_wait_state().key = key;
}

Answer key_down(const Message& m) {
  const std::int16_t key = translate_key(m.message, m.wparam, m.lparam);
  set_translated_key(key);
  if (key == kF1 || key == kShiftF1 || key == kCtrlF1) converse_wait_state().help_key = true;
  buffer_typed_key();
  return answer(0);
}

Answer character(const Message& m) {
  set_translated_key(translate_key(m.message, m.wparam, m.lparam));
  buffer_typed_key();
  return answer(0);
}

bool has_parent(HWND window) { return GetParent(window) != nullptr; }

Answer system_key(const Message& m) {
  end_capture_for_system_key();
  ConverseWaitState& cells = converse_wait_state();
  const bool on_down = (charset_mode() & kIbmSystemKeysOnDown) != 0;
  const UINT translated_on = on_down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
  if (m.message == WM_SYSKEYUP) cells.menu_key_mark = false;
  if (m.message != translated_on) return kDefault;
  if (m.wparam == VK_F10 && option_is_one("?F10")) {
    cells.key = f10_function_key({GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0});
    return answer(0);
  }
  const std::int16_t key = translate_key(m.message, m.wparam, m.lparam);
  set_translated_key(key);
  if (m.message == WM_SYSKEYDOWN && key >= kFirstAltKey && key <= kLastAltKey && has_parent(m.window)) {
    cells.menu_key_mark = match_button_key(key) != 0;
  }
  return kDefault;
}

Answer system_character(const Message&) {
  end_capture_for_system_key();
  return kDefault;
}

Answer system_command(const Message& m) {
  end_capture_for_system_key();
  ConverseWaitState& cells = converse_wait_state();
  const WPARAM command = m.wparam & 0xFFF0;
  if (command == SC_KEYMENU) {
    if (cells.menu_key_mark) {
      cells.menu_key_mark = false;
      return answer(0);
    }
    if (has_parent(m.window)) return answer(SendMessageA(GetParent(m.window), m.message, m.wparam, m.lparam));
  }
  if (command == SC_RESTORE && push_runtime_context(window_value(m.window)) == 0) {
    const std::uint8_t trim = window_options::SystemMenuTrim::get(runtime_context().window.options);
    pop_runtime_context();
    if ((trim & kKeepRestore) != 0) return answer(0);
  }
  return kDefault;
}

Answer command(const Message& m) {
  on_command(m.window, m.wparam, m.lparam);
  return answer(0);
}

Answer timer(const Message& m) {
  ConverseWaitState& cells = converse_wait_state();
  LRESULT status = 0;
  if (on_status_timer(m.window, m.message, m.wparam, m.lparam, status)) return answer(status);
  if (m.wparam == kTimeOutTimer && cells.timeout_window == window_value(m.window)) {
    if (option_tmo() > 0) SendMessageA(GetAncestor(m.window, GA_ROOT), WM_CANCELMODE, 0, 0);
    cells.key = converse_key::kTimeOut;
    cells.event_value = 1;
  }
  return answer(0);
}

// The remembered cursor stands in for the class cursor over the client area (and over the
// children, whose default procedure asks their parent first).
Answer set_cursor(const Message& m) {
  const std::uint64_t cursor = remembered_mouse_cursor();
  if (cursor == 0 || LOWORD(m.lparam) != HTCLIENT) return kDefault;
  cursor_system::set(cursor);
  return answer(TRUE);
}

Answer menu_character(const Message& m) {
  if ((HIWORD(m.wparam) & MF_POPUP) != 0) return kDefault;
  const WPARAM letter = reinterpret_cast<WPARAM>(CharUpperA(reinterpret_cast<LPSTR>(m.wparam & 0xFF)));
  const std::int16_t key = translate_key(WM_SYSCHAR, letter, 0);
  if (key >= kFirstAltKey && key <= kLastAltKey && (match_button_key(key) != 0 || map_key_to_control(key) != 0)) {
    return answer(MNC_CLOSE << 16);
  }
  return kDefault;
}

// The private messages of the runtime (WM_USER, wparam the kind).
Answer private_message(const Message& m) {
  ConverseWaitState& cells = converse_wait_state();
  switch (m.wparam) {
    case 0:
      if (cells.caret.phase == CaretPhase::kept) on_focus_set(m.window);
      break;
    case 1:
      cells.key = converse_key::kTimeOut;
      cells.event_value = static_cast<std::int32_t>(m.lparam);
      break;
    case 2:
    case 5:
      on_custom_event(m.window, m.wparam, m.lparam);
      break;
    case 3:
      // As a selection change of the control with that id (no control handle comes with it).
      on_command(m.window, MAKEWPARAM(LOWORD(m.lparam), 1), 0);
      break;
    case 4:
      cells.key = static_cast<std::int16_t>(m.lparam);
      break;
    default:
      break;
  }
  return answer(0);
}

struct Route {
  UINT message;
  Handler handler;
};

constexpr std::array kRoutes = std::to_array<Route>({
    {WM_CREATE, answer_zero},
    {WM_DESTROY, destroy},
    {WM_MOVE, later_or<on_panel_moved_or_sized, 0>},
    {WM_SIZE, later_or<on_panel_moved_or_sized, 0>},
    {WM_ACTIVATE, activate},
    {WM_SETFOCUS, focus_set},
    {WM_KILLFOCUS, focus_lost},
    {WM_PAINT, paint},
    {WM_CLOSE, close},
    {WM_QUERYENDSESSION, query_end_session},
    {WM_ERASEBKGND, answer_one},
    {WM_ENDSESSION, end_session},
    {WM_ACTIVATEAPP, later_or_default<on_application_activation>},
    {WM_MOUSEACTIVATE, mouse_activate},
    // The minimum and maximum track sizes belong with the window's sizing.
    {WM_GETMINMAXINFO, by_default},
    {WM_NEXTDLGCTL, answer_zero},
    {WM_DRAWITEM, later_or<draw_owner_drawn_button, 0>},
    {WM_NOTIFY, later_or_default<on_tab_notification>},
    {WM_HELP, later_or<on_control_help, 0>},
    {WM_KEYDOWN, key_down},
    {WM_CHAR, character},
    {WM_SYSKEYDOWN, system_key},
    {WM_SYSKEYUP, system_key},
    {WM_SYSCHAR, system_character},
    {WM_COMMAND, command},
    {WM_SYSCOMMAND, system_command},
    {WM_TIMER, timer},
    {WM_HSCROLL, later_or<on_scroll_bar, 0>},
    {WM_VSCROLL, later_or<on_scroll_bar, 0>},
    {WM_MENUCHAR, menu_character},
    {WM_SETCURSOR, set_cursor},
    {WM_CTLCOLOREDIT, later_or_default<on_control_colour>},
    {WM_CTLCOLORLISTBOX, later_or_default<on_control_colour>},
    {WM_CTLCOLORBTN, later_or_default<on_control_colour>},
    {WM_CTLCOLORSCROLLBAR, later_or_default<on_control_colour>},
    {WM_CTLCOLORSTATIC, later_or_default<on_control_colour>},
    {WM_MOUSEMOVE, later_or_default<on_panel_mouse>},
    {WM_LBUTTONDOWN, later_or_default<on_panel_mouse>},
    {WM_LBUTTONUP, later_or_default<on_panel_mouse>},
    {WM_LBUTTONDBLCLK, later_or_default<on_panel_mouse>},
    {WM_RBUTTONUP, later_or_default<on_panel_mouse>},
    {WM_RBUTTONDBLCLK, later_or_default<on_panel_mouse>},
    {WM_MOUSEWHEEL, later_or_default<on_panel_mouse>},
    {WM_PARENTNOTIFY, later_or_default<on_panel_mouse>},
    {WM_PALETTECHANGED, later_or_default<on_palette_changed>},
    {kCustomControlMessage, later_or<on_custom_control_message, 0>},
    {WM_USER, private_message},
    {WM_USER + 1, later_or<on_tray_icon, 0>},
});

// The registered find/replace message of the find dialog has no fixed number.
Answer find_dialog_or_default(const Message& m) {
  LRESULT value = 0;
  if (on_find_dialog(m.window, m.message, m.wparam, m.lparam, value)) return answer(0);
  return kDefault;
}

Handler handler_of(UINT message) {
  for (const Route& route : kRoutes) {
    if (route.message == message) return route.handler;
  }
  return find_dialog_or_default;
}

// The context as the message found it, put back whole unless the message moved what it points
// at; then it is found again by its names.
class SavedContext {
 public:
  SavedContext() : saved_(runtime_context()), level_(capture_context_level()), depth_(context_depth()) {}
  ~SavedContext() {
    // Every push of a handler is popped by it; a path that did not is undone here.
    while (context_depth() > depth_) pop_runtime_context();
    if (still_in_place()) {
      runtime_context() = saved_;
    } else {
      restore_context_level(level_);
    }
  }
  SavedContext(const SavedContext&) = delete;
  SavedContext& operator=(const SavedContext&) = delete;

 private:
  bool still_in_place() const {
    if (saved_.window.record != nullptr && level_.pooled &&
        window_record_by_name(level_.window_name) != saved_.window.record) {
      return false;
    }
    return saved_.panel.block == nullptr || find_panel_of_any_window(level_.panel_name) == saved_.panel.block;
  }
  RuntimeContext saved_;
  ContextLevel level_;
  std::size_t depth_;
};

}  // namespace

LRESULT CALLBACK panel_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  try {
    Answer result;
    {
      const SavedContext saved;
      result = handler_of(message)({window, message, wparam, lparam});
    }
    if (!result.by_default) return result.value;
  } catch (...) {
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace wdx
