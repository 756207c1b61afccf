// Scroll-bar fields: SCROLLBAR controls made from the current field, and the positions of
// their thumbs and of the panel window's own bars.
#include <windows.h>

#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/window/choice_control_facts.h"
#include "runtime/window/choice_controls_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/panel_window_services.h"

namespace wdx {

namespace {

constexpr int kRangeTop = 100;

}  // namespace

int create_scrollbar_control(const char*, std::size_t) {
  const ChoiceFieldFacts field = current_choice_field();
  if (!field.present) return 0;
  const ControlPlace place = field_control_place();
  const DWORD style = WS_CHILD | WS_VISIBLE | (field.kind == field_kind::kHorizontalBar ? SBS_HORZ : SBS_VERT);
  const bool runtime_coloured = field.colour >= 2 || (field.flags48 & choice_flags::kAllowColourChange) != 0;
  create_control_window("SCROLLBAR", "", style, place.x, place.y, place.width, place.height,
                        choice_control_id(field.number, runtime_coloured));
  HWND control = current_control_window();
  if (control == nullptr) return 0;
  SetScrollRange(control, SB_CTL, 0, kRangeTop, FALSE);
  UpdateWindow(control);
  return 0;
}

int set_scrollbar_position(int position, char which) {
  if (which == 'v' || which == 'h') {
    HWND panel = static_cast<HWND>(current_window_handle());
    if (panel != nullptr) SetScrollPos(panel, which == 'v' ? SB_VERT : SB_HORZ, position, TRUE);
    return 0;
  }
  const char protection = get_field_protection(-1);
  if (protection == field_attributes::kGreyed || protection == field_attributes::kHidden) return 0;
  HWND control = current_control_window();
  if (control != nullptr) SetScrollPos(control, SB_CTL, position, TRUE);
  return 0;
}

}  // namespace wdx
