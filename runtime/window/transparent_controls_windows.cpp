// Controls on the panel's own background (windowed statics, owner-drawn check boxes and radio
// buttons) show the panel through them, so a new value is not painted over the old one in
// place: the control is hidden, the panel repaints beneath it, and its next paint shows the
// control again.
#include <windows.h>

#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/field_control_state.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/runtime_context_stack.h"

namespace wdx {

namespace fa = field_attributes;

namespace {

FieldControlState& state() { return field_control_state(); }

bool field_shown() {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return false;
  const std::uint8_t* byte = field_state_byte(get<field_base::Number>(place.own.s1));
  return byte != nullptr && (*byte & panel_runtime::kShown) != 0;
}

bool only_inside_repaint_area() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel.has_image &&
         panel_options::DisplayState::get(panel.block + panel.options) != 0;
}

// Whether a field hidden for a repaint is one of the kinds shown again after it.
bool reshown_kind(const FieldPlace& place) {
  const SectionPlace& attributes = place.definition.s2;
  switch (get<fa::ControlKind>(attributes)) {
    case field_kind::kSystemEntry:
      return (get<fa::Flags52>(attributes) & fa::kWindowedStatic) != 0;
    // Every automatic or owner-drawn one is hidden on the panel's background, whatever its
    // colour: each must come back, or a check box toggled in its default colour vanishes.
    case field_kind::kRadioButton:
    case field_kind::kCheckBox:
      return true;
    case field_kind::kPicture:
      return get<fa::Usage>(attributes) == 'w';
    default:
      return false;
  }
}

void reshow_fields_of_current_panel() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return;
  const std::int16_t count = panel_fixed::FieldCount::get(panel.block + panel.fixed);
  for (std::int16_t number = 1; number > 0 && number <= count; ++number) {
    const std::uint32_t record = field_record_of(number);
    if (record == 0) continue;
    const FieldPlace place = field_place_of(record);
    const std::uint8_t type = get<fa::DataType>(place.definition.s2);
    if ((type & fa::kHiddenForRepaint) == 0 || !reshown_kind(place)) continue;
    put<fa::DataType>(place.definition.s2, static_cast<std::uint8_t>(type & ~fa::kHiddenForRepaint));
    if (HWND control = as_window(record_control_handle(place)); control != nullptr) ShowWindow(control, SW_SHOWNA);
  }
}

}  // namespace

int refresh_transparent_control() {
  HWND control = load_current_control();
  if (control == nullptr) return 0;
  const bool transparent = field_background_brush() == default_background_brush();
  if (!transparent || !field_shown() || (only_inside_repaint_area() && control_in_repaint_area() == 0)) {
    InvalidateRect(control, nullptr, TRUE);
    return 0;
  }
  hide_until_panel_paint(control);
  return 0;
}

void hide_until_panel_paint(HWND control) {
  ShowWindow(control, SW_HIDE);
  const FieldPlace place = current_field_place();
  if (place.own.at != 0) {
    put<fa::DataType>(place.definition.s2,
                      static_cast<std::uint8_t>(get<fa::DataType>(place.definition.s2) | fa::kHiddenForRepaint));
  }
  state().hidden_for_window = as_value(GetParent(control));
}

int reshow_transparent_controls() {
  const RuntimeContext saved = runtime_context();
  std::uint8_t name[8] = {};
  while (next_panel_of_window(name) == 1) {
    if (select_panel_by_name(name) == 0) reshow_fields_of_current_panel();
  }
  runtime_context() = saved;
  return 0;
}

int control_in_repaint_area() {
  const FieldControlState& cells = state();
  if (!cells.repainting || cells.repaint_area[0] == cells.repaint_area[2]) return 1;
  HWND control = as_window(cells.current_control);
  if (control == nullptr) return 0;
  const RECT area{cells.repaint_area[0], cells.repaint_area[1], cells.repaint_area[2], cells.repaint_area[3]};
  const RECT rect = control_rect_on_parent(control);
  RECT common;
  return IntersectRect(&common, &area, &rect) ? 1 : 0;
}

// The panel window's paint after its redisplay: the transparent controls hidden for it come back.
void reshow_after_paint(HWND window) {
  if (state().hidden_for_window == 0 || state().hidden_for_window != as_value(window)) return;
  state().hidden_for_window = 0;
  UpdateWindow(window);
  if (push_runtime_context(as_value(window)) != 0) return;
  reshow_transparent_controls();
  pop_runtime_context();
}

}  // namespace wdx
