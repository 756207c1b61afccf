// The function codes that define, read and delete the items of the current panel: fields,
// static items, groups and repeat groups, and the contents of a field.
#include <algorithm>
#include <cstdint>

#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/static_items.h"

namespace wdx {

std::int16_t handle_put_field(std::uint8_t* block) { return static_cast<std::int16_t>(set_field_definition(block)); }
std::int16_t handle_get_field(std::uint8_t* block) { return static_cast<std::int16_t>(get_field_definition(block)); }
std::int16_t handle_put_static(std::uint8_t* block) { return static_cast<std::int16_t>(set_static_definition(block)); }
std::int16_t handle_get_static(std::uint8_t* block) { return static_cast<std::int16_t>(get_static_definition(block)); }
std::int16_t handle_delete_static(std::uint8_t* block) { return static_cast<std::int16_t>(delete_static(block)); }
std::int16_t handle_put_group(std::uint8_t* block) { return static_cast<std::int16_t>(set_group_definition(block)); }
std::int16_t handle_get_group(std::uint8_t* block) { return static_cast<std::int16_t>(get_group_definition(block)); }
std::int16_t handle_put_repeat_group(std::uint8_t* block) {
  return static_cast<std::int16_t>(set_repeat_group_definition(block));
}
std::int16_t handle_get_repeat_group(std::uint8_t* block) {
  return static_cast<std::int16_t>(get_repeat_group_definition(block));
}

// The deletes answer 0 whether or not the item existed.
std::int16_t handle_delete_field(std::uint8_t* block) {
  delete_field(block);
  return 0;
}
std::int16_t handle_delete_group(std::uint8_t* block) {
  delete_group(block);
  return 0;
}
std::int16_t handle_delete_repeat_group(std::uint8_t* block) {
  delete_repeat_group(block);
  return 0;
}

// get-field-contents: the field by number (or by name) and occurrence; the contents go to the
// place of text 2 of the block's variable area, list word 6 the room in and the length out.
std::int16_t handle_get_field_contents(std::uint8_t* block) {
  ParameterBlock b(block);
  const std::uint8_t* name = b.character_length() >= field_attributes::kNameLength ? b.character() : nullptr;
  if (select_field_occurrence(b.binary_word(0), name, b.binary_word(3)) == 1) return 1;
  constexpr std::size_t kValueWord = field_header::kTextLengthWord + field_text::kValue;
  if (!b.has_list_word(kValueWord)) return 0;
  const std::uint32_t before = std::uint32_t{b.list_word(field_header::kTextLengthWord)} +
                               b.list_word(field_header::kTextLengthWord + field_text::kCaption);
  const std::uint32_t variable = b.variable_length();
  std::uint16_t room = before < variable ? static_cast<std::uint16_t>(std::min<std::uint32_t>(b.list_word(kValueWord), variable - before)) : 0;
  char* text = reinterpret_cast<char*>(b.variable()) + std::min(before, variable);
  get_field_contents(text, room, b.character(), b.character_length(), b.binary(), b.binary_length());
  put_u16le(block + parameter_block::kListOffset + 2 * kValueWord, room);
  return 0;
}

}  // namespace wdx
