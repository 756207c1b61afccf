#include "runtime/converse/stored_input.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/converse/occurrence_state.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_row_place.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace fa = field_attributes;
namespace oi = occurrence_item;

constexpr char kProgramData = 'p';

std::int16_t current_occurrence() { return get<fb::Occurrence>(current_field_place().own.s1); }

bool field_is_shown() {
  const std::uint8_t* state = field_state_byte(get<fb::Number>(current_field_place().own.s1));
  return state != nullptr && (*state & panel_runtime::kShown) != 0;
}

std::uint32_t positive(std::int16_t word) { return static_cast<std::uint32_t>(std::max<std::int16_t>(word, 0)); }

// Where the current occurrence's bytes lie in the caller's record: a row scrolled into view
// stores into its own row.
// Null when the bytes would pass the end of the record the program stated.
std::uint8_t* record_place_of_field(std::uint8_t* record, std::uint32_t length) {
  if (field_rows_in_row_buffer()) return group_row_data_ptr();
  const std::uint64_t offset = std::uint64_t{field_data_offset()} + scrolled_row_bytes();
  if (offset + length > get_program_length()) return nullptr;
  return record + offset;
}

}  // namespace

int set_occurrence_value(const char* value, std::size_t length) {
  if (current_field_place().own.at == 0) return 0;
  const std::size_t size = occurrence_value_size();
  length = std::min(length, size);
  const std::int16_t occurrence = current_occurrence();
  int changed = 0;
  std::uint8_t* stored = find_occurrence_item(oi::kValueKind, occurrence);
  if (stored != nullptr) {
    if (field_is_shown()) {
      if (value == nullptr || std::memcmp(stored, value, length) == 0) return 0;
      changed = 1;
    }
  } else if (positive(get<fb::ProgramLength>(current_field_place().definition.s1)) > 0) {
    stored = make_occurrence_item(oi::kValueKind, occurrence);
  }
  if (stored == nullptr) return 0;
  if (value != nullptr) {
    std::memcpy(stored, value, length);
  } else {
    std::memset(stored, ' ', length);
  }
  return changed;
}

int store_field_input(const char* text) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const std::uint32_t program_length = positive(get<fb::ProgramLength>(place.definition.s1));
  const std::uint32_t item_length = positive(get<fb::ItemLength>(place.definition.s1));
  const bool combo = get<fa::ControlKind>(place.definition.s2) == field_kind::kComboBox;
  const std::uint32_t value_size = occurrence_value_size();
  // The parse writes its whole data length (the program length with the program-length flag),
  // and the copies below take the program length and the value size from the area: it holds all
  // of them, and what lies past the parsed data is the area's NUL, as it is below 500.
  const int data_length = parse_field_input(nullptr, kProgramData, nullptr);
  const std::size_t area_size = std::max<std::size_t>(
      {kParseAreaSize, static_cast<std::size_t>(std::max(data_length, 0)), program_length, value_size});
  std::vector<char> area(area_size, 0);
  const int parsed = std::max(parse_field_input(text, kProgramData, area.data()), 0);

  bool to_record = false;
  std::uint32_t copied = 0;
  if (std::uint8_t* record = program_length > 0 ? program_data_record() : nullptr) {
    copied = combo && program_length > item_length ? item_length : program_length;
    if (std::uint8_t* target = record_place_of_field(record, copied)) {
      std::memcpy(target, area.data(), copied);
      to_record = true;
    } else {
      copied = 0;
    }
  }

  const std::int16_t occurrence = current_occurrence();
  std::uint8_t* stored = find_occurrence_item(oi::kValueKind, occurrence);
  if (stored == nullptr) {
    const bool record_holds_it = to_record && copied >= static_cast<std::uint32_t>(parsed) &&
                                 converse_state().save_mode == 0 &&
                                 (panel_options::Flags67::get(panel_bytes(runtime_context().panel.options)) &
                                  panel_options::kOldDataHandling) == 0;
    if (!record_holds_it) stored = make_occurrence_item(oi::kValueKind, occurrence);
  }
  if (stored != nullptr) std::memcpy(stored, area.data(), value_size);
  return 0;
}

}  // namespace wdx
