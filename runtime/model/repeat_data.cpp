// Where an occurrence finds its data, colour and protection bytes: in the program's record and
// callback areas, scrolled by the group's first visible row, or, for a group with a row-buffer
// slot, in the rows the slot holds. Only the loaded rows are ever reached.
#include "runtime/model/repeat_data.h"

#include <algorithm>

#include "runtime/model/converse_state.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_row_buffer.h"
#include "runtime/model/repeat_row_hooks.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/virtual_rows.h"

namespace wdx {

namespace {

namespace rf = repeat_fixed;
namespace fb = field_base;

// Finds the bytes behind the current field's occurrence: its data as a pointer, its colour or
// protection as a single byte. Both entry points first need a panel image with a runtime area and
// a current field, then look up the field's repeat group by id. Without a group the field's plain
// place is used; with one, the row is worked out from the first visible row and read from the
// program's areas or from the group's row-buffer slot. Slot rows are counted from the first loaded
// one, and a row that is not loaded gives null or 0.
constexpr int kProgramDataSlot = 1;
constexpr std::int16_t kSaveModeIgnorePointers = 0x01;
constexpr std::uint8_t kLayerOverrides = 0x20;  // panel options byte 66
constexpr std::uint8_t kBeyondRows = 'o';

bool pointers_valid() {
  // A mode of -1 has every bit set, so it is tested on its own before the bit that turns the
  // pointers off.
  const std::int16_t mode = converse_state().save_mode;
  return mode == -1 || (mode & kSaveModeIgnorePointers) == 0;
}

// Reads through the panel block without a check, so has_runtime_area must have held first.
std::uint8_t* program_record() {
  const CurrentPanel& panel = runtime_context().panel;
  const std::uint64_t address = get_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(kProgramDataSlot));
  return reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(address));
}

bool has_runtime_area() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel.has_image && panel.runtime_end != 0 && runtime_context().field.record != 0;
}

// The record of a repeat group by id, without changing the current one.
RecordPlace repeat_group_of(std::int16_t id) {
  const CurrentPanel& panel = runtime_context().panel;
  if (id == 0) return {};
  // A record length of zero ends the walk. A place whose at is 0 tells the callers that there is
  // no group.
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::repeat_groups, offset)) != 0;
       offset += length) {
    const RecordPlace record = record_place(panel.repeat_groups + offset);
    if (get<rf::Id>(record.s1) == id) return record;
  }
  return {};
}

// length bytes at an offset of the program's record, null when they pass its stated length.
std::uint8_t* in_program_record(std::uint8_t* record, std::int64_t offset, std::int64_t length) {
  // The sum is taken in 64 bits, so a large scrolled offset cannot wrap round and pass the test.
  if (record == nullptr || offset < 0 || offset + length > std::int64_t{get_program_length()}) return nullptr;
  return record + offset;
}

}  // namespace

std::uint8_t* group_row_data_ptr() {
  if (!has_runtime_area() || !pointers_valid()) return nullptr;
  const FieldPlace place = current_field_place();
  std::uint8_t* record = program_record();
  const std::int64_t length = std::max<std::int16_t>(get<fb::ProgramLength>(place.definition.s1), 0);
  const std::int64_t offset = field_data_offset();
  const RecordPlace group = repeat_group_of(get<fb::RepeatGroupId>(place.definition.s1));
  if (group.at == 0) return in_program_record(record, offset, length);
  const std::int64_t row_length = get<rf::RowLength>(group.s1);
  const std::int64_t top = get<rf::FirstVisible>(group.s1);
  const std::int16_t slot_number = get<rf::RowBufferSlot>(group.s1);
  // Without a slot the whole table lies in the program's record, and scrolling just moves the
  // offset: 120 with first visible row 3 and rows of 50 bytes gives 270.
  if (slot_number != 1 && slot_number != 2) return in_program_record(record, offset + top * row_length, length);

  const RowBufferSlot slot(slot_number);
  if (row_length <= 0) return nullptr;
  // The occurrence's row among the slot's rows and its bytes within the row.
  const std::int64_t from_start = offset - slot.start_offset();
  if (from_start < 0) return nullptr;
  // With offset 130, start 100, rows of 20 bytes and top 5, the distance 30 gives row 6 and column
  // 10. If the first loaded row is 4, the data is at 2 * 20 + 10 = 50 in the loaded rows.
  const std::int64_t row = top + from_start / row_length;
  const std::int64_t column = from_start % row_length;
  // A field that would run over the end of its row is refused, as its last bytes would belong to
  // the next row.
  if (!slot.holds_row(row) || column + length > row_length) return nullptr;
  const std::int64_t in_rows = (row - slot.first_loaded()) * row_length + column;

  const std::uint64_t pointer = slot.row_pointer();
  std::uint8_t* rows = nullptr;
  if (pointer == row_buffer::kLayerRows) {
    rows = repeat_row_hooks().locate_occurrence_data(static_cast<std::int16_t>(slot_number - 1));
  } else if (pointer == row_buffer::kNoPointer) {
    rows = virtual_rows_data(row_buffer::item_key(slot_number));
    const std::uint8_t* item = find_runtime_item(row_buffer::item_key(slot_number));
    // The rows begin some way into the item, so that distance counts towards the item's stated
    // length.
    if (rows == nullptr || item == nullptr ||
        (rows - item) + in_rows + length > std::int64_t{row_buffer::file_item::Length::get(item)}) {
      return nullptr;
    }
  } else if (pointer == row_buffer::kProgramAreas) {
    // Here the loaded rows themselves begin at the slot's start offset in the record, so the
    // offset is built from the loaded position and not from the scrolled row.
    return in_program_record(record, std::int64_t{slot.start_offset()} + in_rows, length);
  } else {
    rows = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(pointer));
  }
  return rows != nullptr ? rows + in_rows : nullptr;
}

std::uint8_t occurrence_override_data(const std::uint8_t* area_byte, char kind, std::int16_t occurrence) {
  if (area_byte == nullptr || !has_runtime_area()) return 0;
  const FieldPlace place = current_field_place();
  const RecordPlace group = repeat_group_of(get<fb::RepeatGroupId>(place.definition.s1));
  std::uint8_t answer = 0;
  std::int64_t index = 0;
  if (group.at == 0) {
    answer = *area_byte;
  } else {
    const std::int64_t own = std::max<std::int16_t>(get<fb::Occurrence>(place.own.s1), 1);
    // Rows count from zero, occurrences from one. For -1 the field's own occurrence is scrolled:
    // first visible 10 and occurrence 3 give row 12. An explicit occurrence is taken as an
    // absolute row.
    const std::int64_t row =
        occurrence == -1 ? get<rf::FirstVisible>(group.s1) + own - 1 : std::max<std::int16_t>(occurrence, 1) - 1;
    const std::int64_t rows = std::int64_t{get<rf::Rows>(group.s1)} * std::max<std::int16_t>(get<rf::Across>(group.s1), 1);
    // Only kind 't' can tell a row past the table from a byte of 0. Both early returns also skip
    // the layer hook below.
    if (row >= rows) return kind == 't' ? kBeyondRows : 0;
    if (row < 0) return 0;
    const std::int64_t members = std::max<std::int16_t>(get<rf::MemberCount>(group.s1), 1);
    index = row * members;
    const std::int16_t slot_number = get<rf::RowBufferSlot>(group.s1);
    if (slot_number != 1 && slot_number != 2) {
      answer = area_byte[index];
    } else {
      const RowBufferSlot slot(slot_number);
      const std::uint64_t pointer = kind == 'a' ? slot.colour_pointer() : slot.protection_pointer();
      // The slot holds the bytes of its loaded rows only, counted from the first of them.
      const std::int64_t loaded = index - std::int64_t{slot.first_loaded()} * members;
      if (pointer == row_buffer::kProgramAreas) {
        answer = slot.holds_row(row) ? area_byte[loaded] : 0;
      } else if (pointer != row_buffer::kNoPointer && pointer != row_buffer::kLayerRows && slot.holds_row(row)) {
        // The slot's pointer is shared by the group's members, so the field's distance from the
        // first callback is added. The index for the hook moves by the same amount but still
        // counts from the table's first row.
        index += std::int64_t{field_callback_index()} - slot.first_callback();
        const std::int64_t at = loaded + std::int64_t{field_callback_index()} - slot.first_callback();
        if (at >= 0) answer = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(pointer))[at];
      }
    }
  }
  const CurrentPanel& panel = runtime_context().panel;
  // The hook gets the answer by address and may replace it, even where no byte was found and it is
  // still 0. The index is clamped to fit the hook's 16-bit argument.
  if ((panel_options::Flags66::get(panel.block + panel.options) & kLayerOverrides) != 0) {
    repeat_row_hooks().compute_field_attribute(&answer, static_cast<std::int16_t>(std::clamp<std::int64_t>(index, -32768, 32767)), kind);
  }
  return answer;
}

}  // namespace wdx
