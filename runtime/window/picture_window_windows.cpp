// The window procedure of the picture windows (class "ICO"): pictures with a window of their own
// behave as buttons (pressed while the button is held inside, a key on the release inside, -12
// after a double click, nothing when released outside), show a hover tip, and paint their field.
// The tip window shares the class and paints its text.
//
// Decisions where the text leaves room:
// - A picture with no key of its own gives the click key (-10) on its release, as a click on a
//   picture drawn on the panel does, so that the field it moved to is taken up.
// - Every change of the pressed look (press, leaving, coming back, release) is drawn as the
//   press is: a transparent picture has the panel drawn beneath it first.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>

#include "runtime/model/field_conversation.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/applied_styles.h"
#include "runtime/window/child_window_field.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/hover.h"
#include "runtime/window/hover_windows.h"
#include "runtime/window/mouse_cursor.h"
#include "runtime/window/panel_mouse.h"
#include "runtime/window/panel_thread_handoff.h"
#include "runtime/window/picture_cache.h"
#include "runtime/window/picture_drawing.h"
#include "runtime/window/picture_window.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_services.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace ck = converse_key;

constexpr std::uint8_t kHelpAsIconLink = 0x04;   // attributes 52
constexpr std::uint8_t kNoOwnBackground = 0x10;  // attributes 52
constexpr std::uint8_t kUnnamedPrefix = 8;       // a value without an item length: 8 characters before the name
constexpr std::uint8_t kBitmapRadioButton = 3, kBitmapCheckBox = 4;
constexpr int kServedPanelThreadOp = 2;

PressedPictureState& pressed() { return window_layer_state().pressed_picture; }

bool hover_runs() {
  const HoverPhase phase = window_layer_state().hover.phase;
  return phase != HoverPhase::idle && phase != HoverPhase::stopped;
}

std::int16_t current_field_number() {
  const FieldPlace place = current_field_place();
  return place.own.at != 0 ? get<fb::Number>(place.own.s1) : 0;
}

void redraw_picture(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

// A new pressed look: a picture on a background of its own is drawn again in place. One that
// shows the panel through needs the panel drawn beneath it first: on a panel that clips its
// children it is hidden until the panel has painted, else its area is invalidated there and
// the panel's paint reaches the window too.
void redraw_pressed_look(HWND window) {
  if (!colour_is_hollow(field_colour_id(), 'b')) {
    redraw_picture(window);
  } else if (window_clips_children()) {
    hide_until_panel_paint(window);
  } else {
    const RECT area = control_rect_on_parent(window);
    InvalidateRect(GetParent(window), &area, FALSE);
  }
}

// A press ended from outside (the capture taken away, the conversation over) is undrawn the way
// it was drawn, with the window's field current.
void undraw_press(HWND window) {
  const ChildWindowField field(window, ChildEvent::no);
  if (field.number() != 0) {
    redraw_pressed_look(window);
  } else {
    redraw_picture(window);
  }
}

// The cursor the style sheet names for the field's class, 0 when none.
std::uint64_t styled_cursor() {
  const std::int32_t id = apply_style("FX00", 0);
  if (id <= 0 || id > 0xFFFF) return 0;
  return reinterpret_cast<std::uintptr_t>(LoadCursorA(nullptr, MAKEINTRESOURCEA(id)));
}

// The release inside the pressed picture: its key, or -12 after a double click.
void release_key(std::int16_t number, char protection) {
  ConverseWaitState& cells = converse_wait_state();
  const FieldPlace place = current_field_place();
  const std::int16_t key = get<fb::HelpKey>(place.definition.s1);
  if (pressed().double_click) {
    cells.key = ck::kDoubleClick;
  } else if (protection == static_cast<char>(fa::kDisplayOnly) && key != 0) {
    cells.key = ck::kProtectedButton;
    cells.event_value = key;
    cells.event_field = number;
  } else {
    cells.key = key != 0 ? key : ck::kNextField;
  }
  pressed().double_click = false;
  if ((get<fa::Flags52>(place.definition.s2) & kHelpAsIconLink) != 0) open_icon_link();
  // A display-only picture of a group sends the cursor to the group, as a click on it does.
  const std::int16_t group = get<fb::GroupId>(place.definition.s1);
  if (protection == static_cast<char>(fa::kDisplayOnly) && group != 0) {
    const std::int16_t first = first_enterable_group_member(group);
    if (first != 0) cells.next_field = first;
  }
}

// Only framed buttons and caption buttons with a hover look change under the pointer.
bool redraws_for_hover() {
  const FieldPlace place = current_field_place();
  if (get<fa::BorderType>(place.definition.s2) == 'd') return true;
  if (get<fa::SpecialFormat>(place.definition.s2) != 't') return false;
  return (get<fa::Flags38>(place.definition.s2) & kMapBackground) != 0 || apply_style("FX02", 0) != 0;
}

char picture_protection(HWND window) {
  const ChildWindowField field(window, ChildEvent::no);
  return field.number() != 0 ? get_display_protection() : 0;
}

// The value the picture window shows: its names after the 8 characters that a value without
// an item length begins with.
struct ShownPicture {
  const char* text = nullptr;
  std::size_t length = 0;
};
ShownPicture shown_picture() {
  std::size_t length = 0;
  char source = 0;
  const char* value = get_field_value(length, source);
  if (value == nullptr) return {};
  if (get<fb::ItemLength>(current_field_place().definition.s1) != 0) return {value, length};
  const std::size_t skip = std::min<std::size_t>(length, kUnnamedPrefix);
  return {value + skip, length - skip};
}

void paint_picture_window(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (dc != nullptr && !IsRectEmpty(&paint.rcPaint)) {
    const ChildWindowField field(window, ChildEvent::no);
    if (field.number() != 0) {
      field_has_control(0);
      const FieldPlace place = current_field_place();
      const std::uint8_t style = get<fa::BorderType>(place.definition.s2);
      const std::int16_t colour = field_colour_id();
      if (style != 'm' && style != 'k' && (get<fa::Flags52>(place.definition.s2) & kNoOwnBackground) == 0 &&
          !colour_is_hollow(colour, 'b')) {
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(colour_brush(colour, 'b'))));
      }
      const std::uint8_t kind = get<fa::DataType>(place.definition.s2);
      std::uint8_t state = 0;
      if (pressed().window == as_value(window) && GetCapture() == window && !pressed().left) {
        state = 1;
      } else if ((kind == kBitmapRadioButton || kind == kBitmapCheckBox) && field_item_marked() != 0) {
        state = 1;
      }
      const ShownPicture shown = shown_picture();
      const SharedDcSwap held = hold_shared_dc(dc);
      ++pressed().paint_depth;
      draw_picture_field(shown.text, state, shown.length);
      --pressed().paint_depth;
      restore_shared_dc(held);
    }
  }
  EndPaint(window, &paint);
}

void picture_mouse_move(HWND window, WPARAM keys, LPARAM position) {
  const POINT point{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  RECT client;
  GetClientRect(window, &client);
  const bool inside = PtInRect(&client, point) != FALSE;
  PressedPictureState& press = pressed();
  if (GetCapture() == window) {
    const bool hovered = hover_runs() && window_layer_state().hover.window == as_value(window);
    if (inside) {
      set_picture_cursor(window, 2);
      if (press.window == as_value(window) && press.left) {
        press_picture_field(window, picture_press::kReentered);
      } else if (hovered && window_layer_state().hover.phase == HoverPhase::tracking) {
        SetTimer(window, 1, hover_time(), nullptr);
      }
    } else if (hovered) {
      stop_hover(0);
      press_picture_field(window, picture_press::kHoverRedraw);
    } else if (press.window == as_value(window) && !press.left) {
      press_picture_field(window, picture_press::kLeft);
    }
    return;
  }
  set_picture_cursor(window, 1);
  if ((keys & MK_LBUTTON) == 0 && !hover_runs()) {
    hover_step(window, hover_action::kBegin, false);
    press_picture_field(window, picture_press::kHoverRedraw);
  }
}

void forget_window(HWND window) {
  HoverState& hover = window_layer_state().hover;
  if (hover.tip == as_value(window)) {
    hover.tip = 0;
    hover.tip_length = 0;
  }
  if (hover.window == as_value(window)) {
    hover.window = 0;
    hover.phase = HoverPhase::idle;
  }
  PressedPictureState& press = pressed();
  if (press.window == as_value(window)) {
    press.window = 0;
    press.left = false;
    press.double_click = false;
  }
  if (press.cursor_window == as_value(window)) {
    press.cursor_window = 0;
    press.cursor = 0;
  }
}

bool mouse_message(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

LRESULT picture_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (mouse_message(message) && is_threaded_build() != 0 && pending_panel_thread_op() != 0 &&
      pending_panel_thread_op() != kServedPanelThreadOp) {
    return DefWindowProcA(window, message, wparam, lparam);
  }
  switch (message) {
    case WM_CREATE:
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (is_hover_tip(window)) {
        paint_hover_tip(window);
      } else {
        paint_picture_window(window);
      }
      return 0;
    case WM_TIMER:
      hover_step(window, hover_action::kTimer, false);
      return 0;
    case WM_DESTROY:
      forget_window(window);
      return 0;
    case WM_SETCURSOR:
      if (pressed().cursor_window == as_value(window) && pressed().cursor != 0 && LOWORD(lparam) == HTCLIENT) {
        SetCursor(reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(pressed().cursor)));
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      if (!is_hover_tip(window)) picture_mouse_move(window, wparam, lparam);
      return 0;
    case WM_LBUTTONDOWN:
      if (is_hover_tip(window)) return 0;
      if (picture_protection(window) != static_cast<char>(fa::kGreyed)) stop_hover(hover_action::kPressed);
      press_picture_field(window, picture_press::kPress);
      return 0;
    case WM_LBUTTONUP:
      press_picture_field(window, picture_press::kRelease);
      return 0;
    case WM_LBUTTONDBLCLK:
      press_picture_field(window, picture_press::kDoubleClick);
      return 0;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      // A press whose capture was taken away ends without its key.
      if (pressed().window == as_value(window) && reinterpret_cast<HWND>(lparam) != window) {
        pressed().window = 0;
        pressed().left = false;
        undraw_press(window);
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

char press_picture_field(HWND window, int action) {
  const std::int16_t before = current_field_number();
  const ChildWindowField field(window, ChildEvent::yes);
  if (field.number() == 0) return 0;
  ConverseWaitState& cells = converse_wait_state();
  if (field.other_window() && action >= 0) cells.panel_switch = current_window_id();
  const char protection = get_display_protection();
  if (protection == static_cast<char>(fa::kGreyed)) return protection;
  PressedPictureState& press = pressed();
  switch (action) {
    case picture_press::kPress:
    case picture_press::kDoubleClick:
      if (action == picture_press::kDoubleClick) press.double_click = true;
      if (window_layer_state().hover.phase != HoverPhase::tip_shown) SetCapture(window);
      press.window = as_value(window);
      press.left = false;
      redraw_pressed_look(window);
      if (field.number() != before || field.other_window()) cells.next_field = field.number();
      break;
    case picture_press::kRelease: {
      if (press.window != as_value(window) || GetCapture() != window) {
        press.double_click = false;
        break;
      }
      const bool inside = !press.left;
      press.window = 0;
      press.left = false;
      ReleaseCapture();
      if (inside) {
        release_key(field.number(), protection);
      } else {
        press.double_click = false;
      }
      redraw_pressed_look(window);
      break;
    }
    case picture_press::kLeft:
      if (press.window != as_value(window)) break;
      press.left = true;
      redraw_pressed_look(window);
      break;
    case picture_press::kReentered:
      if (press.window != as_value(window)) break;
      press.left = false;
      redraw_pressed_look(window);
      break;
    case picture_press::kHoverRedraw:
      if (redraws_for_hover()) redraw_picture(window);
      break;
    default:
      break;
  }
  return protection;
}

void set_picture_cursor(HWND window, int state) {
  PressedPictureState& press = pressed();
  switch (state) {
    case 1: {
      if (press.cursor_window == as_value(window) && press.cursor != 0) break;
      const ChildWindowField field(window, ChildEvent::no);
      if (field.number() == 0) break;
      const bool own_file = get<fa::CurrentColour>(current_field_place().definition.s2) != 0;
      const std::uint64_t cursor = own_file ? library_picture_cursor() : styled_cursor();
      if (cursor == 0) break;
      press.cursor_window = as_value(window);
      press.cursor = cursor;
      break;
    }
    case 2:
      break;
    default:
      if (state == 0 && press.cursor_window == as_value(window)) {
        press.cursor_window = 0;
        press.cursor = 0;
      }
      set_mouse_cursor(-1);
      return;
  }
  if (press.cursor_window == as_value(window) && press.cursor != 0) {
    SetCursor(reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(press.cursor)));
  }
}

void release_pressed_picture() {
  PressedPictureState& press = pressed();
  HWND window = as_window(press.window);
  press.window = 0;
  press.left = false;
  press.double_click = false;
  if (window == nullptr || !IsWindow(window)) return;
  if (GetCapture() == window) ReleaseCapture();
  undraw_press(window);
}

LRESULT CALLBACK icon_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  try {
    return picture_message(window, message, wparam, lparam);
  } catch (...) {
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace wdx
