/*
 * Gathers the facts that the native input routines decide by and carries their results into the
 * program's data. The field record and data helpers work on whatever field is current at the call,
 * so the right field must be selected first, while the refusal test goes by a snapshot taken
 * earlier. A translated key is stored in the converse data, where it is read back as the last key.
 * The published input shares its pointers through the entry_edit state of the converse layer.
 */
#include "runtime/converse/native_field_parts.h"

#include "runtime/converse/choice_marks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/common/converse_block.h"
#include "runtime/converse/converse_events.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/key_translation.h"
#include "runtime/converse/occurrence_state.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/text/codepage.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;

}  // namespace

// Number, occurrence and position come from the field's own record, attributes and lengths from
// its definition. The result is a copy that does not follow later changes; without a current field
// it keeps its zero defaults.
NativeField native_field() {
  const FieldPlace place = current_field_place();
  NativeField field;
  if (place.own.at == 0) return field;
  const SectionPlace& attributes = place.definition.s2;
  field.number = get<fb::Number>(place.own.s1);
  field.occurrence = get<fb::Occurrence>(place.own.s1);
  field.kind = get<fa::ControlKind>(attributes);
  field.type = get<fa::DataType>(attributes);
  field.usage = get<fa::Usage>(attributes);
  field.mnemonic = get<fa::Mnemonic>(attributes);
  field.required = get<fa::Required>(attributes);
  field.blank_first = get<fa::BlankFirst>(attributes);
  field.current_colour = get<fa::CurrentColour>(attributes);
  field.flags48 = get<fa::Flags48>(attributes);
  field.key_code = get<fb::HelpKey>(place.own.s1);
  field.group = get<fb::GroupId>(place.own.s1);
  field.column = get<fb::Column>(place.own.s1);
  field.program_length = std::max<std::int16_t>(get<fb::ProgramLength>(place.definition.s1), 0);
  // A negative length becomes 0 here, since the list code casts it to size_t, where -1 would turn
  // into a huge count.
  field.item_length = std::max<std::int16_t>(get<fb::ItemLength>(place.definition.s1), 0);
  field.protection = get_display_protection();
  return field;
}

bool refuses_input(const NativeField& field) {
  switch (field.protection) {
    case fa::kDisplayOnly:
    case fa::kGreyed:
    case fa::kHidden:
    case 'p':
      return true;
    default:
      return false;
  }
}

std::uint16_t translate_field_key(std::int16_t key) {
  const std::uint16_t action = translate_converse_key(key, converse_key_context(false));
  runtime_context().converse.data_area().put<converse_data::EndingKey>(key);
  converse_layer_state().loop.previous_key = key;
  return action;
}

std::int16_t last_field_key() { return runtime_context().converse.data_area().get<converse_data::EndingKey>(); }

char* field_data_bytes(std::size_t& length) {
  length = field_program_length();
  char* data = reinterpret_cast<char*>(field_program_data(length));
  // Zeroed along with a null answer, so a caller that goes by the length alone copies nothing.
  if (data == nullptr) length = 0;
  return data;
}

std::uint8_t* field_callback_byte() { return choice_callback_byte(1); }

const char* field_record_text(std::size_t index, std::size_t& length) {
  length = 0;
  const FieldPlace place = current_field_place();
  if (place.own.at == 0 || index >= field_header::kTextCount) return nullptr;
  std::size_t start = 0;
  // The texts lie one after another in section 3, so a text starts at the sum of the lengths
  // before it. With lengths 5, 0 and 7, text 2 covers bytes 5 to 11 and needs a section of at
  // least 12 bytes, while text 1 is empty and answers null.
  for (std::size_t i = 0; i < index; ++i) start += header_word(place.definition, field_header::kTextLengthWord + i);
  const std::size_t size = header_word(place.definition, field_header::kTextLengthWord + index);
  if (size == 0 || start + size > place.definition.s3.length) return nullptr;
  length = size;
  return reinterpret_cast<const char*>(section_bytes(place.definition.s3)) + start;
}

std::uint8_t group_select_type(std::int16_t group) {
  if (group <= 0) return 0;
  RuntimeContext& context = runtime_context();
  // The lookup moves the context's current group, so the caller's group is remembered and put back
  // whether or not the search succeeds.
  const CurrentRecord remembered = context.group;
  std::uint8_t select = 0;
  if (find_group(group) == 0) select = get<group_attributes::SelectType>(record_place(context.group.record).s2);
  context.group = remembered;
  return select;
}

void write_program_text(const char* text, std::size_t length, std::size_t limit) {
  std::size_t room = 0;
  char* data = field_data_bytes(room);
  if (data == nullptr) return;
  // The whole Program length is blanked first, so a shorter text leaves nothing of the old value
  // behind. A text of 3 with limit 2 and room for 8 ends as 2 characters and 6 blanks.
  std::memset(data, ' ', room);
  const std::size_t n = std::min({length, limit, room});
  if (n != 0) ansi_to_oem(n, text, data);
}

// The state receives pointers to the caller's own variables, so these must outlive this object.
PublishedInput::PublishedInput(bool& modified, char* buffer, int length, int* first_visible) {
  EntryEditState& state = converse_layer_state().entry_edit;
  state.buffer = buffer;
  state.length = buffer != nullptr ? length : 0;
  state.modified = &modified;
  state.first_visible = first_visible;
}

PublishedInput::~PublishedInput() {
  EntryEditState& state = converse_layer_state().entry_edit;
  // Cleared rather than set back to earlier values, so a second instance living inside the first
  // would end the first one's publication too.
  state.buffer = nullptr;
  state.length = 0;
  state.modified = nullptr;
  state.first_visible = nullptr;
}

}  // namespace wdx
