// Field definition services on the current field: get-field, delete-field, the search by name,
// values and ranges, justification, the data offset and callback number with their extension,
// the edit mask, the field contents by control kind, the cursor request, the year blanking and
// the lead-byte test.
#include "runtime/model/field_definitions.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "runtime/common/parameter_block.h"
#include "runtime/config/option_cache.h"
#include "runtime/config/options.h"
#include "runtime/model/edit_mask.h"
#include "runtime/model/editor_notifications.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_display.h"
#include "runtime/model/field_lookups.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/item_display.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/text/codepage.h"

namespace wdx {

namespace {

namespace fh = field_header;
namespace fb = field_base;
namespace fa = field_attributes;

using ShiftNumerics = LeField<std::uint8_t, 21>;  // panel options: 'y'
constexpr std::uint8_t kYes = 'y';
// Size of the buffer in which numeric_edit_mask rebuilds a mask; the static_assert there ties it
// to the state's array.
constexpr std::size_t kMaskBuffer = 100;
constexpr std::uint32_t kTableEntry = panel_image_header::kTableEntrySize;
constexpr std::int16_t kRequestField = -1;
// Five words: field number, row, start, length and colour, at bytes 0, 2, 4, 6 and 8.
// set_cursor_request writes and reads them.
constexpr std::size_t kRequestSize = 10;

CurrentPanel& panel() { return runtime_context().panel; }
std::uint8_t* bytes_at(std::uint32_t offset) { return panel().block + offset; }

// A text of a record: its start in the texts section and its length, both inside the section.
struct TextSpan {
  std::uint32_t start = 0;
  std::uint32_t length = 0;
};

// The record stores only lengths, so a text starts at the sum of the lengths before it. With
// lengths 8, 0 and 5, text 2 starts at 8; in a section of 10 bytes its length is cut to 2. A start
// at or behind the section's end gives an empty span.
TextSpan text_span(const RecordPlace& record, std::size_t k) {
  TextSpan span;
  for (std::size_t i = 0; i < k; ++i) span.start += header_word(record, fh::kTextLengthWord + i);
  span.length = header_word(record, fh::kTextLengthWord + k);
  if (span.start >= record.s3.length) return TextSpan{};
  span.length = std::min<std::uint32_t>(span.length, record.s3.length - span.start);
  return span;
}

const char* text_bytes(const RecordPlace& record, const TextSpan& span) {
  return reinterpret_cast<const char*>(section_bytes(record.s3)) + span.start;
}

// Without a panel image every option reads as 0, which the callers take as not set.
std::uint8_t options_byte(std::size_t offset) {
  const CurrentPanel& p = panel();
  return p.block != nullptr && p.has_image ? p.block[p.options + offset] : 0;
}

// The row length of the repeat group of an id, read without making it current.
std::int16_t repeat_row_length(std::int16_t id) {
  // Walks the area record by record until a length of 0 marks its end. The current repeat group
  // stays as it is, which lets field_data_offset be called in the middle of other work; an unknown
  // id gives 0.
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::repeat_groups, offset)) != 0;
       offset += length) {
    const RecordPlace record = record_place(panel().repeat_groups + offset);
    if (get<repeat_fixed::Id>(record.s1) == id) return get<repeat_fixed::RowLength>(record.s1);
  }
  return 0;
}

// Widens a record to the long header and a base of at least base bytes: the header bytes go
// in front of the base section, the base bytes at its end. The answer is the growth.
std::uint32_t widen_field_record(std::uint32_t record, std::uint16_t base) {
  // The answer 0 means either that the record was wide enough or that there was no room, so
  // callers test afterwards whether the base reaches the extension. On success they must select
  // the field and its groups again, because offsets behind the record have changed.
  const RecordPlace place = record_place(record);
  const std::uint32_t header_growth =
      place.header_length < fh::kLongHeader ? std::uint32_t{fh::kLongHeader} - place.header_length : 0;
  const std::uint32_t base_growth = place.s1.length < base ? std::uint32_t{base} - place.s1.length : 0;
  const std::uint32_t growth = header_growth + base_growth;
  if (growth == 0) return 0;
  // The record length is a 16-bit word, so the grown record may not pass 0xFFFF bytes. All three
  // conditions are checked before any byte moves, so a refusal leaves the record whole.
  if (std::uint32_t{place.length} + growth > 0xFFFF || !area_can_grow(ImageArea::fields, growth) ||
      !reserve_panel_room(growth)) {
    return 0;
  }
  // Decided before the area size changes, as the comparison needs the old end of the area.
  const bool last = record + place.length == panel().fields + panel().fields_size;
  // The record itself keeps its start, so the shift begins one byte behind it and reaches only the
  // records that follow.
  shift_field_offsets(record - panel().fields + 1, static_cast<std::int32_t>(growth));
  const PanelRoom rooms[2] = {{place.s1.at, header_growth}, {place.s1.at + place.s1.length, base_growth}};
  open_panel_rooms(rooms, 2);
  // Taken from the offset after the rooms are open, not kept from before they were reserved.
  std::uint8_t* at = bytes_at(record);
  fh::RecordLength::put(at, static_cast<std::uint16_t>(place.length + growth));
  // A header that has just become long gets its extension mark and offset here; one that was
  // already long keeps those it has.
  if (header_growth != 0) {
    fh::HeaderLength::put(at, fh::kLongHeader);
    fh::ExtensionMark::put(at, fb::kWideValue);
    fh::ExtensionOffset::put(at, fh::kExtensionAt);
  }
  fh::BaseLength::put(at, static_cast<std::uint16_t>(place.s1.length + base_growth));
  change_area_size(ImageArea::fields, static_cast<std::int32_t>(growth));
  if (!last) rebuild_field_offsets();
  return growth;
}

// After a record moved the areas behind it, the current group and repeat group are found again.
void reselect_groups(std::int16_t group, std::int16_t repeat_group) {
  if (group != 0 && runtime_context().group.record != 0) find_group(group);
  if (repeat_group != 0 && runtime_context().repeat_group.record != 0) select_repeat_group(repeat_group);
}

// The field-request item of the converse engine's occurrence states, found or made while the
// current field stands for the pseudo field -1 of occurrence 0 with a 10-byte value.
std::uint8_t* request_item(bool make) {
  FieldPlace place = current_field_place();
  // With no current field there is nothing to disguise as the request field: a search runs as
  // things stand, and making an item is refused.
  if (place.own.at == 0) return make ? nullptr : find_occurrence_state(2, 0);
  // Six values are kept, because the words below are overwritten in the live records. Every path
  // after the first overwrite must reach the restoring lines, so a return between them would leave
  // the field with number -1.
  const std::int16_t number = get<fb::Number>(place.own.s1);
  const std::int16_t occurrence = get<fb::Occurrence>(place.own.s1);
  const std::int16_t group = get<fb::RepeatGroupId>(place.definition.s1);
  const std::int16_t length = get<fb::MaximumLength>(place.definition.s1);
  const std::int16_t program_length = get<fb::ProgramLength>(place.definition.s1);
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  // The value size follows the kind and both lengths: as an entry field of 10 bytes the
  // request never gets the smaller item of a scroll bar or a short combo box.
  put<fb::Number>(place.own.s1, kRequestField);
  put<fb::Occurrence>(place.own.s1, 0);
  put<fb::RepeatGroupId>(place.definition.s1, 0);
  put<fb::MaximumLength>(place.definition.s1, static_cast<std::int16_t>(kRequestSize));
  put<fb::ProgramLength>(place.definition.s1, 0);
  put<fa::ControlKind>(place.definition.s2, field_kind::kNone);
  std::uint8_t* item = make ? make_occurrence_state(2, 0) : find_occurrence_state(2, 0);
  // The own words first: an occurrence finds its master's sections only through them.
  put<fb::Number>(current_field_place().own.s1, number);
  put<fb::Occurrence>(current_field_place().own.s1, occurrence);
  // The place is looked up anew once number and occurrence are back, so that the remaining words
  // return to the master's sections they came from.
  place = current_field_place();
  put<fb::RepeatGroupId>(place.definition.s1, group);
  put<fb::MaximumLength>(place.definition.s1, length);
  put<fb::ProgramLength>(place.definition.s1, program_length);
  put<fa::ControlKind>(place.definition.s2, kind);
  return item;
}

// Null without a runtime area, which set_cursor_request takes as nothing to do.
std::uint8_t* runtime_flags() {
  const CurrentPanel& p = panel();
  if (p.block == nullptr || p.runtime_end == 0) return nullptr;
  return p.block + p.runtime_area + panel_runtime::Flags::offset;
}

// The field drawn with the request's run handed to the text drawing, and without it after.
void refresh_field_with_run(const TextRun* run) {
  if (run == nullptr) {
    refresh_field();
    return;
  }
  // The drawing keeps only a pointer to the caller's run. It is withdrawn after the one refresh,
  // or later fields would be drawn with a run that is not theirs and may no longer exist.
  item_display().hand_text_run(run);
  refresh_field();
  item_display().hand_text_run(nullptr);
}

// Repaints the field of a request (with its run, when given); false when its row is not on the
// screen (or, with a record asked for, when the occurrence found is another one).
bool refresh_request_field(std::int16_t field, std::int16_t row, bool current_group_only, std::uint32_t must_be = 0,
                           const TextRun* run = nullptr) {
  // Selects the request's field on the way and leaves it current even when the answer is false, so
  // callers put their own field back.
  if (select_field(field) != 0) return false;
  const FieldPlace place = current_field_place();
  const std::int16_t group = get<fb::RepeatGroupId>(place.definition.s1);
  if (group != 0) {
    if (current_group_only) {
      // The group id is the first word of the group's first section, so it can be compared without
      // selecting the group. This must come before select_repeat_group, which would make the two
      // agree.
      const CurrentRecord& current = runtime_context().repeat_group;
      if (current.record == 0 || get_i16le(bytes_at(current.section1)) != group) return false;
    }
    if (select_repeat_group(group) != 0) return false;
    const std::int16_t first = get_i16le(bytes_at(runtime_context().repeat_group.section1 + repeat_fixed::FirstVisible::offset));
    // The request names the occurrence it marked: its row is found again through its master.
    const std::int16_t member = master_field_number();
    // The stored row counts from the start of the data, not from the top of the screen. Row 13
    // with a first-visible value of 10 is occurrence 3; after scrolling to 12 it is occurrence 1;
    // at 13 it has left the screen and nothing is drawn.
    if (row <= first) return false;
    if (select_repeat_field_occurrence(member, member, static_cast<std::int16_t>(row - first), 1) != 0) return false;
  }
  // Compares record offsets, so the repaint happens only when the occurrence found is the very one
  // the caller stood on.
  if (must_be != 0 && runtime_context().field.record != must_be) return false;
  refresh_field_with_run(run);
  return true;
}

}  // namespace

// Number 0 looks the field up by name, -1 takes the current field, and any other value is the
// field number. The answer is 1 when no such field exists, else 0. A field found by name stays
// current afterwards; in the other cases the field that was current before is put back.
int get_field_definition(std::uint8_t* block) {
  if (block == nullptr || panel().block == nullptr || !panel().has_image) return 1;
  ParameterBlock b(block);
  const std::uint16_t list = b.list_length();
  const CurrentField remembered = runtime_context().field;
  std::uint8_t* base = b.binary();
  const std::uint16_t base_room = b.binary_length();
  std::int16_t number = b.binary_word(0);
  bool by_name = false;
  if (number == 0) {
    // The name comparison reads the full name length, so a shorter character part is refused
    // before the search.
    if (b.character_length() < fa::kNameLength) return 1;
    number = find_field_by_name(b.character());
    if (number == 0) return 1;
    by_name = true;
  } else if (number == -1) {
    if (remembered.record == 0) return 1;
    number = get<fb::Number>(current_field_place().own.s1);
    if (select_field(number) != 0) return 1;
  } else if (select_field(number) != 0) {
    return 1;
  }
  if (base_room >= 2) put_i16le(base, number);

  // 3. The position words of the record.
  update_field_order_index();
  FieldPlace place = current_field_place();
  const bool display_only = get<fa::Protection>(place.definition.s2) == fa::kDisplayOnly;
  // Written into the record and not into the block, so the copy of the own words below carries it
  // along. A display-only field has no place in the tab order and gets 0.
  put<fb::TabPosition>(place.own.s1, static_cast<std::int16_t>(display_only ? 0 : field_tab_position(number)));

  // 4, 5. The base (the defining one, then the field's own words 0 to 18) and the attributes.
  const RecordPlace& definition = place.definition;
  // Copied in two layers: the defining base first, then the field's own leading words over it. An
  // occurrence thus answers with its master's definition but its own number and position. Both
  // copies stop at the caller's room.
  std::memcpy(base, section_bytes(definition.s1), std::min(base_room, definition.s1.length));
  const std::size_t own = std::min<std::size_t>({base_room, fb::kOccurrenceLength, place.own.s1.length});
  std::memcpy(base, section_bytes(place.own.s1), own);
  std::memcpy(b.character(), section_bytes(definition.s2), std::min(b.character_length(), definition.s2.length));

  // 6, 7. The texts, whole or in parts.
  const auto list_reaches = [&](std::size_t word) { return list >= fh::header_reaching_word(word); };
  const auto record_reaches = [&](std::size_t word) { return definition.header_length >= fh::header_reaching_word(word); };
  bool whole = b.variable_length() > 0;
  // Whole means that the caller gave room but asked for no text length. A single non-zero length
  // word switches to the copy in parts.
  for (std::size_t k = 0; k < fh::kTextCount && whole; ++k) whole = b.list_word(fh::kTextLengthWord + k) == 0;
  char* out = reinterpret_cast<char*>(b.variable());
  const char* in = reinterpret_cast<const char*>(section_bytes(definition.s3));
  std::uint8_t* words = block + parameter_block::kListOffset;
  if (whole) {
    const std::uint16_t room = b.variable_length();
    const std::size_t n = std::min(room, definition.s3.length);
    // The total replaces the caller's room only when all texts fit. Otherwise the word keeps the
    // room and the texts are cut at that many bytes.
    if (room >= definition.s3.length) put_u16le(words + 2 * 3, definition.s3.length);
    ansi_to_oem(n, in, out);
    // The conversion above went over everything. These three texts must reach the caller byte for
    // byte, so they are copied again from the record, as far as they lie within the n bytes given
    // out.
    for (const std::size_t k : {field_text::kClass, field_text::kUserData, field_text::kHelpKeyword}) {
      if (k != field_text::kClass && !(list_reaches(fh::kTextLengthWord + k) && record_reaches(fh::kTextLengthWord + k))) {
        continue;
      }
      const TextSpan span = text_span(definition, k);
      if (span.start < n) std::memcpy(out + span.start, in + span.start, std::min<std::size_t>(span.length, n - span.start));
    }
    for (std::size_t k = 0; k < fh::kTextCount; ++k) {
      const std::size_t word = fh::kTextLengthWord + k;
      // The texts up to the value list have their length words in every header; those of the later
      // texts need a longer one.
      if (!list_reaches(word) || (k > field_text::kValues && !record_reaches(word))) continue;
      put_u16le(words + 2 * word, header_word(definition, word));
    }
    if (list >= fh::kLongHeader) {
      put_i16le(words + 2 * fh::kExtensionMarkWord, fb::kWideValue);
      put_u16le(words + 2 * fh::kExtensionOffsetWord, fh::kExtensionAt);
    }
  } else {
    const std::uint16_t room = b.variable_length();
    std::size_t to = 0;
    // Each text starts where the asked lengths put it, not where the previous text ended. Asked
    // for 8 and 5 with a first text of 6 bytes, the second still starts at 8, and bytes 6 and 7
    // stay as the caller left them. With a room of 10 the second gets at most 2 bytes.
    for (std::size_t k = 0; k < fh::kTextCount; ++k) {
      const std::size_t word = fh::kTextLengthWord + k;
      if (k > field_text::kValues && !(list_reaches(word) && record_reaches(word))) break;
      const std::size_t asked = b.list_word(word);
      const TextSpan span = text_span(definition, k);
      const std::size_t n = to < room ? std::min<std::size_t>({asked, span.length, room - to}) : 0;
      if (k == field_text::kClass || k == field_text::kUserData || k == field_text::kHelpKeyword) {
        std::memcpy(out + to, in + span.start, n);
      } else {
        ansi_to_oem(n, in + span.start, out + to);
      }
      to += asked;
    }
  }
  // Restores only the current field. After a search by name this is skipped, because the search
  // may have moved to another panel, where the remembered offsets would mean nothing.
  if (!by_name) runtime_context().field = remembered;
  return 0;
}

// Screen, state and tab order are dealt with first, while the record can still be read. Then the
// field order, the offset table and the record are closed up, and the counts come last. The answer
// is 1 when the field cannot be selected, else 0.
int delete_field(std::uint8_t* block) {
  if (block == nullptr) return 1;
  ParameterBlock b(block);
  const std::int16_t number = b.binary_word(0);
  if (select_field(number) != 0) return 1;
  tree_update_field(100);
  hide_field();
  // Cleared under the number, so that a later field with the same number does not start with the
  // old state bits.
  if (std::uint8_t* state = field_state_byte(number)) *state = 0;
  remove_from_tab_order();
  const FieldPlace place = current_field_place();
  // Kept relative to the fields area, since closing room in the field order or the offset table
  // can move that area before the record is removed.
  const std::uint32_t in_area = place.own.at - panel().fields;
  const std::uint16_t length = place.own.length;
  // Only a field of its own carries a callback number; its occurrences share their master's.
  const bool lowers_count = !place.is_occurrence() && get<fb::Occurrence>(place.own.s1) < fb::kFirstOccurrence &&
                            field_callback_index() != 0;

  // The first entry of its number leaves the field order.
  if (const int order = field_order_index(number); order > 0) {
    // The order index counts from 1 and entries take 2 bytes, so index 3 closes bytes 4 and 5; an
    // index of 0 means the field is not in the order.
    close_panel_room(panel().field_order + 2 * static_cast<std::uint32_t>(order - 1), 2);
    change_area_size(ImageArea::field_order, -2);
  }
  // Its table entry, and the free entries it leaves at the table's end.
  const std::uint32_t entry = kTableEntry * static_cast<std::uint32_t>(number - 1);
  // A zero marks the entry as free. An entry inside the table is only zeroed and not closed up,
  // because a field's number is its position in the table.
  put_u32le(bytes_at(panel().offset_table + entry), 0);
  if (entry + kTableEntry == panel().offset_table_size) {
    // Walks back over entries freed earlier. With fields 1 to 5, field 4 already gone and field 5
    // now deleted, keep ends behind entry 3 and two entries are dropped together.
    std::uint32_t keep = entry;
    while (keep >= kTableEntry && get_u32le(bytes_at(panel().offset_table + keep - kTableEntry)) == 0) keep -= kTableEntry;
    const std::uint32_t dropped = panel().offset_table_size - keep;
    close_panel_room(panel().offset_table + keep, dropped);
    change_area_size(ImageArea::offset_table, -static_cast<std::int32_t>(dropped));
  }
  // The record itself; the records behind it move down.
  const bool last = in_area + length == panel().fields_size;
  // Must run before the room is closed and the size reduced, as it works with the record's old
  // place. When the record was the last in the area, no other has moved and the rebuild is left
  // out.
  shift_field_offsets(in_area, -static_cast<std::int32_t>(length));
  close_panel_room(panel().fields + in_area, length);
  change_area_size(ImageArea::fields, -static_cast<std::int32_t>(length));
  if (!last) rebuild_field_offsets();

  // The counts: the field count always, the program count (through its extension when the
  // word holds the marker) for a field that had a callback number.
  std::uint8_t* fixed = bytes_at(panel().fixed);
  const std::int16_t count = panel_fixed::FieldCount::get(fixed);
  if (count > 0) panel_fixed::FieldCount::put(fixed, static_cast<std::int16_t>(count - 1));
  if (lowers_count) {
    const std::uint32_t program_count = get_program_count();
    if (program_count > 0) set_program_count(program_count - 1);
  }
  // The current field pointed at the record just removed; its offsets now belong to other bytes or
  // to none.
  runtime_context().field = CurrentField{};
  return 0;
}

// Answers 0 with the field selected, 1 when there is no such field, and 2 when the occurrence is
// not on the screen; after 2 the master field is current. The occurrence is ignored for scroll
// bars and for fields outside a repeat group.
int select_field_occurrence(std::int16_t number, const std::uint8_t* name, std::int16_t occurrence) {
  if (number == 0) {
    number = name != nullptr ? find_field_by_name(name) : 0;
    if (number == 0) return 1;
  }
  if (select_field(number) != 0) return 1;
  const FieldPlace place = current_field_place();
  const std::int16_t group = get<fb::RepeatGroupId>(place.definition.s1);
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  if (group == 0 || kind == field_kind::kVerticalBar || kind == field_kind::kHorizontalBar) return 0;
  const CurrentField field = runtime_context().field;
  // A group that cannot be selected is no failure here: the master field is put back and counts as
  // the answer.
  if (select_repeat_group(group) != 0) {
    runtime_context().field = field;
    return 0;
  }
  const std::int16_t first = get_i16le(bytes_at(runtime_context().repeat_group.section1 + repeat_fixed::FirstVisible::offset));
  // Turns the data occurrence into a screen row: occurrence 12 with a first-visible value of 10 is
  // row 2. A result below 1 lies above the visible part.
  const std::int32_t row = std::int32_t{occurrence} - first;
  if (row < 1 || select_repeat_field_occurrence(number, number, static_cast<std::int16_t>(row), 1) != 0) {
    runtime_context().field = field;
    return 2;
  }
  return 0;
}

// On entry length is the room in text, on return the bytes that hold contents; the rest of the
// room is blank. Each control kind has its own source, and a kind without contents gives length 0.
// The answer is 0 in all cases.
int get_field_contents(char* text, std::uint16_t& length, std::uint8_t* attributes, std::uint16_t attributes_length,
                       std::uint8_t* base, std::uint16_t base_length) {
  const std::size_t capacity = length;
  std::size_t n = capacity;
  char source = 0;
  // Without a text to strip, the parser is asked only for the field's data length; a negative
  // answer counts as 0.
  const std::int32_t data_length = std::max(parse_field_input(nullptr, 0, nullptr), 0);
  const std::size_t f = static_cast<std::size_t>(data_length);
  FieldPlace place = current_field_place();
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  // Reads the caller's attribute block, not the record; a byte outside the block counts as 0, so
  // its flags are off.
  const auto block_byte = [&](std::size_t at) -> std::uint8_t {
    return attributes != nullptr && at < attributes_length ? attributes[at] : 0;
  };
  // A room smaller than the field's data gives nothing at all instead of a cut value. Multi-line
  // entries are exempt, as their text may be taken in part.
  if (n < f && is_multiline_entry() == 0) {
    n = 0;
  } else if (kind == field_kind::kListBox) {
    std::size_t value_length = 0;
    const char* value = field_initial_value(value_length);
    const int list_kind = list_box_kind(value, value_length);
    const std::uint8_t usage = get<fa::Usage>(place.definition.s2);
    // The flag outranks the usage: the answer is then the item under the cursor, whatever is
    // selected.
    if ((block_byte(fa::Flags48::offset) & fa::kReturnOnRightClick) != 0) {
      n = get_list_item_at_cursor(text, capacity);
    } else if (usage != 'm' && usage != 'n') {
      n = get_list_selection(text, capacity, list_kind);
    } else {
      const bool from_index = (block_byte(fa::DataFlags::offset) & fa::kListFromIndex) != 0;
      const bool has_start = base != nullptr && base_length >= fb::Callback::end;
      std::int16_t start = 1;
      // The callback word of the caller's base serves here as the start index, counted from 1. A
      // smaller value is raised to 1.
      if (from_index && has_start) start = std::max<std::int16_t>(get_i16le(base + fb::Callback::offset), 1);
      n = std::min(get_list_multi_selection(text, capacity, list_kind, start), capacity);
      const std::int16_t item = std::max<std::int16_t>(get<fb::ItemLength>(place.definition.s1), 1);
      if (from_index && has_start) {
        // Moves the start on by the number of whole items delivered, so a repeated call continues
        // behind them. From start 1, 30 bytes of 10-byte items set it to 4. An item length below 1
        // counts as 1, which also keeps the division from meeting zero.
        put_i16le(base + fb::Callback::offset, static_cast<std::int16_t>(start + static_cast<std::int16_t>(n / static_cast<std::size_t>(item))));
      }
    }
    // In the caller's base this word carries the last item index for a list box, not a data
    // offset.
    if (base != nullptr && base_length >= fb::DataOffset::end) put_i16le(base + fb::DataOffset::offset, last_list_item_index());
  } else if (kind == field_kind::kSystemEntry && is_multiline_entry() != 0) {
    n = get_control_text(text, capacity);
  } else if (kind == field_kind::kNone || kind == field_kind::kSystemEntry || kind == field_kind::kComboBox) {
    std::size_t value_length = 0;
    const char* value = get_field_value(value_length, source);
    if (value == nullptr || value_length == 0) {
      n = 0;
    } else {
      // The shortest of room, data length and value length decides, so neither buffer is overrun.
      n = std::min({n, f, value_length});
      // memmove, because it stays correct if the value already lies in the caller's buffer.
      std::memmove(text, value, n);
    }
  } else if (kind == field_kind::kRadioButton || kind == field_kind::kCheckBox) {
    place = current_field_place();
    const TextSpan values = text_span(place.definition, field_text::kValues);
    if (values.length == 0) {
      n = 0;
    } else {
      // The on value is the first f bytes of the list, the off value the bytes behind them:
      // what the list holds is copied, the rest of the field's length is blank.
      n = std::min(f, capacity);
      const char* list = text_bytes(place.definition, values);
      std::size_t copied = 0;
      if (field_item_marked() != 0) {
        copied = std::min<std::size_t>(n, values.length);
        std::memcpy(text, list, copied);
      } else if (values.length > f) {
        copied = std::min<std::size_t>(n, values.length - f);
        std::memcpy(text, list + f, copied);
      } else {
        n = 0;
      }
      std::memset(text + copied, ' ', n - copied);
    }
  } else {
    n = 0;
  }
  n = std::min(n, capacity);
  std::memset(text + n, ' ', capacity - n);
  // Only the n content bytes are converted, in place. A value whose source came back as 'p' is
  // handed over unconverted.
  if (source != 'p') ansi_to_oem(n, text, text);
  if (attributes != nullptr && attributes_length > fa::Protection::offset) {
    // The protection byte in the caller's block is replaced by the protection in force now, which
    // may differ from the defined one.
    attributes[fa::Protection::offset] = static_cast<std::uint8_t>(get_field_protection(-1));
  }
  length = static_cast<std::uint16_t>(n);
  return 0;
}

// A start of 0 or more replaces the pending request; with colour 0 it only removes it. A negative
// start paints the stored request again: -2 only if its repeat group is the current one, -3 only
// if it also falls on the caller's own record. The answer is always 0.
int set_cursor_request(std::int16_t start, std::uint16_t length, std::uint8_t colour) {
  const CurrentField caller = runtime_context().field;
  std::uint8_t* flags = runtime_flags();
  if (flags == nullptr) return 0;
  // Looks the request item up for each word, as nothing keeps its address between calls. A missing
  // item reads as 0.
  const auto stored = [](std::size_t at) {
    std::uint8_t* item = request_item(false);
    return item != nullptr ? get_i16le(item + at) : std::int16_t{0};
  };
  if (start >= 0) {
    if ((*flags & panel_runtime::kCursorRequestPending) != 0) {
      *flags = static_cast<std::uint8_t>(*flags & ~panel_runtime::kCursorRequestPending);
      // Draws the old field without a run, which takes its highlight off the screen. This has to
      // happen before the item is overwritten below, since the item is the only record of where
      // the highlight was.
      refresh_request_field(stored(0), stored(2), false);
    }
    // The repaint selected the old request's field; without this the new request would be stored
    // for the wrong one.
    runtime_context().field = caller;
    if (colour == 0) return 0;
    const FieldPlace place = current_field_place();
    const std::int16_t number = get<fb::Number>(place.own.s1);
    const std::int16_t group = get<fb::RepeatGroupId>(place.definition.s1);
    std::int16_t row = 0;
    if (group != 0 && runtime_context().repeat_group.record != 0) {
      // A master without an occurrence number counts as the first row. Adding the first-visible
      // value gives a row that survives scrolling: occurrence 3 at 10 is stored as 13, and
      // refresh_request_field subtracts the value valid at its own time.
      const std::int16_t occurrence = std::max<std::int16_t>(get<fb::Occurrence>(place.own.s1), 1);
      row = static_cast<std::int16_t>(occurrence + get_i16le(bytes_at(runtime_context().repeat_group.section1 +
                                                                       repeat_fixed::FirstVisible::offset)));
    }
    std::uint8_t* item = request_item(true);
    if (item == nullptr) return 0;
    put_i16le(item, number);
    put_i16le(item + 2, row);
    put_i16le(item + 4, start);
    put_u16le(item + 6, length);
    put_u16le(item + 8, colour);
    const TextRun run{start, length, colour};
    refresh_field_with_run(&run);
    // The flags are located again, because making the item and drawing the field lie between this
    // and the first lookup. The pending bit is set last, once the item is filled.
    if ((flags = runtime_flags()) != nullptr) *flags = static_cast<std::uint8_t>(*flags | panel_runtime::kCursorRequestPending);
    return 0;
  }
  const TextRun run{stored(4), static_cast<std::uint16_t>(stored(6)), static_cast<std::uint8_t>(stored(8))};
  if (!refresh_request_field(stored(0), stored(2), start == -2 || start == -3, start == -3 ? caller.record : 0,
                             &run)) {
    // Only a failed repaint puts the caller's field back; after a successful one the request's
    // field stays current.
    runtime_context().field = caller;
  }
  return 0;
}

// Searches the current panel, then the window's other panels, then the windows that own it. On
// success the field found is current, together with the panel and window it lies in, so callers
// must not assume their panel still is. On failure window and panel are put back and the answer is
// 0. A name starting with a blank or a control character is not searched.
std::int16_t find_field_by_name(const std::uint8_t* name) {
  if (name == nullptr || name[0] <= ' ') return 0;
  const auto search = [](const std::uint8_t* wanted) -> std::int16_t {
    const CurrentPanel& p = panel();
    if (p.block == nullptr || !p.has_image) return 0;
    for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
         offset += length) {
      const RecordPlace record = record_place(p.fields + offset);
      // Occurrences are passed over so that the answer is the defining field, as are records too
      // short to hold a whole name.
      if (get<fb::Occurrence>(record.s1) >= fb::kFirstOccurrence || !record.s2.reaches(fa::kNameLength)) continue;
      const std::uint8_t* candidate = section_bytes(record.s2);
      // The first character is compared before the whole name, which spares most records the
      // longer comparison.
      if (candidate[0] != wanted[0] || std::memcmp(candidate, wanted, fa::kNameLength) != 0) continue;
      select_field_record(record.at);
      return get<fb::Number>(record.s1);
    }
    return 0;
  };
  if (const std::int16_t found = search(name)) return found;
  const std::int16_t window = current_window_id();
  std::uint8_t remembered[kPanelNameSize] = {};
  // The name is kept for two uses: to pass over the panel already searched, and to load it again
  // if nothing is found.
  if (panel().block != nullptr) panel_block::Name::get(panel().block, remembered);
  // The other panels of the window, then those of its owners (an owner's first panel whatever
  // its name); an owner chain is followed at most once round the pool.
  bool owner = false;
  for (std::size_t windows = 0; windows <= kMostWindowIds; ++windows) {
    // An empty name starts the walk; next_panel_of_window then replaces it with each panel's name
    // in turn.
    std::uint8_t walked[kPanelNameSize] = {};
    bool first = true;
    while (next_panel_of_window(walked) == 1) {
      // The start panel is skipped by name. An owner window's first panel is searched even under
      // the same name, because there it is another panel.
      const bool skip = !(owner && first) && std::memcmp(walked, remembered, kPanelNameSize) == 0;
      first = false;
      if (skip || get_or_load_panel(walked) != kPanelDone) continue;
      if (const std::int16_t found = search(name)) return found;
    }
    const std::uint8_t* fixed = runtime_context().window.fixed;
    const std::int16_t owner_id = fixed != nullptr ? window_fixed::Owner::get(fixed) : 0;
    // The chain ends at a window without an owner or with one that cannot be selected; the loop
    // bound stops owners that refer to each other in a circle.
    if (owner_id == 0 || select_window_by_id(owner_id) != 0) break;
    owner = true;
  }
  if (window != 0) select_window_by_id(window);
  if (remembered[0] != 0) get_or_load_panel(remembered);
  return 0;
}

// The pointer leads into the record itself, with no terminator; the length must be used with it,
// and both are void once the panel's bytes move. An empty text gives null. The range and class
// texts below are handed out in the same way.
const char* field_value_list(std::size_t& length) {
  const FieldPlace place = current_field_place();
  const TextSpan span = text_span(place.definition, field_text::kValues);
  length = span.length;
  return span.length == 0 ? nullptr : text_bytes(place.definition, span);
}

const char* field_range_text(std::size_t& length) {
  const FieldPlace place = current_field_place();
  const TextSpan span = text_span(place.definition, field_text::kRange);
  length = span.length;
  return span.length == 0 ? nullptr : text_bytes(place.definition, span);
}

const char* field_class_text(std::size_t& length) {
  const FieldPlace place = current_field_place();
  // Without a current field there is no record to read, so the span is left empty.
  const TextSpan span = place.own.at == 0 ? TextSpan{} : text_span(place.definition, field_text::kClass);
  length = span.length;
  return span.length == 0 ? nullptr : text_bytes(place.definition, span);
}

// Answers 'r', 'c' or 0 for any other justification. With a non-zero flag, a panel that shifts its
// numerics gives 0 even for 'r' and 'c'.
char field_justify_letter(int flag) {
  const std::uint8_t justify = get<fa::Justify>(current_field_place().definition.s2);
  if (flag != 0 && options_byte(ShiftNumerics::offset) == kYes) return 0;
  return justify == 'r' || justify == 'c' ? static_cast<char>(justify) : 0;
}

// Justification 's' fills from the right on any panel. Otherwise the panel option must be 'y', and
// then numeric type, 'r' or 'c' is enough: a numeric field on a panel without the option answers
// 0.
int field_fills_from_right() {
  const FieldPlace place = current_field_place();
  const std::uint8_t justify = get<fa::Justify>(place.definition.s2);
  if (justify == 's') return 1;
  if (options_byte(ShiftNumerics::offset) != kYes) return 0;
  return get<fa::DataType>(place.definition.s2) == 'n' || justify == 'r' || justify == 'c' ? 1 : 0;
}

std::uint32_t field_data_offset() {
  const FieldPlace place = current_field_place();
  const std::int16_t word = get<fb::DataOffset>(place.own.s1);
  // A word that is not negative is the offset itself; a negative one is the marker for an offset
  // too large for it.
  if (word >= 0) return static_cast<std::uint32_t>(word);
  std::uint32_t offset = get<fb::DataOffset32>(place.definition.s1);
  const std::int16_t occurrence = get<fb::Occurrence>(place.own.s1);
  if (occurrence >= fb::kFirstOccurrence) {
    const std::int16_t row = repeat_row_length(get<fb::RepeatGroupId>(place.definition.s1));
    // The wide offset exists only in the master, so an occurrence adds its rows to it. Master
    // offset 40000, row length 100 and occurrence 3 give 40000 + 2 * 100 = 40200. A negative row
    // length adds nothing.
    offset += static_cast<std::uint32_t>(occurrence - 1) * static_cast<std::uint32_t>(std::max<std::int16_t>(row, 0));
  }
  return offset;
}

// Answers how many bytes the panel grew, so a caller can correct offsets it holds behind the
// record. An offset that fits the word needs no growth, and an extension left from before is
// ignored, since readers look at the word first.
std::uint32_t set_field_data_offset(std::uint32_t offset) {
  FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  if (offset < fb::kWordLimit) {
    put<fb::DataOffset>(place.own.s1, static_cast<std::int16_t>(offset));
    return 0;
  }
  std::uint32_t growth = 0;
  // An occurrence gets only the marker below: field_data_offset works its offset out from the
  // master, so its master must hold the wide offset already.
  if (get<fb::Occurrence>(place.own.s1) < fb::kFirstOccurrence) {
    const std::int16_t group = get<fb::GroupId>(place.definition.s1);
    const std::int16_t repeat_group = get<fb::RepeatGroupId>(place.definition.s1);
    // Position within the area, from which the record is selected again after widening.
    const std::uint32_t in_area = place.own.at - panel().fields;
    growth = widen_field_record(place.own.at, fb::kWithOffsetLength);
    select_field_record(panel().fields + in_area);
    if (growth != 0) reselect_groups(group, repeat_group);
    place = current_field_place();
    // Widening was refused for lack of room; the word is left as it was, so the old offset stays
    // in force.
    if (!place.own.s1.reaches(fb::DataOffset32::end)) return growth;
    put<fb::DataOffset32>(place.own.s1, offset);
  }
  put<fb::DataOffset>(place.own.s1, fb::kWideValue);
  return growth;
}

std::uint32_t field_callback_index() {
  const FieldPlace place = current_field_place();
  const std::int16_t word = get<fb::Callback>(place.definition.s1);
  // As with the data offset, a negative word sends the reader to the 32-bit extension, which here
  // is always the master's.
  if (word >= 0) return static_cast<std::uint32_t>(word);
  return get<fb::Callback32>(place.definition.s1);
}

std::uint32_t set_field_callback_index(std::uint32_t number) {
  FieldPlace place = current_field_place();
  // The number is the defining record's: an occurrence has no word for it and answers its
  // master's, so it is stored (and widened for) in the master.
  if (place.own.at == 0 || !place.definition.s1.reaches(fb::Callback::end)) return 0;
  if (number < fb::kWordLimit) {
    put<fb::Callback>(place.definition.s1, static_cast<std::int16_t>(number));
    return 0;
  }
  const std::int16_t group = get<fb::GroupId>(place.definition.s1);
  const std::int16_t repeat_group = get<fb::RepeatGroupId>(place.definition.s1);
  // Both positions are kept, because the growth happens in the master while the caller's field may
  // be another record.
  const std::uint32_t own_in_area = place.own.at - panel().fields;
  const std::uint32_t definition_in_area = place.definition.at - panel().fields;
  const std::uint32_t growth = widen_field_record(place.definition.at, fb::kWithCallbackLength);
  // An occurrence behind its master moved with the growth.
  select_field_record(panel().fields + own_in_area + (own_in_area > definition_in_area ? growth : 0));
  if (growth != 0) reselect_groups(group, repeat_group);
  place = current_field_place();
  if (!place.definition.s1.reaches(fb::Callback32::end)) return growth;
  // The wide number goes in before the marker that sends readers to it.
  put<fb::Callback32>(place.definition.s1, number);
  put<fb::Callback>(place.definition.s1, fb::kWideValue);
  return growth;
}

const char* field_edit_mask(std::size_t& length) { return field_edit_mask(current_field_place(), length); }

// Dates may be replaced by a configured pattern and numerics by a mask with its sign moved; every
// other type gives the record's own text. The pointer can therefore lead into the record, an
// option text or a shared buffer, and should be used before the next call.
const char* field_edit_mask(const FieldPlace& place, std::size_t& length) {
  const TextSpan mask = text_span(place.definition, field_text::kFormat);
  const char* text = text_bytes(place.definition, mask);
  switch (get<fa::DataType>(place.definition.s2)) {
    case 'd': {
      // A negative data length would become a huge unsigned number, so it is raised to 0 first.
      const std::int16_t maximum = std::max<std::int16_t>(field_data_length(), 0);
      const char* format = field_date_format(text, mask.length, static_cast<std::size_t>(maximum), length);
      // A configured pattern is a text of its own; it is read no further than it goes.
      if (format != text) length = strnlen(format, length);
      return format;
    }
    case 'n':
      return numeric_edit_mask(place, length);
    default:
      length = mask.length;
      return text;
  }
}

const char* numeric_edit_mask(std::size_t& length) { return numeric_edit_mask(current_field_place(), length); }

// Moves a mask's sign to where the locale wants it: 1 in front, 2 behind, 0 as defined. A moved
// mask is built in one buffer of the model state, so the next such call overwrites it.
const char* numeric_edit_mask(const FieldPlace& place, std::size_t& length) {
  char* rebuilt = model_state().field_definitions.numeric_mask;
  static_assert(sizeof FieldDefinitionState::numeric_mask == kMaskBuffer);
  const TextSpan mask = text_span(place.definition, field_text::kFormat);
  const char* text = text_bytes(place.definition, mask);
  length = mask.length;
  const OptionTable& options = option_table();
  const int position = options.num ? options.locale_sign_position : 0;
  if (position == 0 || mask.length == 0) return text;
  // Trailing blanks are cut so that the last character seen is the mask's own; a mask of blanks
  // only is returned unchanged. Limiting t to the buffer size keeps both copies below inside it.
  std::size_t t = std::min<std::size_t>(mask.length, kMaskBuffer);
  while (t > 0 && text[t - 1] == ' ') --t;
  if (t == 0) return text;
  const bool leading = text[0] == '-' || text[0] == '+';
  // With position 1, ZZ9- becomes -ZZ9. A mask that already starts with a sign is left alone.
  if (!leading && position == 1 && (text[t - 1] == '-' || text[t - 1] == '+')) {
    rebuilt[0] = text[t - 1];
    std::memcpy(rebuilt + 1, text, t - 1);
    length = t;
    return rebuilt;
  }
  // The opposite case: with position 2, -ZZ9 becomes ZZ9-. The length is t in both cases, without
  // the trailing blanks.
  if (leading && position == 2) {
    std::memcpy(rebuilt, text + 1, t - 1);
    rebuilt[t - 1] = text[0];
    length = t;
    return rebuilt;
  }
  return text;
}

// Blanks a four-digit year when position, counted from 0, is its first character; 1 when it did
// so. It acts only while a century pivot is configured.
int blank_year_at_position(char* text, std::size_t length, std::size_t position) {
  std::int16_t pivot = 0;
  if (text == nullptr || get_century_pivot(&pivot) == 0) return 0;
  std::size_t format_length = 0;
  const char* format = field_edit_mask(format_length);
  const auto is_year = [&](std::size_t at) {
    return at < format_length && std::toupper(static_cast<unsigned char>(format[at])) == 'Y';
  };
  // With the mask DD.MM.YYYY position 6 is accepted and bytes 6 to 9 are blanked. Position 7 is
  // refused because a Y stands before it, so a year is not blanked from its middle.
  if (!is_year(position) || (position > 0 && is_year(position - 1))) return 0;
  std::int16_t months = 0, days = 0, years = 0;
  count_date_letters_in(format, format_length, &months, &days, &years);
  // Two-digit years are left alone, and the text must hold all four characters: position 6 needs a
  // length of at least 10.
  if (years != 4 || position + 4 > length) return 0;
  std::memset(text + position, ' ', 4);
  return 1;
}

// Position counts from 1, so position 1 tests the first byte and 0 is refused. The test goes by
// value alone, 128 or above, and only with the double-byte option on.
int is_lead_byte(const char* text, std::size_t position) {
  if (text == nullptr || position < 1) return 0;
  return option_double_bytes() && static_cast<unsigned char>(text[position - 1]) >= 128 ? 1 : 0;
}

int field_entry_flag() { return model_state().field_definitions.entry_flag; }

void set_field_entry_flag(int flag) { model_state().field_definitions.entry_flag = flag; }

}  // namespace wdx
