// The rule every field input applies when its field is left: the modified mark of the
// conversation, and the return on field exit that the field's Program control asks for.
#include "runtime/common/converse_block.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/entry_field_editor.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/converse_wait_state.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace ca = converse_action;

constexpr std::size_t kFlags68Byte = 68;
constexpr std::uint8_t kForceControlField = 0x01;
constexpr std::int16_t kScrolledToField = -18;

// An option past the end of a shorter options record reads as 0, as it does without a panel, so
// the caller sees it as off.
std::uint8_t panel_option(std::size_t offset) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return 0;
  const PanelRecordView view = view_panel_record(panel.block + panel.record);
  return offset < view.options_length ? view.options[offset] : 0;
}

}  // namespace

std::uint16_t apply_field_exit_rule(std::uint16_t action, bool modified) {
  EntryEditState& state = converse_layer_state().entry_edit;
  state.field_modified = modified;
  ConverseArea names = runtime_context().converse.names_area();
  // This comes before the early returns, so the mark is set even when no field is current. The
  // length test keeps the write inside a shorter names block.
  if (modified && runtime_context().converse.names_length > converse_names::Modified::offset) {
    names.put<converse_names::Modified>('y');
  }
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return action;
  const std::int16_t number = get<fb::Number>(place.own.s1);
  // The remembered field holds back a second forced return only while the same field is current;
  // any other field clears it.
  if (state.remembered_field != 0 && state.remembered_field != number) state.remembered_field = 0;
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  if ((kind == field_kind::kPushButton || kind == field_kind::kPicture) && (action & ca::kEnds) != 0) return action;
  const bool force = (panel_option(kFlags68Byte) & kForceControlField) != 0;
  // A field move qualifies by itself. An ending action needs the force option, no remembered field
  // and a code other than a button press.
  const bool field_move = (action & ca::kFieldClass) != 0;
  const bool applies = field_move || ((action & ca::kEnds) != 0 && force && state.remembered_field == 0 &&
                                      ca::code_of(action) != ca::kButtonPress);
  if (!applies) return action;
  const std::uint8_t control = get<fa::ProgramControl>(place.definition.s2);
  if (!(control == 'a' || control == 'o' || (control == 'm' && modified))) return action;
  ConverseWaitState& cells = converse_wait_state();
  const ConverseArea data = runtime_context().converse.data_area();
  const std::int16_t key = data.get<converse_data::EndingKey>();
  // A pending move to this same field does not leave it, so no return is added unless the ending
  // key is kScrolledToField.
  if (cells.next_field == number && key != kScrolledToField) return action;
  action = static_cast<std::uint16_t>(action | ca::kReturnOnFieldExit);
  // With force on, ending field 7 with a nonzero key stores that key and remembers 7, so the next
  // ending action in field 7 passes unchanged. A field move keeps the key already in cells.key,
  // and a key of 0 remembers nothing.
  if (force) {
    if (!field_move) cells.key = key;
    if (cells.key != 0) state.remembered_field = number;
  }
  return action;
}

}  // namespace wdx
