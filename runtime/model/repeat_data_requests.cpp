/*
 * Moves a repeat group's view and row window as a parameter block asks, and reports the group's
 * positions back as absolute rows. set_repeat_data works in order: slot and loaded rows first,
 * then the first visible row, the current occurrence and the row count, because each later value
 * is computed from the base row or top settled before it. get_repeat_data adds up what the setter
 * took apart: base row plus relative position. Both act on the current selection in
 * runtime_context(), so helpers that select fields or groups put the earlier selection back. Group
 * id -1 leaves this path and addresses the paged window.
 */
#include "runtime/model/repeat_data_requests.h"

#include <algorithm>
#include <cstring>

#include "runtime/common/converse_block.h"
#include "runtime/common/parameter_block.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_conversation.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/paged_window.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_group_redraw.h"
#include "runtime/model/repeat_group_rows.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/repeat_row_buffer.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/converse_state.h"

namespace wdx {

namespace {

namespace rb = repeat_data_block;
namespace rp = repeat_data_block::position;
namespace rf = repeat_fixed;
namespace wi = row_buffer::window_item;

constexpr std::int16_t kPagedWindow = -1;
constexpr std::int16_t kSaveModeIgnorePointers = 0x01;
constexpr std::uint8_t kHighlightRow = 'h';  // a field group's select type

// Saturates instead of wrapping: an absolute row of 40000 becomes 32767, where a plain cast would
// give -25536.
std::int16_t clamp_word(std::int64_t value) { return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767)); }

// The position part, null when the list does not reach it or it is too short for its words.
std::uint8_t* position_part(const ParameterBlock& b) {
  if (!b.has_list_word(rb::kPositionPartWord) || b.list_word(rb::kPositionPartWord) < rp::kSize) return nullptr;
  return b.area(rb::kPositionPartWord);
}

// Slots and group records are reached through the panel block, so both requests answer 1 for a
// repeat group when the block, its image or its runtime area is absent.
bool has_runtime_area() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel.has_image && panel.runtime_end != 0;
}

RecordPlace current_group() { return record_place(runtime_context().repeat_group.record); }

// The data offset and callback index of the group's first member.
void first_member_place(std::uint32_t& offset, std::uint32_t& callback) {
  // select_field replaces the shared current field, so it is copied here and put back at the end.
  // Both results stay 0 when the group has no members or its first member cannot be selected.
  const CurrentField before = runtime_context().field;
  offset = callback = 0;
  if (repeat_group_member_count() != 0 && select_field(repeat_group_member(0)) == 0) {
    offset = field_data_offset();
    callback = field_callback_index();
  }
  runtime_context().field = before;
}

// The group's second member belongs to a field group that highlights its current row.
bool rows_highlighted() {
  if (repeat_group_member_count() < 2) return false;
  // Both selections are saved because select_field changes the field and find_group the group; the
  // caller goes on using them.
  const CurrentField field = runtime_context().field;
  const CurrentRecord group = runtime_context().group;
  bool highlighted = false;
  if (select_field(repeat_group_member(1)) == 0) {
    const std::int16_t id = get<field_base::GroupId>(current_field_place().definition.s1);
    // Id 0 means the field is in no field group, and the order of the tests matters: the select
    // type is read only after find_group has made that group current.
    highlighted = id != 0 && find_group(id) == 0 &&
                  get<group_attributes::SelectType>(record_place(runtime_context().group.record).s2) == kHighlightRow;
  }
  runtime_context().field = field;
  runtime_context().group = group;
  return highlighted;
}

// The occurrence the ended conversation asked to come back to (w4) counts from the group's
// base row like word 8: when the base moves, it moves along, so that the next conversation
// starts on the same absolute row.
void move_start_occurrence(std::int16_t id, std::int64_t base_moved_by) {
  // With the base moved by 20, start occurrence 25 becomes 5; moved by -20, it becomes 45. An
  // occurrence of 0 or less names no row and stays as it is.
  const ConverseArea data = runtime_context().converse.data_area();
  if (base_moved_by == 0) return;
  const std::int16_t occurrence = data.get<converse_data::StartOccurrence>();
  if (occurrence <= 0) return;
  // Finding out whether the start field belongs to this repeat group means selecting it, so the
  // three selections are restored before either outcome is acted on. A start field of another
  // group must not be shifted by this group's base.
  const RuntimeContext kept = runtime_context();
  const bool in_group = select_field(data.get<converse_data::StartField>()) == 0 &&
                        get<field_base::RepeatGroupId>(current_field_place().definition.s1) == id;
  runtime_context().field = kept.field;
  runtime_context().group = kept.group;
  runtime_context().repeat_group = kept.repeat_group;
  if (!in_group) return;
  // A row in front of the new base is out of reach: the first row is the nearest.
  data.put<converse_data::StartOccurrence>(
      static_cast<std::int16_t>(std::clamp<std::int64_t>(occurrence - base_moved_by, 1, row_buffer::kMostRows)));
}

int set_window_page_data(const ParameterBlock& b, const std::uint8_t* position) {
  // The block's own word wins; the position part is consulted only when that word is 0. Its 32-bit
  // value is saturated to fit the page word.
  std::int16_t page = b.binary_word(1);
  if (page == 0 && position != nullptr) page = clamp_word(rp::CurrentRow::get(position));
  // Stays 0 unless the count mode is 1, or -1 with a position part present.
  std::int16_t count = 0;
  const std::int16_t count_mode = b.binary_word(7);
  if (count_mode == 1) count = b.binary_word(8);
  if (count_mode == -1 && position != nullptr) count = clamp_word(rp::TotalRows::get(position));
  return set_window_page(page, count);
}

// The slot pointers that buffer mode m sets (1: the variable area's three pointers, 2: this
// block's parts, 3: the program's own areas, 4: the application converse layer's rows).
bool slot_pointers(const ParameterBlock& b, int m, std::uint64_t pointers[3]) {
  // The order is rows, colours, protection. In mode 1 a variable area of 16 bytes yields two
  // pointers and 0 for the third, so nothing is read past its end. An unknown mode returns false
  // and leaves the caller's array untouched.
  switch (m) {
    case 1:
      for (std::size_t i = 0; i < 3; ++i) {
        pointers[i] = b.variable_length() >= 8 * (i + 1) ? get_u64le(b.variable() + 8 * i) : 0;
      }
      return true;
    case 2:
      for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t word = rb::kRowPartWord + i;
        // A part of length 0 is absent and gets the no-pointer mark instead of an address, which
        // would point at whatever part follows it.
        pointers[i] = b.list_word(word) != 0
                          ? static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(b.area(word)))
                          : row_buffer::kNoPointer;
      }
      return true;
    case 3: std::fill(pointers, pointers + 3, row_buffer::kProgramAreas); return true;
    case 4: std::fill(pointers, pointers + 3, row_buffer::kLayerRows); return true;
    default: return false;
  }
}

// The rows that a block's own parts hold (buffer mode 2): a row part of row-length bytes a row,
// colour and protection parts of a byte per member; no more may count as loaded.
std::int32_t rows_in_parts(const ParameterBlock& b, std::int32_t asked, const RecordPlace& group) {
  // Example: 10 rows asked, row length 20 and a row part of 100 bytes allow 5; three members and a
  // colour part of 12 bytes allow 4, so 4 is the answer. An absent part sets no limit, while a row
  // part with a row length of 0 allows no rows. Counting at least one member keeps the divisor
  // from being 0.
  const std::int32_t row_length = get<rf::RowLength>(group.s1);
  const std::int32_t members = std::max<std::int16_t>(get<rf::MemberCount>(group.s1), 1);
  std::int32_t rows = asked;
  if (b.list_word(rb::kRowPartWord) != 0) rows = std::min<std::int32_t>(rows, row_length > 0 ? b.list_word(rb::kRowPartWord) / row_length : 0);
  for (const std::size_t word : {rb::kColourPartWord, rb::kProtectionPartWord}) {
    if (b.list_word(word) != 0) rows = std::min<std::int32_t>(rows, b.list_word(word) / members);
  }
  return rows;
}

}  // namespace

int set_repeat_data(std::uint8_t* block, bool handing_off) {
  if (block == nullptr) return 1;
  const ParameterBlock b(block);
  std::uint8_t* position = position_part(b);
  std::int16_t id = b.binary_word(0);
  // Tested before the runtime area and the group lookup, since the paged window needs neither.
  if (id == kPagedWindow) return set_window_page_data(b, position);
  if (id == 0) id = 1;
  if (!has_runtime_area() || select_repeat_group(id) != 0) return 1;
  // The record is kept as an offset within the repeat-groups area and turned into a place again at
  // each use. Creating a runtime item or selecting other records in between therefore cannot leave
  // a stale place behind.
  const std::uint32_t in_area = runtime_context().repeat_group.record - runtime_context().panel.repeat_groups;
  const auto group = [in_area] { return record_place(runtime_context().panel.repeat_groups + in_area); };

  const std::int16_t mode = b.binary_word(4);
  bool view_changed = false, count_changed = false;
  // Cleared below when the positions cannot be used: a positive buffer mode gives its own first
  // row, and without a program window item there is no base row to turn absolute rows into
  // relative ones.
  bool use_position = position != nullptr;
  std::int32_t slot = get<rf::RowBufferSlot>(group().s1);
  std::int64_t top = get<rf::FirstVisible>(group().s1);
  std::int64_t base = 0;

  if (mode != 0) {
    // A group keeps the slot noted in its record. One without a slot takes the first whose loaded
    // count is 0; when both hold rows the request fails before the group or a slot is written.
    if (slot != 1 && slot != 2) {
      if (RowBufferSlot(1).loaded_count() == 0) {
        slot = 1;
      } else if (RowBufferSlot(2).loaded_count() == 0) {
        slot = 2;
      } else {
        return 1;
      }
      put<rf::RowBufferSlot>(group().s1, static_cast<std::int16_t>(slot));
    }
    std::uint32_t start = 0, callback = 0;
    first_member_place(start, callback);
    RowBufferSlot buffer(slot);
    buffer.set_start_offset(start);
    buffer.set_first_callback(callback);
    // A mode of no known kind hands no rows: the pointers a slot kept from before would be
    // read for rows they never held.
    std::uint64_t pointers[3] = {row_buffer::kNoPointer, row_buffer::kNoPointer, row_buffer::kNoPointer};
    // The sign only tells where the first loaded row comes from, so it is dropped here. The
    // negation is done in int: -32768 becomes 32768 and ends as an unknown mode.
    const bool known_mode = slot_pointers(b, mode < 0 ? -mode : mode, pointers);
    buffer.set_row_pointer(pointers[0]);
    buffer.set_colour_pointer(pointers[1]);
    buffer.set_protection_pointer(pointers[2]);
    // Negative counts and unknown modes become 0. A slot with 0 loaded rows counts as free when
    // another group looks for one.
    std::int32_t loaded = known_mode ? std::clamp<std::int32_t>(b.binary_word(6), 0, row_buffer::kMostRows) : 0;
    if (mode == 2 || mode == -2) loaded = rows_in_parts(b, loaded, group());
    buffer.set_loaded_count(static_cast<std::uint16_t>(loaded));
    if (mode > 0) {
      // Taken as an unsigned word, relative to no base: -2 in the block means row 65534.
      const auto first = static_cast<std::uint16_t>(b.binary_word(5));
      if (first != buffer.first_loaded()) view_changed = true;
      buffer.set_first_loaded(first);
      use_position = false;
    } else if (position != nullptr) {
      std::uint8_t* item = find_runtime_item(row_buffer::item_key(slot));
      // An item of another kind under the same key is replaced too, because its contents are not a
      // program's base row and total.
      if (item == nullptr || wi::Kind::get(item) != wi::kProgramKind) {
        item = create_runtime_item(row_buffer::item_key(slot), wi::kSize);
        if (item == nullptr) return 1;
        wi::Kind::put(item, wi::kProgramKind);
      }
      // Taken anew after the item may have been created, so that the accesses below go to the
      // runtime area as it now stands.
      buffer = RowBufferSlot(slot);
      base = wi::BaseRow::get(item);
      const std::uint32_t wanted = rp::FirstLoaded::get(position);
      // Compares absolute rows. When the slot already starts at the wanted row, base, top and
      // start occurrence all stay and the view does not count as changed.
      if (buffer.first_loaded() == row_buffer::kNothingLoaded || buffer.first_loaded() + base != wanted) {
        // The slot holds its first row in 16 bits, the request in 32, so the excess goes into the
        // base. If the wanted row lies 500 above the highest slot value, the new base is 500;
        // coming from base 0 with top 520, top becomes 20 and still means absolute row 520.
        const std::uint32_t first = std::min(wanted, row_buffer::kHighestFirstLoaded);
        const std::int64_t new_base = std::int64_t{wanted} - first;
        top += base - new_base;  // the absolute first visible row stays
        move_start_occurrence(id, new_base - base);
        base = new_base;
        buffer.set_first_loaded(static_cast<std::uint16_t>(first));
        wi::BaseRow::put(item, static_cast<std::uint32_t>(base));
        view_changed = true;
      }
    }
  } else if (position != nullptr) {
    // Without a buffer mode no item is created: the position part counts only if an earlier
    // request left a program window for this slot.
    const std::uint8_t* item = (slot == 1 || slot == 2) ? find_runtime_item(row_buffer::item_key(slot)) : nullptr;
    if (item != nullptr && wi::Kind::get(item) == wi::kProgramKind) {
      base = wi::BaseRow::get(item);
    } else {
      use_position = false;
    }
  }

  const std::int16_t scroll = b.binary_word(2);
  std::int64_t wanted_top = top;
  // Mode 1 gives the row relative to the base, mode -1 an absolute one: first visible 520 with
  // base 500 gives 20. Otherwise top keeps its value, including any shift made for a new base.
  if (scroll == 1) wanted_top = b.binary_word(3);
  if (scroll == -1 && use_position) wanted_top = std::int64_t{rp::FirstVisible::get(position)} - base;
  if (wanted_top != get<rf::FirstVisible>(group().s1)) view_changed = true;
  top = std::clamp<std::int64_t>(wanted_top, 0, row_buffer::kMostRows);
  put<rf::FirstVisible>(group().s1, static_cast<std::int16_t>(top));

  const std::int16_t old_current = get<rf::CurrentOccurrence>(group().s1);
  std::int64_t current = old_current;
  // The stored occurrence is 1-based from the first visible row: position row 523 with base 500
  // and top 20 gives 3. The block's word goes before the position part, and 0 in both keeps the
  // old occurrence. The result may lie outside the visible rows.
  if (b.binary_word(1) != 0) {
    current = b.binary_word(1) - top;
  } else if (use_position && rp::CurrentRow::get(position) != 0) {
    current = std::int64_t{rp::CurrentRow::get(position)} - top - base;
  }
  // Has to run before the new occurrence is stored, while the record still names the row being
  // left. The group is selected again afterwards, as the calls may have changed the selection.
  if (old_current != 0 && current != old_current && rows_highlighted()) {
    select_repeat_group(id);
    show_group_members(2, old_current);
  }
  select_repeat_group(id);
  put<rf::CurrentOccurrence>(group().s1, clamp_word(current));

  const std::int16_t count_mode = b.binary_word(7);
  std::int64_t rows = get<rf::Rows>(group().s1);
  if (count_mode == 1) rows = b.binary_word(8);
  if (count_mode == -1 && use_position) {
    // The record counts rows from the base, the item keeps the full total: 1000 rows with base 200
    // leave 800.
    rows = std::int64_t{rp::TotalRows::get(position)} - base;
    std::uint8_t* item = find_runtime_item(row_buffer::item_key(slot));
    // Compared separately, because the clamped row count can stay equal while the total, from
    // which the scroll thumb is computed, has changed.
    if (item != nullptr && wi::TotalRows::get(item) != rp::TotalRows::get(position)) {
      wi::TotalRows::put(item, rp::TotalRows::get(position));
      count_changed = true;
    }
  }
  // At least one row remains, even for a total of 0 or one below the base.
  rows = std::clamp<std::int64_t>(rows, 1, row_buffer::kMostRows);
  if (rows != get<rf::Rows>(group().s1)) count_changed = true;
  put<rf::Rows>(group().s1, static_cast<std::int16_t>(rows));

  if (handing_off) {
    if (count_changed) set_repeat_vscroll(-1);
    return 0;
  }
  if (!view_changed) return 0;
  const std::int16_t save_mode = converse_state().save_mode;
  // -1 has bit 0 set as well, so it must be tested first to count as pointers valid.
  const bool pointers_valid = save_mode == -1 || (save_mode & kSaveModeIgnorePointers) == 0;
  // Rows in the program's own areas, or behind pointers that do not count now, are not redrawn
  // here; only the scroll bars follow the new position.
  if (mode != 3 && mode != -3 && pointers_valid) {
    redraw_repeat_group(2);
  } else {
    set_repeat_vscroll(-1);
    set_repeat_hscroll(-1);
  }
  select_repeat_group(id);
  return 0;
}

int get_repeat_data(std::uint8_t* block) {
  if (block == nullptr) return 1;
  const ParameterBlock b(block);
  std::uint8_t* position = position_part(b);
  const std::int16_t id = b.binary_word(0);
  if (id == kPagedWindow) {
    const std::int16_t page = get_window_page();
    // The page goes into the binary area only if that reaches the end of the word, and into the
    // position part as well if there is one; neither is required.
    if (b.binary_length() >= rb::CurrentRow::end) rb::CurrentRow::put(b.binary(), page);
    if (position != nullptr) rp::CurrentRow::put(position, static_cast<std::uint32_t>(page));
    return 0;
  }
  if (position == nullptr || !has_runtime_area() || select_repeat_group(id == 0 ? 1 : id) != 0) return 1;
  const RecordPlace group = current_group();
  const std::int16_t slot = get<rf::RowBufferSlot>(group.s1);
  if (slot != 1 && slot != 2) return 1;
  const std::uint8_t* item = find_runtime_item(row_buffer::item_key(slot));
  if (item == nullptr) return 1;
  // A data-file group's rows count from the file's first line: its base row is 0, its total
  // the rows known so far.
  const bool program_rows = wi::Kind::get(item) == wi::kProgramKind;
  const std::int64_t base = program_rows ? wi::BaseRow::get(item) : 0;
  const std::int64_t total = program_rows ? wi::TotalRows::get(item) : get<rf::Rows>(group.s1);
  const std::int64_t top = get<rf::FirstVisible>(group.s1);
  const std::uint16_t first = RowBufferSlot(slot).first_loaded();
  // The reverse of the setter: base 500, top 20 and occurrence 3 give current row 523 and first
  // visible row 520.
  rp::CurrentRow::put(position, static_cast<std::uint32_t>(base + top + get<rf::CurrentOccurrence>(group.s1)));
  rp::FirstVisible::put(position, static_cast<std::uint32_t>(base + top));
  // The mark for nothing loaded is translated before the base is added, or it would come out as an
  // ordinary row number.
  rp::FirstLoaded::put(position, first == row_buffer::kNothingLoaded ? 0xFFFFFFFFu : static_cast<std::uint32_t>(base + first));
  rp::TotalRows::put(position, static_cast<std::uint32_t>(total));
  return 0;
}

}  // namespace wdx
