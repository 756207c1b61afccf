// Decisions where the text leaves room:
// - A control keeps the mouse capture as it is while it hovers (it would lose its own clicks
//   to a capture): it asks the window system to tell it when the pointer leaves instead.
// - The timer is stopped once the tip is shown (or found to have no text), so the tip is made
//   once per hover.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "runtime/common/converse_block.h"
#include "runtime/config/option_cache.h"
#include "runtime/config/options.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/child_window_field.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/hover.h"
#include "runtime/window/hover_state.h"
#include "runtime/window/hover_tip_layout.h"
#include "runtime/window/hover_windows.h"
#include "runtime/window/mouse_capture_messages.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/window_classes.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_message_handlers.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;

constexpr UINT_PTR kHoverTimer = 1;
constexpr unsigned kDefaultHoverMs = 500;
constexpr DWORD kTipStyle = 0x80800000;  // popup with a border
constexpr std::uint8_t kTipInk = 4;
constexpr std::size_t kTipNames = 3;

// There is one hover state for the whole window layer, so a new hover takes the place of the one
// before.
HoverState& hover() { return window_layer_state().hover; }

bool runs(HoverPhase phase) { return phase != HoverPhase::idle && phase != HoverPhase::stopped; }

// Cuts NUL bytes as well as blanks from the end, in any mix. A text of nothing else becomes empty,
// which show_tip_when_due takes as no tip.
std::string trimmed(const char* text, std::size_t length) {
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\0')) --length;
  return std::string(text, length);
}

// The panel's own mouse capture is held by the control's parent: the move is the panel's.
bool panel_capture_window_is(HWND parent) {
  return window_layer_state().mouse_capture.mode != capture_mode::kNone && parent != nullptr &&
         GetCapture() == parent;
}

// Clears only what belongs to the tip; the hovered window, its timer and the phase are left to the
// caller. The old characters stay in the buffer, but the length of 0 hides them.
void forget_tip() {
  HoverState& state = hover();
  if (state.tip != 0) DestroyWindow(window_of(state.tip));
  state.tip = 0;
  state.tip_length = 0;
  state.field = 0;
  state.tip_panel_window = 0;
}

// The tip window below (or above) the hovered window, shown without activation.
void show_tip(HWND window, const std::string& text) {
  HDC dc = GetDC(window);
  if (dc == nullptr) return;
  // Measured in the same font that paint_hover_tip draws with, otherwise the box would not fit the
  // text. The former font goes back before the device context is released.
  HGDIOBJ kept = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  SIZE extent{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, kept);
  ReleaseDC(window, dc);
  RECT on_screen{};
  GetWindowRect(window, &on_screen);
  TipRoom room;
  room.text_width = extent.cx;
  room.text_height = extent.cy;
  room.left = on_screen.left;
  room.top = on_screen.top;
  room.bottom = on_screen.bottom;
  // The width spans all monitors, so a tip on a monitor to the right of the main one is not pulled
  // back onto it.
  room.screen_width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  if (room.screen_width <= 0) room.screen_width = GetSystemMetrics(SM_CXSCREEN);
  room.screen_height = GetSystemMetrics(SM_CYSCREEN);
  const TipBox box = place_hover_tip(room);
  HoverState& state = hover();
  // The text is stored before the window exists because painting reads it from the state. At most
  // 512 bytes are kept, while the box was measured on the full text.
  state.tip_length = std::min(text.size(), state.tip_text.size());
  std::memcpy(state.tip_text.data(), text.data(), state.tip_length);
  HWND tip = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, window_class_name(WindowClass::Icon).c_str(), "",
                             kTipStyle, box.x, box.y, box.width, box.height, window, nullptr,
                             static_cast<HINSTANCE>(runtime_module_instance()), nullptr);
  if (tip == nullptr) {
    state.tip_length = 0;
    return;
  }
  // Recorded before the window is shown: is_hover_tip compares with this value, and UpdateWindow
  // paints at once.
  state.tip = window_value(tip);
  ShowWindow(tip, SW_SHOWNOACTIVATE);
  UpdateWindow(tip);
}

// The field's tip text when the tip may show: not greyed, with a text.
std::string tip_of_window(HWND window) {
  const ChildWindowField field(window, ChildEvent::no);
  if (field.number() == 0 || get_display_protection() == static_cast<char>(fa::kGreyed)) return {};
  // Set before the text is known, so a field without a text leaves both values in place until
  // forget_tip clears them.
  hover().field = field.number();
  hover().tip_panel_window = window_value(GetParent(window));
  return tip_text();
}

void show_tip_when_due(HWND window) {
  HoverState& state = hover();
  // A window timer repeats until it is killed, so without this the tip would come due again after
  // every interval.
  KillTimer(window, kHoverTimer);
  const std::string text = tip_of_window(window);
  if (text.empty()) {
    // The timer is gone here, yet the phase still counts as a running hover. That keeps further
    // mouse moves over a control from starting the wait again for a field that has nothing to
    // show.
    state.phase = HoverPhase::armed;
    return;
  }
  show_tip(window, text);
  state.phase = state.tip != 0 ? HoverPhase::tip_shown : HoverPhase::armed;
}

// Does nothing for a window outside the active one, and leaves the existing state as it was.
// Otherwise the old tip goes first, so two tips never stand at once.
void begin_hover(HWND window, bool keep_capture) {
  if (in_active_window(window) == 0) return;
  HoverState& state = hover();
  forget_tip();
  state.window = window_value(window);
  SetTimer(window, kHoverTimer, hover_time(), nullptr);
  if (keep_capture) {
    // The leave request is good for one notice only, so each new hover has to ask again.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
    TrackMouseEvent(&track);
  } else {
    SetCapture(window);
  }
  state.phase = HoverPhase::tracking;
}

void end_hover(int action) {
  HoverState& state = hover();
  HWND window = window_of(state.window);
  forget_tip();
  if (window != nullptr) {
    KillTimer(window, kHoverTimer);
    // Gives up the capture only while the hovered window holds it; a capture that another window
    // has taken since is left alone.
    if (GetCapture() == window) {
      ReleaseCapture();
      state.phase = HoverPhase::released;
    }
  }
  state.window = 0;
  state.phase = action == hover_action::kPressed ? HoverPhase::stopped : HoverPhase::idle;
}

}  // namespace

unsigned hover_time() {
  const char* value = get_option("?HIN");
  if (value == nullptr) return kDefaultHoverMs;
  // The comparison is made in 16 bits, so the result lies between 1 and 32767; an option of 0 or a
  // negative one gives 1.
  return static_cast<unsigned>(std::max<std::int16_t>(option_number(value), 1));
}

std::string tip_text() {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return {};
  const std::size_t item = static_cast<std::uint16_t>(get<fb::ItemLength>(place.definition.s1));
  if (item != 0 && (get<fa::Flags38>(place.definition.s2) & 0x20) != 0) {
    std::size_t length = 0;
    char source = 0;
    const char* value = get_field_value(length, source);
    // With an item length of 8 the three names take 24 bytes: a value of 40 bytes leaves 16 for
    // the tip, while one of exactly 24 has no tip part and falls through to the message text.
    if (value != nullptr && source == 'p' && length > kTipNames * item) {
      return trimmed(value + kTipNames * item, length - kTipNames * item);
    }
  }
  const std::string_view message = current_field_text(field_text::kMessage);
  return trimmed(message.data(), message.size());
}

int in_active_window(HWND window) {
  HWND active = GetActiveWindow();
  if (active == nullptr || (active != window && !IsChild(active, window))) return 0;
  // A window directly under the current record window passes at once. Any other one in the active
  // window passes only if the names area exists and its WindowSwitchEnds is not 0.
  if (window_value(GetParent(window)) == current_record_window()) return 1;
  const ConverseArea names = runtime_context().converse.names_area();
  return names.at != nullptr && names.get<converse_names::WindowSwitchEnds>() != 0 ? 1 : 0;
}

void hover_step(HWND window, int action, bool keep_capture) {
  switch (action) {
    case hover_action::kBegin:
      begin_hover(window, keep_capture);
      return;
    case hover_action::kTimer:
      // A timer message can still arrive from a window hovered earlier; it must not bring up a tip
      // for the present one.
      if (hover().window == window_value(window)) show_tip_when_due(window);
      return;
    default:
      end_hover(action);
      return;
  }
}

void stop_hover(int action) {
  // Without this test a later stop would turn the stopped phase into idle.
  if (!runs(hover().phase)) return;
  end_hover(action);
}

// The null test matters because 0 in the state means no tip, and a null handle must not match it.
bool is_hover_tip(HWND window) { return window != nullptr && hover().tip == window_value(window); }

void paint_hover_tip(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (dc == nullptr) return;
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
  HGDIOBJ kept = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour_rgb(kTipInk, 'f'));
  // The layout adds 8 pixels to the text width. For a text 100 wide the box is 108, the border
  // leaves 106 and this inset 102, so an unwrapped text still fits on its line.
  InflateRect(&client, -2, -2);
  const std::string_view text = hover().shown_text();
  // DT_NOPREFIX shows an ampersand as it is instead of underlining the character after it.
  DrawTextA(dc, text.data(), static_cast<int>(text.size()), &client, DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, kept);
  EndPaint(window, &paint);
}

// A control's mouse as the hover sees it; the message goes on to the control unchanged.
int report_control_mouse(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // An exception must not leave through the system's window procedure calls, so it ends here, and
  // the message still goes on to the control.
  try {
    switch (message) {
      case WM_TIMER:
        if (wparam == kHoverTimer && hover().phase == HoverPhase::tracking) {
          hover_step(window, hover_action::kTimer, true);
        }
        break;
      case WM_MOUSEMOVE: {
        HWND parent = GetParent(window);
        if (panel_capture_window_is(parent)) {
          // The coordinates are signed: during a capture the pointer may lie left of or above the
          // control, and 0xFFFE must be read as -2, not 65534.
          POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
          MapWindowPoints(window, parent, &point, 1);
          on_panel_mouse_move(parent, wparam, point.x, point.y);
        } else if (hover().phase == HoverPhase::idle || hover().phase == HoverPhase::stopped) {
          hover_step(window, hover_action::kBegin, true);
        }
        break;
      }
      case WM_LBUTTONDOWN:
        hover_step(window, hover_action::kPressed, true);
        break;
      case WM_MOUSELEAVE:
        if (hover().window == window_value(window)) hover_step(window, hover_action::kLeft, true);
        break;
      default:
        break;
    }
  } catch (...) {
  }
  return 0;
}

}  // namespace wdx
