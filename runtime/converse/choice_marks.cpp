// Decisions where the text leaves room:
// - A choice's callback byte is the callback number's byte plus the choice before it; bytes
//   past the panel's program count (the callback area's size) are neither read nor written,
//   and repeat-group rows take theirs with the rows' own data, which is not kept here yet.
// - Program data is reached only inside the record the panel's program length states.
#include "runtime/converse/choice_marks.h"

#include <algorithm>
#include <cstring>

#include "runtime/converse/occurrence_state.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/text/codepage.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace oi = occurrence_item;

constexpr int kCallbackAreaSlot = 3;
constexpr std::int16_t kCallerAreasAbsent = 1;  // save mode: the program's areas count as absent
constexpr std::int16_t kAnyOccurrence = -1;

std::uint8_t control_kind() { return get<fa::ControlKind>(current_field_place().definition.s2); }
bool in_repeat_group() { return get<fb::RepeatGroupId>(current_field_place().definition.s1) != 0; }
std::int16_t field_number() { return get<fb::Number>(current_field_place().own.s1); }

// Marks kept in the state byte: plain fields outside repeat groups that are not list boxes.
bool mark_in_state_byte() { return !in_repeat_group() && control_kind() != field_kind::kListBox; }

void set_state_mark(bool on) {
  if (std::uint8_t* state = field_state_byte(field_number())) {
    *state = static_cast<std::uint8_t>(on ? *state | panel_runtime::kMarked : *state & ~panel_runtime::kMarked);
  }
}

// The occurrence's flag item, made when it has none: a new one is made on every call.
std::uint8_t* flag_item(std::int16_t occurrence) {
  if (std::uint8_t* found = find_occurrence_item(oi::kFlagKind, occurrence)) return found;
  return make_occurrence_item(oi::kFlagKind, occurrence);
}

// The value list's entry (0 the "on" value, 1 the "off" value; -1 none) over the program length
// into the field's data, in the program's code page; an absent entry writes blanks.
void write_value_entry(int entry) {
  const std::size_t program_length = field_program_length();
  std::size_t list_length = 0;
  const char* list = field_value_list(list_length);
  std::uint8_t* data = list != nullptr ? field_program_data(program_length) : nullptr;
  if (data == nullptr) return;
  auto* target = reinterpret_cast<char*>(data);
  std::memset(target, ' ', program_length);
  const std::size_t from = static_cast<std::size_t>(std::max(entry, 0)) * program_length;
  if (entry >= 0 && from < list_length) ansi_to_oem(std::min(program_length, list_length - from), list + from, target);
}

}  // namespace

std::size_t field_program_length() {
  return static_cast<std::size_t>(std::max<std::int16_t>(get<fb::ProgramLength>(current_field_place().definition.s1), 0));
}

std::size_t field_item_length() {
  return static_cast<std::size_t>(std::max<std::int16_t>(get<fb::ItemLength>(current_field_place().definition.s1), 0));
}

std::uint8_t* field_program_data(std::size_t n) {
  if (n == 0 || current_field_place().own.at == 0) return nullptr;
  std::uint8_t* record = program_data_record();
  if (record == nullptr) return nullptr;
  const std::uint64_t offset = field_data_offset();
  if (offset + n > get_program_length()) return nullptr;
  return record + offset;
}

bool is_empty_data(const std::uint8_t* data, std::size_t length) {
  if (length == 0 || data[0] == 0) return true;
  return std::all_of(data, data + length, [](std::uint8_t c) { return c == ' '; });
}

std::uint8_t* choice_callback_byte(int choice) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || panel.runtime_end == 0 || choice < 1 || in_repeat_group()) return nullptr;
  const std::int16_t save_mode = converse_state().save_mode;
  if (save_mode != -1 && (save_mode & kCallerAreasAbsent) != 0) return nullptr;
  const std::uint32_t callback = field_callback_index();
  if (callback == 0) return nullptr;
  const std::uint64_t index = std::uint64_t{callback} - 1 + static_cast<std::uint64_t>(choice - 1);
  if (index >= get_program_count()) return nullptr;
  const std::uint64_t address =
      get_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(kCallbackAreaSlot));
  auto* area = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(address));
  return area != nullptr ? area + index : nullptr;
}

int set_item_marked(int flags, std::int16_t occurrence) {
  if (current_field_place().own.at == 0) return 0;
  const bool on = (flags & kMarkItem) != 0;
  if (mark_in_state_byte()) {
    set_state_mark(on);
  } else if (std::uint8_t* item_flags = flag_item(occurrence)) {
    *item_flags = static_cast<std::uint8_t>(on ? *item_flags | oi::kMarked : *item_flags & ~oi::kMarked);
    if (on) set_state_mark(true);
  }
  if ((flags & kMarkStateOnly) != 0) return 0;
  const bool list = control_kind() == field_kind::kListBox;
  if (std::uint8_t* callback = choice_callback_byte(list ? occurrence : 1)) *callback = on ? 'y' : 'n';
  if (list || field_program_length() == 0) return 0;
  std::size_t list_length = 0;
  field_value_list(list_length);
  write_value_entry(on ? 0 : (list_length > field_program_length() ? 1 : -1));
  return 0;
}

int current_item_marked() {
  if (current_field_place().own.at == 0) return 0;
  if (mark_in_state_byte()) {
    const std::uint8_t* state = field_state_byte(field_number());
    return state != nullptr && (*state & panel_runtime::kMarked) != 0 ? 1 : 0;
  }
  if (control_kind() == field_kind::kListBox) {
    const std::uint8_t* item_flags = find_occurrence_item(oi::kFlagKind, kAnyOccurrence);
    if (item_flags == nullptr || (*item_flags & oi::kMarked) == 0) return 0;
    return oi::Occurrence::get(item_flags - oi::Flags::offset);
  }
  const std::int16_t occurrence = get<fb::Occurrence>(current_field_place().own.s1);
  const std::uint8_t* item_flags = find_occurrence_item(oi::kFlagKind, occurrence);
  return item_flags != nullptr && (*item_flags & oi::kMarked) != 0 ? 1 : 0;
}

const char* list_items(std::size_t& length) {
  const std::size_t program_length = field_program_length();
  if (program_length > field_item_length()) {
    if (const std::uint8_t* data = field_program_data(program_length)) {
      length = program_length;
      return reinterpret_cast<const char*>(data);
    }
  }
  return field_initial_value(length);
}

int find_list_item(const char* text, std::size_t length) {
  const std::size_t item_length = field_item_length();
  std::size_t items_length = 0;
  const char* items = list_items(items_length);
  if (items == nullptr || item_length == 0) return 0;
  const auto at = [](const char* s, std::size_t n, std::size_t i) { return i < n ? s[i] : ' '; };
  int number = 1;
  for (std::size_t start = 0; start < items_length; start += item_length, ++number) {
    const std::size_t n = std::min(item_length, items_length - start);
    bool equal = true;
    for (std::size_t i = 0; i < item_length && equal; ++i) equal = at(items + start, n, i) == at(text, length, i);
    if (equal) return number;
  }
  return 0;
}

}  // namespace wdx
