// The colours of field controls, answered to the WM_CTLCOLOR* messages of the panel window:
// the control's field is found by its identifier (6000 + field number; by its handle where the
// panel's ids name several fields) in the panel of the control's parent, and its colour's
// brush, background and text colour are given to the control's device context.
#include <windows.h>

#include <cstdint>

#include "runtime/config/options.h"
#include "runtime/config/option_cache.h"
#include "runtime/model/field_colours.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/sectioned_record.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/field_control_ids.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/window_later_messages.h"
#include "runtime/window/window_message_handlers.h"

namespace wdx {

namespace {

constexpr std::int16_t kEdtSystemEntryColours = 8;
constexpr std::uint8_t kTransparentEntry = 0x08;  // attributes byte 52
constexpr std::uint8_t kDefaultGroupMarking = 2;


std::int16_t edt_option() {
  const char* edt = get_option("?EDT");
  return edt != nullptr ? option_number(edt) : 0;
}

// The group's marking colour when the field's occurrence is the group's marked one.
std::int16_t group_marking_colour() {
  const RuntimeContext& context = runtime_context();
  const std::uint8_t* block = context.panel.block;
  const std::int16_t group = field_base::GroupId::get(block + context.field.base);
  if (group == 0 || find_group(group) != 0) return 0;
  const std::uint8_t* record = block + context.group.record;
  if (record_sections(record).length2 < group_attributes::ActiveOccurrence::end) return 0;
  const std::uint8_t* attributes = block + context.group.section2;
  const std::uint8_t marked = group_attributes::ActiveOccurrence::get(attributes);
  const std::int16_t occurrence = field_base::Occurrence::get(block + context.field.own_base);
  const bool plain = occurrence < field_base::kFirstOccurrence;
  if (marked == 0 || (marked != occurrence && !(plain && marked == 1))) return 0;
  const std::uint8_t colour = group_attributes::CurrentColour::get(attributes);
  return colour != 0 ? colour : kDefaultGroupMarking;
}

// The colours of the current field's control; 0 for default handling.
HBRUSH field_control_colours(HDC dc, HWND control, std::int16_t edt) {
  const RuntimeContext& context = runtime_context();
  const std::uint8_t* attributes = context.panel.block + context.field.attributes;
  const std::uint8_t kind = field_attributes::ControlKind::get(attributes);
  std::int16_t colour = 0;
  if (focus_control() == window_value(control)) {
    colour = get_focus_colour(field_attributes::CurrentColour::get(attributes));
  } else {
    colour = field_colour(0);
    if (colour == 0 && kind == field_kind::kSystemEntry && (edt & kEdtSystemEntryColours) != 0 &&
        get_display_protection() != field_attributes::kGreyed) {
      colour = 1;
    }
  }
  if (const std::int16_t marking = group_marking_colour(); marking != 0) colour = marking;
  if (colour == 0) {
    if (kind != field_kind::kPushButton && kind != field_kind::kRadioButton && kind != field_kind::kCheckBox) {
      return nullptr;
    }
    colour = font_index_of(0);
  }
  const GdiHandle background = colour_brush(colour, 'b');
  HBRUSH brush = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(background));
  if (background != null_brush()) {
    SetBkColor(dc, colour_rgb(colour, 'b'));
  } else if ((kind == field_kind::kSystemEntry &&
              (field_attributes::Flags52::get(attributes) & kTransparentEntry) == 0) ||
             kind == field_kind::kListBox || kind == field_kind::kComboBox) {
    brush = nullptr;
  } else {
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, RGB(255, 255, 255));
  }
  SetTextColor(dc, colour_rgb(colour, 'f'));
  if (kind == field_kind::kListBox && get_display_protection() == field_attributes::kDisplayOnly &&
      SendMessageA(control, LB_GETTOPINDEX, 0, 0) != 0) {
    PostMessageA(control, LB_SETTOPINDEX, 0, 0);
  }
  return brush;
}

// Selects the panel of the control's parent: the current one, or the parent's own after the
// context was pushed. False when there is none (nothing is left pushed).
bool enter_parent_panel(HWND parent, bool& pushed) {
  pushed = false;
  if (current_record_window() == window_value(parent) && runtime_context().panel.block != nullptr) return true;
  if (push_runtime_context(window_value(parent)) != 0) return false;
  pushed = true;
  const std::uint8_t* options = runtime_context().window.options;
  if (options != nullptr && select_panel_by_name(options + window_options::PanelName::offset) == 0) return true;
  pop_runtime_context();
  pushed = false;
  return false;
}

HBRUSH control_colour_request(HDC dc, HWND control, std::int16_t edt) {
  const int id = GetDlgCtrlID(control);
  if (id <= kRuntimeColouredIdBase) return nullptr;
  bool pushed = false;
  if (!enter_parent_panel(GetParent(control), pushed)) return nullptr;
  const CurrentField field = runtime_context().field;
  const CurrentRecord group = runtime_context().group;
  set_control_colour_dc(reinterpret_cast<std::uintptr_t>(dc));
  HBRUSH brush = nullptr;
  // Only a runtime-coloured control of a field of this panel; a field without a control window
  // cannot be coloured: default handling, never a made-up brush.
  const std::int16_t number = field_of_control(static_cast<unsigned>(id), window_value(control));
  if (number != 0 && field_control_id(number, true) == id && select_field(number) == 0 &&
      current_control_handle() != 0) {
    brush = field_control_colours(dc, control, edt);
  }
  set_control_colour_dc(0);
  if (pushed) {
    pop_runtime_context();
  } else {
    runtime_context().field = field;
    runtime_context().group = group;
  }
  return brush;
}

}  // namespace

bool on_control_colour(HWND, UINT, WPARAM wparam, LPARAM lparam, LRESULT& answer) {
  HBRUSH brush = control_colour_request(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam), edt_option());
  if (brush == nullptr) return false;
  answer = reinterpret_cast<LRESULT>(brush);
  return true;
}

}  // namespace wdx
