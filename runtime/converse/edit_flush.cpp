#include "runtime/converse/edit_flush.h"

#include <algorithm>
#include <string>

#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/stored_input.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_lookups.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/mask_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/field_controls.h"

namespace wdx {

namespace {

namespace fa = field_attributes;

constexpr std::uint8_t kMultiLineStyle = 'm';
constexpr std::uint8_t kNoNumberFormat = 'n';

bool numerics_unformatted() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel_options::FormatNumerics::get(panel.block + panel.options) == kNoNumberFormat;
}

// The edit buffer shows the stored value again, as the field's mask shows it.
void format_again(char* buffer, int length) {
  std::size_t value_length = 0;
  char source = 0;
  const char* value = get_field_value(value_length, source);
  std::string shown(static_cast<std::size_t>(length) + 1, ' ');
  const std::size_t got =
      value != nullptr ? format_for_display(value, value_length, source, shown.data(), shown.size()) : 0;
  std::fill(buffer, buffer + length, ' ');
  std::copy_n(shown.data(), std::min(got, static_cast<std::size_t>(length)), buffer);
}

// Makes the field of the edit pass current while it lives, when the pass names it.
class EditedField {
 public:
  explicit EditedField(std::int16_t number) : kept_(runtime_context().field) {
    if (number != 0) select_field(number);
  }
  ~EditedField() { runtime_context().field = kept_; }
  EditedField(const EditedField&) = delete;
  EditedField& operator=(const EditedField&) = delete;

 private:
  CurrentField kept_;
};

}  // namespace

int flush_edit_text() {
  EntryEditState& pass = converse_layer_state().entry_edit;
  char* buffer = pass.buffer;
  const int length = pass.length;
  if (buffer == nullptr || length <= 0) return 0;
  // A scroll bar's message arrives with the bar current: the text is the edited field's.
  const EditedField edited(pass.field);
  if (current_field_place().own.at == 0) return 0;
  const FieldPlace place = current_field_place();
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  const bool multi_line = get<fa::Usage>(place.definition.s2) == kMultiLineStyle;
  // The pass's buffer need not end where the text does.
  std::string text(buffer, static_cast<std::size_t>(length));
  if (kind == field_kind::kNone) {
    if (multi_line) return 0;
    store_field_input(text.c_str());
    if (numerics_unformatted()) format_again(buffer, length);
    return 0;
  }
  if (kind != field_kind::kSystemEntry && kind != field_kind::kComboBox) return 0;
  const bool modified = get_edit_text(buffer, static_cast<std::size_t>(length)) != 0;
  if (!modified && !(kind == field_kind::kComboBox && pass.modified != nullptr && *pass.modified)) return 0;
  if (is_multiline_entry() == 0) store_field_input(std::string(buffer, static_cast<std::size_t>(length)).c_str());
  if (pass.modified != nullptr) *pass.modified = true;
  return 0;
}

}  // namespace wdx
