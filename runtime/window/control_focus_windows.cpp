// The keyboard focus rectangle the converse engine draws around check boxes and radio
// buttons, kept through the application losing the activation and through panel repaints,
// and the mark of a radio button that takes the focus. The rectangle is drawn by inversion,
// so it is drawn only when not drawn and taken away only where it was drawn.
#include <windows.h>

#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/field_control_state.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/window_later_messages.h"

namespace wdx {

namespace {

FieldControlState& state() { return field_control_state(); }

RECT stored_area() {
  const auto& a = state().focus_rect_area;
  return RECT{a[0], a[1], a[2], a[3]};
}

// The same call draws and erases, because a second inversion of the same pixels restores them.
// Callers must therefore keep the state in step with each call. A null dc borrows the window's own
// for the moment.
void invert_focus_rect(HWND window, HDC dc) {
  const RECT area = stored_area();
  if (dc != nullptr) {
    DrawFocusRect(dc, &area);
    return;
  }
  HDC own = GetDC(window);
  if (own == nullptr) return;
  DrawFocusRect(own, &area);
  ReleaseDC(window, own);
}

}  // namespace

// Draws on the parent, not on the control, and remembers both window and area. Erasing then
// inverts exactly those pixels even if the control has moved or another field has become current.
int draw_control_focus_rect() {
  HWND control = load_current_control();
  if (control == nullptr || state().focus_rect == ControlFocusRect::drawn) return 0;
  HWND panel = GetParent(control);
  if (panel == nullptr) return 0;
  RECT rect = control_rect_on_parent(control);
  // Widens the rectangle by one pixel left and right only: 10 to 50 becomes 9 to 51, while top and
  // bottom stay.
  InflateRect(&rect, 1, 0);
  state().focus_rect_area = {rect.left, rect.top, rect.right, rect.bottom};
  state().focus_rect_window = as_value(panel);
  invert_focus_rect(panel, nullptr);
  state().focus_rect = ControlFocusRect::drawn;
  return 0;
}

// A suspended rectangle is already off the screen, so only the state is reset, and a later
// activation brings nothing back. The same holds when the window no longer exists.
int erase_control_focus_rect() {
  if (state().focus_rect == ControlFocusRect::drawn && IsWindow(as_window(state().focus_rect_window))) {
    invert_focus_rect(as_window(state().focus_rect_window), nullptr);
  }
  state().focus_rect = ControlFocusRect::none;
  return 0;
}

// Restores the rectangle after the panel was painted over. The state stays drawn, and a window
// other than the remembered one or the current panel's is left alone.
void redraw_focus_rect_in_paint(HWND window, HDC paint_dc) {
  if (state().focus_rect != ControlFocusRect::drawn || state().focus_rect_window != as_value(window)) return;
  if (as_value(window) != as_value(current_panel_window())) return;
  invert_focus_rect(window, paint_dc);
}

// Losing the activation turns drawn into suspended, and regaining it turns suspended into drawn,
// with one inversion each. A repeated message of the same kind matches neither branch, so it can't
// invert twice.
bool on_application_activation(HWND, UINT, WPARAM active, LPARAM, LRESULT&) {
  FieldControlState& cells = state();
  HWND window = as_window(cells.focus_rect_window);
  if (active == FALSE && cells.focus_rect == ControlFocusRect::drawn) {
    if (IsWindow(window)) invert_focus_rect(window, nullptr);
    cells.focus_rect = ControlFocusRect::suspended;
  } else if (active != FALSE && cells.focus_rect == ControlFocusRect::suspended) {
    if (IsWindow(window)) invert_focus_rect(window, nullptr);
    cells.focus_rect = ControlFocusRect::drawn;
  }
  return false;
}

// Only ever sets radio_focus and never clears it; the result is 0 on every path.
int note_radio_focus(std::uint64_t window) {
  const RuntimeContext& context = runtime_context();
  if (context.window.record == nullptr || context.panel.block == nullptr) return 0;
  HWND panel = current_panel_window();
  HWND focused = as_window(window);
  // The focus must be on the panel itself, on a direct child of it or on its parent.
  if (panel == nullptr || (focused != panel && GetParent(focused) != panel && GetParent(panel) != focused)) return 0;
  if (context.window.options != nullptr && window_options::NoField::get(context.window.options) != 0) return 0;
  const FieldPlace place = current_field_place();
  if (place.own.at == 0 || get<field_attributes::ControlKind>(place.definition.s2) != field_kind::kRadioButton) return 0;
  const std::uint8_t* byte = field_state_byte(get<field_base::Number>(place.own.s1));
  // A button that is already marked needs nothing; a missing state byte counts as not marked.
  if (byte != nullptr && (*byte & panel_runtime::kMarked) != 0) return 0;
  if (get<field_base::TabPosition>(place.own.s1) == 1) state().radio_focus = true;
  return 0;
}

}  // namespace wdx
