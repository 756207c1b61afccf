#include "runtime/converse/field_input.h"

#include <array>

#include "runtime/config/trace.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/entry_field_editor.h"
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

// The runtime draws and edits entry fields itself; every other kind is a window control.
constexpr std::array<KindInput, 11> kInputs{{
    {field_kind::kNone, edit_entry_field},
    {field_kind::kSystemEntry, native_field_input},
    {field_kind::kPushButton, native_field_input},
    {field_kind::kCheckBox, native_field_input},
    {field_kind::kRadioButton, native_field_input},
    {field_kind::kListBox, native_field_input},
    {field_kind::kComboBox, native_field_input},
    {field_kind::kVerticalBar, native_field_input},
    {field_kind::kHorizontalBar, native_field_input},
    {field_kind::kPicture, native_field_input},
    {field_kind::kSubWindow, input_subwindow_field},
}};

FieldInput input_of(std::uint8_t kind) {
  for (const KindInput& entry : kInputs) {
    if (entry.kind == kind) return entry.input;
  }
  return native_field_input;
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
  return input_of(kind)();
}

}  // namespace wdx
