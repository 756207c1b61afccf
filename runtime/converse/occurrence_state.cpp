/*
 * Keeps per-occurrence field state as variable-length items in a list inside the panel block. A
 * key is worked out from the current field and the occurrence asked for, a walk over the list
 * finds the item's block offset, and the offset is turned into a pointer to its flags or value.
 * Offsets are carried between the steps because making room can move the block; for the same
 * reason a pointer answered earlier must not be used after another item is made. The current field
 * has to be selected before an item is looked up or made.
 */
#include "runtime/converse/occurrence_state.h"

#include <algorithm>

#include "runtime/model/converse_state.h"
#include "runtime/model/field_lookups.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/runtime_item_list.h"

namespace wdx {

namespace {

namespace oi = occurrence_item;
namespace fb = field_base;
namespace fa = field_attributes;

constexpr std::uint16_t kAnyOccurrence = 0xFFFF;  // a list box's item keeps its occurrence
constexpr int kProgramDataSlot = 1;

std::uint8_t* block_at(std::uint32_t offset) { return runtime_context().panel.block + offset; }

// The first visible row of a repeat group (0 when there is none of that id).
std::uint16_t first_visible_row(std::int16_t group) {
  const std::uint32_t start = area_start(ImageArea::repeat_groups);
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::repeat_groups, offset)) != 0;
       offset += length) {
    const RecordPlace record = record_place(start + offset);
    if (get<repeat_fixed::Id>(record.s1) == group) {
      // A negative first row counts as 0, so adding it to an occurrence cannot lower the number.
      return static_cast<std::uint16_t>(std::max<std::int16_t>(get<repeat_fixed::FirstVisible>(record.s1), 0));
    }
  }
  return 0;
}

// Value items of a repeat group's field keep the occurrence they are given where the row data
// is kept by the caller or by the pictures themselves.
bool value_keeps_given_occurrence(std::uint8_t kind_letter) {
  const CurrentPanel& panel = runtime_context().panel;
  if (kind_letter == field_kind::kPicture) return true;
  if ((panel_options::Flags67::get(panel.block + panel.options) & panel_options::kOldDataHandling) != 0) return true;
  // The program data record is itself null for odd save modes other than -1, so with data bound
  // this holds for modes such as 2 or -1 and fails for 0, 1 or 3.
  return converse_state().save_mode != 0 && program_data_record() != nullptr;
}

struct ItemKey {
  std::int16_t field = 0;
  std::uint16_t occurrence = 0;
  bool any_occurrence = false;  // a list box: its one item, whatever its occurrence
};

ItemKey item_key(int kind, std::int16_t occurrence) {
  const FieldPlace place = current_field_place();
  const std::uint8_t letter = get<fa::ControlKind>(place.definition.s2);
  ItemKey key;
  key.field = master_field_number();
  key.any_occurrence = letter == field_kind::kListBox;
  key.occurrence = static_cast<std::uint16_t>(occurrence);
  // Returns before the first visible row is added, since 65535 plus 3 would wrap to 2 in 16 bits
  // and lose its special meaning.
  if (key.occurrence == kAnyOccurrence && key.any_occurrence) return key;
  if (key.occurrence == 0 && !key.any_occurrence) key.occurrence = 1;
  const std::int16_t group = get<fb::RepeatGroupId>(place.definition.s1);
  // Turns a row on the screen into a row of the whole group: occurrence 2 with first visible row 5
  // becomes 7. A value item whose occurrence is kept as given stays at 2.
  if (group != 0 && !(kind == oi::kValueKind && value_keeps_given_occurrence(letter))) {
    key.occurrence = static_cast<std::uint16_t>(key.occurrence + first_visible_row(group));
  }
  return key;
}

// The block offset of the first item of the key, 0 none.
std::uint32_t find_item(const ItemKey& key) {
  // Zero can stand for "not found" because an existing list never starts at block offset 0.
  const RuntimeItemList list = runtime_item_list();
  if (list.at == 0) return 0;
  const std::uint8_t* items = block_at(list.at);
  for (std::uint32_t offset = 0, length = 0; (length = occurrence_item_length(items, list.length, offset)) != 0;
       offset += length) {
    const std::uint8_t* item = items + offset;
    if (oi::FieldNumber::get(item) != key.field) continue;
    if (key.any_occurrence || oi::Occurrence::get(item) == key.occurrence) return list.at + offset;
  }
  return 0;
}

std::uint8_t* answer_of(std::uint32_t item_at, int kind) {
  if (item_at == 0) return nullptr;
  std::uint8_t* item = block_at(item_at);
  if (kind != oi::kValueKind) return item + oi::Flags::offset;
  const auto length = static_cast<std::uint32_t>(oi::Length::get(item));
  // A value is answered when it was stored and the item still holds the size the field needs now.
  // A scroll bar's 2 bytes need an item of 12, so one of 10 answers null; the value then starts at
  // byte 8, behind the header.
  if ((oi::Flags::get(item) & oi::kValueStored) == 0 || length < oi::value_item_size(occurrence_value_size())) {
    return nullptr;
  }
  return item + oi::kValueOffset;
}

}  // namespace

std::uint32_t occurrence_item_length(const std::uint8_t* list, std::uint32_t list_length, std::uint32_t offset) {
  // The offset is tested before the subtraction, which therefore cannot wrap. An accepted length
  // is at least 8, so a walk always moves forward. In a list of 20 bytes, an item at offset 12
  // claiming 10 bytes reaches past the end and stops the walk.
  if (list == nullptr || offset >= list_length || list_length - offset < oi::kHeaderSize) return 0;
  const std::int16_t length = oi::Length::get(list + offset);
  if (length < static_cast<std::int16_t>(oi::kHeaderSize) || (length & 1) != 0) return 0;
  if (static_cast<std::uint32_t>(length) > list_length - offset) return 0;
  return static_cast<std::uint32_t>(length);
}

std::uint32_t occurrence_value_size() {
  const FieldPlace place = current_field_place();
  const auto word = [](std::int16_t value) { return static_cast<std::uint32_t>(std::max<std::int16_t>(value, 0)); };
  const std::uint32_t item_length = word(get<fb::ItemLength>(place.definition.s1));
  switch (get<fa::ControlKind>(place.definition.s2)) {
    case field_kind::kVerticalBar:
    case field_kind::kHorizontalBar: return 2;
    case field_kind::kListBox: return item_length + 2;
    case field_kind::kComboBox: return item_length;
    default: break;
  }
  return std::max(word(get<fb::MaximumLength>(place.definition.s1)), word(get<fb::ProgramLength>(place.definition.s1)));
}

std::uint8_t* find_occurrence_item(int kind, std::int16_t occurrence) {
  if (current_field_place().own.at == 0 || runtime_item_list().at == 0) return nullptr;
  const ItemKey key = item_key(kind, occurrence);
  const std::uint32_t at = find_item(key);
  // Looking up a list box's item also renumbers it: the occurrence asked for is written into it,
  // even if the answer below is null. Asking with 0xFFFF leaves the stored one alone.
  if (at != 0 && key.any_occurrence && static_cast<std::uint16_t>(occurrence) != kAnyOccurrence) {
    oi::Occurrence::put(block_at(at), static_cast<std::uint16_t>(occurrence));
  }
  return answer_of(at, kind);
}

std::uint8_t* make_occurrence_item(int kind, std::int16_t occurrence) {
  if (current_field_place().own.at == 0 || runtime_item_list().at == 0) return nullptr;
  const ItemKey key = item_key(kind, occurrence);
  const std::uint32_t needed =
      kind == oi::kValueKind ? oi::value_item_size(occurrence_value_size()) : oi::kFlagItemSize;
  if (needed > oi::kLargestItem) return nullptr;
  std::uint32_t at = kind == oi::kValueKind ? find_item(key) : 0;
  if (at != 0) {
    const auto length = static_cast<std::uint32_t>(oi::Length::get(block_at(at)));
    if (length < needed) {
      // The position is kept relative to the list because opening room may move both block and
      // list, and it is rebased afterwards. An item of 12 bytes that needs 30 gets 18 more at its
      // end, ahead of the next item.
      const std::uint32_t list_offset = at - runtime_item_list().at;
      if (!open_runtime_item_room(at + length, needed - length)) return nullptr;
      at = runtime_item_list().at + list_offset;
    }
  } else {
    const RuntimeItemList list = runtime_item_list();
    const std::uint32_t list_offset = list.length;
    if (!open_runtime_item_room(list.at + list.length, needed)) return nullptr;
    at = runtime_item_list().at + list_offset;
  }
  std::uint8_t* item = block_at(at);
  // An item already longer than needed keeps its length. Lowering 30 to 12 would make the next
  // walk read a header in the middle of this item's bytes.
  oi::Length::put(item, static_cast<std::int16_t>(std::max(needed, static_cast<std::uint32_t>(oi::Length::get(item)))));
  oi::FieldNumber::put(item, key.field);
  if (!(key.any_occurrence && key.occurrence == kAnyOccurrence)) oi::Occurrence::put(item, key.occurrence);
  // Must be set before the answer is formed, which is null for a value item without this flag.
  if (kind == oi::kValueKind) oi::Flags::put(item, static_cast<std::uint8_t>(oi::Flags::get(item) | oi::kValueStored));
  // Records in the field's state byte that it has an item of this kind, bit 2 for a value and bit
  // 4 for flags.
  if (std::uint8_t* state = field_state_byte(key.field)) *state = static_cast<std::uint8_t>(*state | kind);
  return answer_of(at, kind);
}

std::uint8_t* program_data_record() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image || panel.runtime_end == 0) return nullptr;
  const std::int16_t save_mode = converse_state().save_mode;
  // In two's complement -1 has its lowest bit set as well, so it needs its own test to be kept
  // apart from the odd modes that hide the record.
  if (save_mode != -1 && (save_mode & 1) != 0) return nullptr;
  const std::uint64_t address =
      get_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(kProgramDataSlot));
  return reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(address));
}

}  // namespace wdx
