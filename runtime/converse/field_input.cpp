#include "runtime/converse/field_input.h"

#include <array>

#include "runtime/config/trace.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_events.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/cursor_view.h"
#include "runtime/converse/entry_field_editor.h"
#include "runtime/converse/field_finding.h"
#include "runtime/converse/native_input.h"
#include "runtime/converse/subwindow_fields.h"
#include "runtime/model/field_display.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/status_line.h"
#include "runtime/window/converse_wait_state.h"

namespace wdx {

namespace {

namespace fa = field_attributes;

using FieldInput = std::uint16_t (*)();

struct KindInput {
  std::uint8_t kind;
  FieldInput input;
};

// The runtime draws and edits entry fields itself; every other kind is a window control with
// an input of its family.
constexpr std::array<KindInput, 11> kInputs{{
    {field_kind::kNone, edit_entry_field},
    {field_kind::kSystemEntry, input_native_control},
    {field_kind::kComboBox, input_native_control},
    {field_kind::kPushButton, input_push_button},
    {field_kind::kCheckBox, input_check_or_radio},
    {field_kind::kRadioButton, input_check_or_radio},
    {field_kind::kListBox, input_list_box},
    {field_kind::kVerticalBar, input_scrollbar},
    {field_kind::kHorizontalBar, input_scrollbar},
    {field_kind::kPicture, input_icon},
    {field_kind::kSubWindow, input_subwindow_field},
}};

// An unknown kind takes one event a step, so that its conversation still moves and ends.
FieldInput input_of(std::uint8_t kind) {
  for (const KindInput& entry : kInputs) {
    if (entry.kind == kind) return entry.input;
  }
  return read_field_event;
}

}  // namespace

std::uint16_t field_input() {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return converse_action::kEnds;
  const ConverseArea data = runtime_context().converse.data_area();
  if ((get<fa::Flags52>(place.definition.s2) & fa::kReturnOnEntry) != 0 &&
      data.get<converse_data::EndingKey>() != converse_key::kReturnOnEntry) {
    data.put<converse_data::EndingKey>(converse_key::kReturnOnEntry);
    trace_key(converse_key::kReturnOnEntry);
    return converse_action::kReturnOnFieldExit;
  }
  show_field_status_text(0, get<field_base::Number>(place.own.s1));
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  // Leaving the push buttons gives the panel's default button its style back.
  if (kind != field_kind::kPushButton) update_default_button(1);
  // The view follows the cursor into the field, as far as the field's width lets it.
  const PanelGrid grid = panel_grid();
  scroll_to_position(static_cast<std::int16_t>(grid.origin_row + get<field_base::Row>(place.own.s1)),
                     static_cast<std::int16_t>(grid.origin_column + get<field_base::Column>(place.own.s1)), 0, nullptr,
                     0, get<field_base::Width>(place.definition.s1));
  return input_of(kind)();
}

}  // namespace wdx
