// Field records: selection, the offset table, and put-field with its ordering, replace and
// move rules. The field order and the tab order are kept in tab_order.cpp.
#include "runtime/model/field_records.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "runtime/common/parameter_block.h"
#include "runtime/model/edit_mask.h"
#include "runtime/model/editor_notifications.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_display.h"
#include "runtime/model/field_lookups.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_display.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/text/codepage.h"

namespace wdx {

namespace {

namespace fh = field_header;
namespace fb = field_base;
namespace fa = field_attributes;

constexpr std::uint32_t kTableEntry = panel_image_header::kTableEntrySize;
// The highest field number the offset table (a 16-bit size of 4-byte entries) can reach.
constexpr std::int16_t kHighestNumber = static_cast<std::int16_t>(0xFFFF / kTableEntry);
constexpr std::size_t kPictureValueKept = 264;
constexpr std::uint8_t kShownBit = panel_runtime::kShown;
constexpr std::uint8_t kControlStateBit = 0x40;
constexpr std::uint8_t kWindowShown = 2;

CurrentPanel& panel() { return runtime_context().panel; }
std::uint8_t* bytes_at(std::uint32_t offset) { return panel().block + offset; }

OccurrenceRunState& run_state() { return model_state().put_field.run; }

// An entry's value as it stands, with the moves a run has not yet written into it.
std::uint32_t table_entry(std::int16_t number) {
  const std::uint32_t at = kTableEntry * static_cast<std::uint32_t>(number - 1);
  if (number < 1 || at + kTableEntry > panel().offset_table_size) return 0;
  const std::uint32_t value = get_u32le(bytes_at(panel().offset_table + at));
  const OccurrenceRunState& run = run_state();
  const std::uint32_t index = static_cast<std::uint32_t>(number - 1);
  return index < run.lagging.size() && run.lagging[index] != 0 ? value + run.behind_moved : value;
}

void set_table_entry(std::int16_t number, std::uint32_t value) {
  const std::uint32_t at = kTableEntry * static_cast<std::uint32_t>(number - 1);
  if (number < 1 || at + kTableEntry > panel().offset_table_size) return;
  put_u32le(bytes_at(panel().offset_table + at), value);
  OccurrenceRunState& run = run_state();
  const std::uint32_t index = static_cast<std::uint32_t>(number - 1);
  if (index < run.lagging.size()) run.lagging[index] = 0;
}

// Writes the moves a run keeps back into the entries and forgets the entries behind.
void settle_entries_behind() {
  OccurrenceRunState& run = run_state();
  if (run.behind_moved != 0) {
    std::uint8_t* table = bytes_at(panel().offset_table);
    for (std::size_t i = run.behind_settled; i < run.entries_behind.size(); ++i) {
      const std::uint32_t index = run.entries_behind[i];
      if (run.lagging[index] == 0 || kTableEntry * (index + 1) > panel().offset_table_size) continue;
      put_u32le(table + kTableEntry * index, get_u32le(table + kTableEntry * index) + run.behind_moved);
    }
  }
  run.behind_known = false;
  run.entries_behind.clear();
  run.lagging.clear();
  run.behind_settled = 0;
  run.behind_moved = 0;
}

std::int16_t number_of(const RecordPlace& record) { return get<fb::Number>(record.s1); }

// Row-then-column order: whether a record lies strictly after a place.
bool lies_after(const RecordPlace& record, std::int16_t row, std::int16_t column) {
  const std::int16_t r = get<fb::Row>(record.s1);
  return r > row || (r == row && get<fb::Column>(record.s1) > column);
}

// The first free entry of the offset table, the entry count when every entry is taken. With as
// many fields counted as the table has entries every entry is taken (a panel built in order
// never searches its table).
std::uint32_t lowest_free_entry() {
  const std::uint32_t entries = panel().offset_table_size / kTableEntry;
  const std::int16_t count = panel_fixed::FieldCount::get(bytes_at(panel().fixed));
  if (count >= 0 && static_cast<std::uint32_t>(count) == entries) return entries;
  OccurrenceRunState& run = model_state().put_field.run;
  const bool hinted = run.active && !model_state().put_field.plain_walks_only;
  const std::uint8_t* table = bytes_at(panel().offset_table);
  std::uint32_t i = hinted ? std::min(run.free_from, entries) : 0;
  // A lagging entry may store 0 for the moves it lacks.
  while (i < entries && (get_u32le(table + kTableEntry * i) != 0 || (i < run.lagging.size() && run.lagging[i] != 0))) ++i;
  if (hinted) run.free_from = i;
  return i;
}

PutFieldCaches& caches() { return model_state().put_field; }

std::uint32_t image_length() { return panel_block::ImageLength::get(panel().block); }

// Whether the cache of the ordered fields area describes the current image.
bool ordered_area_known() {
  const OrderedFieldsArea& ordered = caches().ordered;
  const CurrentPanel& p = panel();
  if (caches().plain_walks_only || !caches().panel.is(p.block) || !ordered.known || ordered.fields != p.fields ||
      ordered.fields_size != p.fields_size || ordered.image_length != image_length()) {
    return false;
  }
  return ordered.last_at < p.fields_size &&
         area_record_length(ImageArea::fields, ordered.last_at) == p.fields_size - ordered.last_at;
}

// The sections of the caller's put-field block, as far as its lengths are sound.
struct FieldBlock {
  ParameterBlock block;
  std::uint16_t header = 0;  // the list length, as a record header length
  const std::uint8_t* base = nullptr;
  std::uint16_t base_length = 0;
  const std::uint8_t* attributes = nullptr;
  std::uint16_t attributes_length = 0;
  const std::uint8_t* texts = nullptr;
  std::uint16_t texts_length = 0;
  std::array<std::uint16_t, fh::kTextCount> text_lengths{};

  explicit FieldBlock(std::uint8_t* b) : block(b) {}
  std::int16_t base_word(std::size_t offset) const {
    return offset + 2 <= base_length ? get_i16le(base + offset) : 0;
  }
  std::uint8_t attribute(std::size_t offset) const { return offset < attributes_length ? attributes[offset] : 0; }
  std::uint16_t list_word(std::size_t n) const { return block.list_word(n); }
};

// Refuses a block that does not hold together: a list too short for the section lengths, text
// lengths beyond the texts, a number the table cannot reach.
bool read_field_block(FieldBlock& b) {
  b.header = b.block.list_length();
  if (b.header < fh::header_reaching_word(3)) return false;
  b.base_length = b.block.binary_length();
  b.attributes_length = b.block.character_length();
  b.texts_length = b.block.variable_length();
  b.base = b.block.binary();
  b.attributes = b.block.character();
  b.texts = b.block.variable();
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < fh::kTextCount; ++i) {
    b.text_lengths[i] = b.block.list_word(fh::kTextLengthWord + i);
    sum += b.text_lengths[i];
  }
  if (sum > b.texts_length) return false;
  const std::int16_t number = b.base_word(fb::Number::offset);
  return number >= 0 && number <= kHighestNumber;
}

// A new record has a header of 30 bytes, a base of 52 and attributes of 74: a block with
// longer ones can only replace a record, which grows to take them.
bool fits_new_record(const FieldBlock& b) {
  return b.header <= fh::kLongHeader && b.base_length <= fb::kWithCallbackLength &&
         b.attributes_length <= fh::kAttributesLength;
}

// What the lists take from a new field, read from its block (and its master's record for an
// occurrence) before its record is made at a block offset; tab says whether it enters the tab
// order, as its stored protection and flags will.
OrderFacts new_field_facts(const FieldBlock& b, std::uint32_t record, bool& tab) {
  OrderFacts facts;
  facts.record = record;
  facts.row = b.base_word(fb::Row::offset);
  facts.column = b.base_word(fb::Column::offset);
  facts.occurrence = b.base_word(fb::Occurrence::offset);
  facts.master = b.base_word(fb::Master::offset);
  facts.tab_position = b.base_word(fb::TabPosition::offset);
  std::uint8_t protection = 0;
  std::uint8_t flags51 = 0;
  if (facts.occurrence < fb::kFirstOccurrence) {
    facts.group = b.base_word(fb::GroupId::offset);
    facts.repeat_group = b.base_word(fb::RepeatGroupId::offset);
    facts.kind = b.attribute(fa::ControlKind::offset);
    facts.data_flags = b.attribute(fa::DataFlags::offset);
    protection = b.attribute(fa::Protection::offset);
    if ((b.attribute(fa::Flags52::offset) & fa::kWindowedStatic) != 0) protection = fa::kDisplayOnly;
    flags51 = b.attribute(fa::Flags51::offset);
  } else if (const std::uint32_t master = field_record_of(facts.master)) {
    const RecordPlace definition = record_place(master);
    facts.group = get<fb::GroupId>(definition.s1);
    facts.repeat_group = get<fb::RepeatGroupId>(definition.s1);
    facts.kind = get<fa::ControlKind>(definition.s2);
    facts.data_flags = get<fa::DataFlags>(definition.s2);
    protection = get<fa::Protection>(definition.s2);
    flags51 = get<fa::Flags51>(definition.s2);
  }
  const bool enterable = protection != fa::kDisplayOnly && protection != fa::kGreyed && protection != fa::kHidden;
  tab = (enterable && (flags51 & fa::kNoTabStop) == 0) || facts.tab_position > 0;
  return facts;
}

// What the put remembers of a record it replaces.
struct Replaced {
  std::uint8_t protection = 0, usage = 0, colour = 0, justify = 0, special = 0;
  std::int16_t width = 0, height = 0, font = 0, row = 0, column = 0, tab = 0;
  bool kept_control = false;
  std::uint32_t handle_low = 0, handle_high = 0;
  std::vector<std::uint8_t> picture_value;
};

Replaced remember_replaced(const FieldPlace& place) {
  Replaced r;
  const SectionPlace& attributes = place.definition.s2;
  const SectionPlace& base = place.definition.s1;
  r.protection = get<fa::Protection>(attributes);
  r.usage = get<fa::Usage>(attributes);
  r.colour = get<fa::ColourId>(attributes);
  r.justify = get<fa::Justify>(attributes);
  r.special = get<fa::SpecialFormat>(attributes);
  r.kept_control = (get<fa::Flags38>(attributes) & fa::kKeepControl) != 0;
  r.width = get<fb::Width>(base);
  r.height = get<fb::Height>(base);
  r.font = get<fb::FontId>(base);
  r.row = get<fb::Row>(place.own.s1);
  r.column = get<fb::Column>(place.own.s1);
  r.handle_low = get<fb::HandleLow>(place.own.s1);
  r.handle_high = get<fa::HandleHigh>(attributes);
  r.tab = static_cast<std::int16_t>(tab_order_index(number_of(place.own)));
  if (get<fa::ControlKind>(attributes) == field_kind::kPicture) {
    std::size_t length = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < field_text::kValue; ++i) start += header_word(place.definition, fh::kTextLengthWord + i);
    length = header_word(place.definition, fh::kTextLengthWord + field_text::kValue);
    if (start + length <= place.definition.s3.length) {
      length = std::min(length, kPictureValueKept);
      const std::uint8_t* value = section_bytes(place.definition.s3) + start;
      r.picture_value.assign(value, value + length);
    }
  }
  return r;
}

// Grows a part of a field record (a block offset): the header (0), base (1), attributes (2) or
// texts (3); the table entries of the records behind it follow.
void grow_field_part(std::uint32_t record, std::size_t part, std::uint32_t n) {
  if (n == 0) return;
  grow_record_part(ImageArea::fields, record, part, n);
  shift_field_offsets(record - panel().fields + 1, static_cast<std::int32_t>(n));
}

// Moves the record at an area offset to another area offset (the place it is to stand in front
// of); answers its new area offset.
std::uint32_t move_record(std::uint32_t from, std::uint32_t to) {
  const std::uint32_t length = fh::RecordLength::get(bytes_at(panel().fields + from));
  std::uint8_t* area = bytes_at(panel().fields);
  std::uint32_t moved_to = from;
  if (from < to) {
    std::rotate(area + from, area + from + length, area + to);
    moved_to = to - length;
  } else if (to < from) {
    std::rotate(area + to, area + from, area + from + length);
    moved_to = to;
  }
  // The table follows: the record itself, and the records it passed.
  std::uint8_t* table = bytes_at(panel().offset_table);
  for (std::uint32_t at = 0; at + kTableEntry <= panel().offset_table_size; at += kTableEntry) {
    const std::uint32_t value = get_u32le(table + at);
    if (value == 0) continue;
    const std::uint32_t offset = value - 1;
    std::uint32_t now = offset;
    if (offset == from) {
      now = moved_to;
    } else if (from < to && offset > from && offset < to) {
      now = offset - length;
    } else if (to < from && offset >= to && offset < from) {
      now = offset + length;
    }
    put_u32le(table + at, now + 1);
  }
  return moved_to;
}

bool all_zero(const std::uint8_t* bytes, std::size_t n) {
  return std::all_of(bytes, bytes + n, [](std::uint8_t b) { return b == 0; });
}

void copy_texts_in(const FieldBlock& b, const RecordPlace& record) {
  char* texts = reinterpret_cast<char*>(section_bytes(record.s3));
  const std::size_t n = std::min<std::size_t>(b.texts_length, record.s3.length);
  oem_to_ansi(n, reinterpret_cast<const char*>(b.texts), texts);
  std::size_t class_at = 0;
  for (std::size_t i = 0; i < field_text::kClass; ++i) class_at += b.text_lengths[i];
  const std::size_t class_length = b.text_lengths[field_text::kClass];
  if (class_at + class_length <= n) std::memcpy(texts + class_at, b.texts + class_at, class_length);
}

// When the text lengths outgrow the texts (a shorter block over a longer header), the texts
// grow by the difference rounded up to even.
void grow_field_texts(std::uint32_t record) {
  const RecordPlace place = record_place(record);
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < fh::kTextCount; ++i) sum += header_word(place, fh::kTextLengthWord + i);
  if (sum > place.s3.length) grow_field_part(record, 3, round_up_even(sum - place.s3.length));
}

std::uint8_t window_display_state() {
  const CurrentWindow& window = runtime_context().window;
  if (window.options == nullptr || window.options_length < window_options::DisplayState::end) return 0;
  return window_options::DisplayState::get(window.options);
}

// The value a replaced list or combo box is filled from: its program data when that is longer
// than an item, else its initial value.
const char* list_fill_value(const FieldPlace& place, std::size_t& length) {
  const SectionPlace& base = place.definition.s1;
  if (get<fb::ProgramLength>(base) > get<fb::ItemLength>(base)) {
    char source = 0;
    return get_field_value(length, source);
  }
  return field_initial_value(length);
}

// Steps 11 and 12 of a replace: the native control and the painted area follow the change;
// with the keep-control bit the control moves with the field.
void update_replaced_display(std::int16_t number, const Replaced& old, bool keep) {
  std::uint8_t* state = field_state_byte(number);
  FieldPlace place = current_field_place();
  const SectionPlace& base = place.definition.s1;
  const SectionPlace& attributes = place.definition.s2;
  const std::uint8_t kind = get<fa::ControlKind>(attributes);
  const bool picture = kind == field_kind::kPicture;
  const std::int16_t width = get<fb::Width>(base);
  const std::int16_t height = get<fb::Height>(base);
  bool handled = false;
  if (state != nullptr && (*state & kShownBit) != 0) {
    put<fb::HandleLow>(place.own.s1, old.handle_low);
    put<fa::HandleHigh>(attributes, old.handle_high);
    if (old.handle_low != 0 || old.handle_high != 0) {
      handled = true;
      const bool same_place = !keep || (old.row == get<fb::Row>(place.own.s1) && old.column == get<fb::Column>(place.own.s1));
      if (width == old.width && height == old.height && get<fb::FontId>(base) == old.font &&
          get<fa::Usage>(attributes) == old.usage && get<fa::ColourId>(attributes) == old.colour &&
          get<fa::Justify>(attributes) == old.justify && !picture && same_place) {
        std::size_t length = 0;
        if (kind == field_kind::kPushButton || kind == field_kind::kRadioButton || kind == field_kind::kCheckBox) {
          std::size_t start = header_word(place.definition, fh::kTextLengthWord + field_text::kFormat);
          length = header_word(place.definition, fh::kTextLengthWord + field_text::kCaption);
          if (start + length <= place.definition.s3.length) {
            set_field_caption(reinterpret_cast<const char*>(section_bytes(place.definition.s3)) + start, length, 0);
          }
        } else if (kind == field_kind::kComboBox) {
          const char* value = list_fill_value(place, length);
          refill_combo_list(value, length);
        } else if (kind == field_kind::kListBox) {
          const char* value = list_fill_value(place, length);
          const int list_kind = list_box_kind(value, length);
          if (list_kind == 0 || list_kind == 3) fill_list_control(value, length);
        } else {
          const char* value = field_initial_value(length);
          set_field_caption(value, length, 0);
        }
      } else if (keep) {
        move_field_control(old.row, old.column);
      } else {
        destroy_field_control();
        if ((state = field_state_byte(number)) != nullptr) *state &= static_cast<std::uint8_t>(~(kShownBit | kControlStateBit));
      }
    }
  }
  if (handled || window_display_state() != kWindowShown) return;
  place = current_field_place();
  bool unchanged = width == old.width && height == old.height;
  if (unchanged && picture) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < field_text::kValue; ++i) start += header_word(place.definition, fh::kTextLengthWord + i);
    const std::size_t length = header_word(place.definition, fh::kTextLengthWord + field_text::kValue);
    const std::int16_t item = get<fb::ItemLength>(place.definition.s1);
    const std::size_t compared = item == 0 ? 20 : static_cast<std::size_t>(std::max<std::int16_t>(item, 0)) + 8;
    const std::size_t now_length = std::min({length, compared, kPictureValueKept});
    const std::size_t old_length = std::min(old.picture_value.size(), compared);
    unchanged = now_length == old_length && start + length <= place.definition.s3.length &&
                std::memcmp(section_bytes(place.definition.s3) + start, old.picture_value.data(), now_length) == 0 &&
                get<fa::Usage>(place.definition.s2) == old.usage &&
                get<fa::SpecialFormat>(place.definition.s2) == old.special;
  }
  if (unchanged) return;
  // Taken off at the larger of the two sizes, then the new size is kept.
  const std::int16_t old_height = old.height == 0 && height < 11 ? std::int16_t{0} : old.height;
  put<fb::Width>(place.definition.s1, std::max(width, old.width));
  put<fb::Height>(place.definition.s1, std::max(height, old_height));
  hide_field();
  place = current_field_place();
  put<fb::Width>(place.definition.s1, width);
  put<fb::Height>(place.definition.s1, height);
  if (picture && (state = field_state_byte(number)) != nullptr) *state &= static_cast<std::uint8_t>(~kShownBit);
}

// Raises the panel's program length and count to cover the current field.
// Both values are read before either is stored: widening the panel record for a long program
// moves the field.
void cover_program_data() {
  const FieldPlace place = current_field_place();
  const std::int16_t length = get<fb::ProgramLength>(place.definition.s1);
  const std::uint64_t end = std::uint64_t{field_data_offset()} + static_cast<std::uint64_t>(std::max<std::int16_t>(length, 0));
  const std::uint32_t data_end = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, 0x7FFFFFFF));
  const std::uint32_t callback = field_callback_index();
  if (data_end > get_program_length()) set_program_length(data_end);
  if (callback > get_program_count()) set_program_count(callback);
}

}  // namespace

FieldPlace field_place_of(std::uint32_t record) {
  FieldPlace place;
  place.own = record_place(record);
  place.definition = place.own;
  if (record == 0) return place;
  if (get<fb::Occurrence>(place.own.s1) >= fb::kFirstOccurrence && place.own.s1.reaches(fb::Master::end)) {
    const std::uint32_t master = field_record_of(get<fb::Master>(place.own.s1));
    if (master != 0 && master != record) place.definition = record_place(master);
  }
  return place;
}

FieldPlace current_field_place() { return field_place_of(runtime_context().field.record); }

std::uint32_t field_record_of(std::int16_t number) {
  const CurrentPanel& p = panel();
  if (p.block == nullptr || !p.has_image) return 0;
  const std::uint32_t entry = table_entry(number);
  if (entry == 0 || entry - 1 >= p.fields_size) return 0;
  if (area_record_length(ImageArea::fields, entry - 1) == 0) return 0;
  const RecordPlace record = record_place(p.fields + entry - 1);
  if (!record.s1.reaches(fb::Number::end) || number_of(record) != number) return 0;
  return record.at;
}

std::uint32_t field_record_at(std::uint32_t area_size, std::uint32_t offset) {
  const CurrentPanel& p = panel();
  if (p.block == nullptr || !p.has_image) return 0;
  const std::uint32_t length = record_length_at(p.block + p.fields, std::min(area_size, p.fields_size), offset);
  if (length != 0) select_field_record(p.fields + offset);
  return length;
}

void select_field_record(std::uint32_t record) {
  const FieldPlace place = field_place_of(record);
  CurrentField& field = runtime_context().field;
  field.record = place.own.at;
  field.header = place.own.at + 2;
  field.own_base = place.own.s1.at;
  field.base = place.definition.s1.at;
  field.attributes = place.definition.s2.at;
  field.texts = place.definition.s3.at;
}

int select_field(std::int16_t number) {
  const std::uint32_t record = field_record_of(number);
  if (record == 0) return -1;
  select_field_record(record);
  return 0;
}

void shift_field_offsets(std::uint32_t from, std::int32_t delta) {
  settle_entries_behind();
  std::uint8_t* table = bytes_at(panel().offset_table);
  const std::uint32_t closed_end = delta < 0 ? from + static_cast<std::uint32_t>(-delta) : from;
  for (std::uint32_t at = 0; at + kTableEntry <= panel().offset_table_size; at += kTableEntry) {
    const std::uint32_t value = get_u32le(table + at);
    if (value == 0 || value - 1 < from) continue;
    if (value - 1 < closed_end) {
      put_u32le(table + at, 0);
    } else {
      put_u32le(table + at, static_cast<std::uint32_t>(static_cast<std::int64_t>(value) + delta));
    }
  }
}

void rebuild_field_offsets() {
  settle_entries_behind();
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
       offset += length) {
    const RecordPlace record = record_place(panel().fields + offset);
    if (!record.s1.reaches(fb::Number::end)) continue;
    const std::int16_t number = number_of(record);
    if (table_entry(number) != offset + 1) field_offsets_changed();
    set_table_entry(number, offset + 1);
  }
}

std::int16_t assign_field_number(std::uint32_t offset, std::int16_t requested) {
  const std::uint32_t entries = panel().offset_table_size / kTableEntry;
  std::uint8_t* fixed = bytes_at(panel().fixed);
  const std::int16_t count = panel_fixed::FieldCount::get(fixed);
  std::int16_t number = requested;
  if (number == 0) {
    const std::uint32_t free = lowest_free_entry();
    if (free + 1 > static_cast<std::uint32_t>(kHighestNumber)) return 0;
    number = static_cast<std::int16_t>(free + 1);
  }
  if (number < 1 || number > kHighestNumber) return 0;
  if (static_cast<std::uint32_t>(number) > entries) {
    const std::uint32_t growth = kTableEntry * (static_cast<std::uint32_t>(number) - entries);
    if (!area_can_grow(ImageArea::offset_table, growth) ||
        !open_panel_room(panel().offset_table + panel().offset_table_size, growth)) {
      return 0;
    }
    change_area_size(ImageArea::offset_table, static_cast<std::int32_t>(growth));
  }
  set_table_entry(number, offset + 1);
  fixed = bytes_at(panel().fixed);
  if (count < 0x7FFF) panel_fixed::FieldCount::put(fixed, static_cast<std::int16_t>(count + 1));
  return number;
}

void ensure_field_state_byte() {
  const FieldPlace place = current_field_place();
  const std::int16_t number = number_of(place.own);
  if (std::uint8_t* state = field_state_byte(number)) {
    *state = 0;
    return;
  }
  grow_field_state_bytes(number);
}

void field_record_grown(std::int32_t growth) {
  const std::uint32_t record = runtime_context().field.record;
  change_area_size(ImageArea::fields, growth);
  if (record != 0) select_field_record(record);
}

OccurrenceRun::OccurrenceRun() {
  PutFieldCaches& c = caches();
  c.run = OccurrenceRunState{};
  c.run.active = panel().block != nullptr && panel().has_image;
  if (c.run.active) c.panel.block = panel().block;
  reset_run_order_index(c.run.active);
}

OccurrenceRun::~OccurrenceRun() {
  if (panel().block != nullptr && panel().has_image) settle_entries_behind();
  caches().run = OccurrenceRunState{};
  reset_run_order_index(false);
}

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;

// One put-field: the block, the place found for it and what each step hands to the next.
struct FieldPut {
  explicit FieldPut(std::uint8_t* block) : b(block) {}
  FieldBlock b;
  std::int16_t wanted = 0, row = 0, column = 0;
  bool plain = true, keep = false;
  // The place (area offsets).
  std::uint32_t replaced = kNone, insertion = kNone;
  std::int16_t before = 0;
  // The area was in row-then-column order with an exact offset table before the put, its last
  // record at last_at.
  bool area_ordered = false;
  std::uint32_t last_at = 0;
  // The room it takes.
  bool is_new = false, moving = false;
  std::uint32_t record_growth = 0, table_growth = 0;
  std::array<std::uint32_t, 4> part_growth{};
  std::uint16_t base_copied = 0;
  // The record put.
  std::uint32_t at = 0;  // area offset
  std::int16_t number = 0;
  bool others_moved = false;
  Replaced old;
  OrderPlaces new_places;
};

bool read_put(FieldPut& job) {
  if (!read_field_block(job.b)) return false;
  const FieldBlock& b = job.b;
  job.wanted = b.base_word(fb::Number::offset);
  job.plain = b.base_word(fb::Occurrence::offset) < fb::kFirstOccurrence;
  job.keep = job.plain && (b.attribute(fa::Flags38::offset) & fa::kKeepControl) != 0;
  job.row = b.base_word(fb::Row::offset);
  job.column = b.base_word(fb::Column::offset);
  return true;
}

// Step 1 walking the area from an offset (the number of the record before it given). A walk of
// the whole area learns whether it is ordered and its table exact.
void walk_for_place(FieldPut& job, std::uint32_t start, std::int16_t before) {
  const CurrentPanel& p = panel();
  const std::uint32_t entries = p.offset_table_size / kTableEntry;
  std::int16_t before_insertion = 0;
  bool ordered = true;
  bool to_the_end = true;
  std::uint32_t last = 0;
  RecordPlace previous;
  for (std::uint32_t offset = start, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
       offset += length) {
    const RecordPlace record = record_place(p.fields + offset);
    const std::int16_t number = number_of(record);
    if (previous.at != 0 && lies_after(previous, get<fb::Row>(record.s1), get<fb::Column>(record.s1))) ordered = false;
    if (!record.s1.reaches(fb::Number::end) || number < 1 || static_cast<std::uint32_t>(number) > entries ||
        table_entry(number) != offset + 1) {
      ordered = false;
    }
    previous = record;
    last = offset;
    if (job.wanted != 0 && number == job.wanted) {
      if (!job.keep) {
        job.replaced = offset;
        to_the_end = false;
        break;
      }
      if (job.replaced == kNone) job.replaced = offset;
    }
    if (lies_after(record, job.row, job.column)) {
      if (!job.keep) {
        job.insertion = offset;
        before_insertion = before;
        to_the_end = false;
        break;
      }
      if (job.insertion == kNone) {
        job.insertion = offset;
        before_insertion = before;
      }
    }
    before = number;
  }
  if (job.insertion != kNone) {
    job.before = before_insertion;
  } else {
    job.before = before;
    if (job.keep || job.replaced == kNone) job.insertion = p.fields_size;
  }
  if (start == 0 && to_the_end) {
    job.area_ordered = ordered;
    job.last_at = last;
  }
}

// The record further on that carries the number, when the walk stopped at the insertion point
// before reaching it: it is moved there, one record per number.
std::uint32_t record_carrying(std::int16_t number, std::uint32_t from) {
  for (std::uint32_t offset = from, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
       offset += length) {
    const RecordPlace record = record_place(panel().fields + offset);
    if (record.s1.reaches(fb::Number::end) && number_of(record) == number) return offset;
  }
  return kNone;
}

// Within a run: the records of the fields area, read once; null when the area does not hold
// together to its end.
PlaceIndex* run_area_index() {
  PutFieldCaches& c = caches();
  OccurrenceRunState& run = c.run;
  const CurrentPanel& p = panel();
  if (!run.active || c.plain_walks_only || !c.panel.is(p.block)) return nullptr;
  if (run.area_built && run.area.total_weight() == p.fields_size) return &run.area;
  std::vector<PlaceIndex::Entry> entries;
  std::uint32_t offset = 0;
  for (std::uint32_t length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0; offset += length) {
    const RecordPlace record = record_place(p.fields + offset);
    PlaceIndex::Entry entry;
    entry.in_group = true;
    entry.key = PlaceIndex::order_key(get<fb::Row>(record.s1), get<fb::Column>(record.s1));
    entry.weight = length;
    entry.number = number_of(record);
    entries.push_back(entry);
  }
  run.area_built = offset == p.fields_size;
  if (!run.area_built) return nullptr;
  run.area.assign(entries);
  return &run.area;
}

// Step 1 for a new record of no number and no keep bit, from the run's index: the first
// record that lies after the place, as the walk finds it.
bool place_from_area_index(FieldPut& job) {
  const PlaceIndex* area = run_area_index();
  if (area == nullptr) return false;
  const std::uint32_t after = area->first_key_at_least(0, PlaceIndex::order_key(job.row, job.column) + 1);
  if (after == PlaceIndex::kNone) {
    job.insertion = panel().fields_size;
    job.before = area->size() != 0 ? area->at(area->size() - 1).number : 0;
  } else {
    job.insertion = static_cast<std::uint32_t>(area->weight_before(after));
    job.before = after != 0 ? area->at(after - 1).number : 0;
  }
  return true;
}

// The run's index takes the record just added (at job.at, of length bytes).
void enter_into_area_index(const FieldPut& job, std::uint32_t length) {
  OccurrenceRunState& run = caches().run;
  if (!run.area_built) return;
  const std::uint32_t index = run.area.index_at_weight(job.at);
  if (index == PlaceIndex::kNone || run.area.total_weight() + length != panel().fields_size) {
    run.area_built = false;
    return;
  }
  PlaceIndex::Entry entry;
  entry.in_group = true;
  entry.key = PlaceIndex::order_key(job.row, job.column);
  entry.weight = length;
  entry.number = job.number;
  run.area.insert(index, entry);
}

// 1. Find the place. With the area known ordered its last record says whether the walk would
// reach the end; within an occurrence run the walk takes up where the last put's ended.
void find_place(FieldPut& job) {
  const CurrentPanel& p = panel();
  PutFieldCaches& c = caches();
  if (p.fields_size == 0) {
    job.insertion = 0;
    job.area_ordered = true;
    return;
  }
  if (ordered_area_known()) {
    job.area_ordered = true;
    job.last_at = c.ordered.last_at;
    const RecordPlace last = record_place(p.fields + job.last_at);
    const std::uint32_t existing = job.wanted != 0 ? field_record_of(job.wanted) : 0;
    if (!lies_after(last, job.row, job.column)) {
      if (existing != 0) job.replaced = existing - p.fields;
      if (existing == 0 || job.keep) {
        job.insertion = p.fields_size;
        job.before = number_of(last);
      }
      return;
    }
    walk_for_place(job, 0, 0);
    if (job.replaced == kNone && existing != 0) job.replaced = existing - p.fields;
    return;
  }
  std::uint32_t start = 0;
  std::int16_t before = 0;
  const OccurrenceRunState& run = c.run;
  // Within a run the records before the last put's end lie at or before its place, so none
  // lies after a place that does not come before it.
  if (!c.plain_walks_only && run.resumable && job.wanted == 0 && !job.keep && run.fields_size == p.fields_size &&
      run.resume_at <= p.fields_size && !(job.row < run.row || (job.row == run.row && job.column < run.column))) {
    start = run.resume_at;
    before = run.before;
  }
  if (job.wanted == 0 && !job.keep && place_from_area_index(job)) return;
  walk_for_place(job, start, before);
  if (job.replaced == kNone && job.wanted != 0 && job.insertion < p.fields_size) {
    job.replaced = record_carrying(job.wanted, job.insertion);
  }
}

// The room the put needs, checked before anything changes; false refuses the put.
bool room_for_put(FieldPut& job) {
  const CurrentPanel& p = panel();
  const FieldBlock& b = job.b;
  job.is_new = job.replaced == kNone;
  job.moving = !job.is_new && job.insertion != kNone && job.insertion != job.replaced &&
               job.insertion != job.replaced + fh::RecordLength::get(bytes_at(p.fields + job.replaced));
  const std::uint32_t entries = p.offset_table_size / kTableEntry;
  if (job.is_new) {
    if (!fits_new_record(b)) return false;
    job.record_growth =
        job.plain ? field_record::kPlainFixedLength + round_up_even(b.texts_length) : field_record::kOccurrenceLength;
    if (job.record_growth > 0xFFFF) return false;  // a record's length is one 16-bit word
    const std::uint32_t wanted = static_cast<std::uint32_t>(job.wanted);
    job.table_growth = wanted > entries ? kTableEntry * (wanted - entries) : kTableEntry;
  } else {
    const RecordPlace r = record_place(p.fields + job.replaced);
    // A record whose number the table does not reach yet gets its entry.
    const std::int16_t number = number_of(r);
    if (number > 0 && number <= kHighestNumber && static_cast<std::uint32_t>(number) > entries) {
      job.table_growth = kTableEntry * (static_cast<std::uint32_t>(number) - entries);
    }
    if (job.plain) {
      std::uint16_t header = b.header;
      std::uint16_t base = b.base_length;
      // A block that asks the extension the record does not have, with nothing in it, keeps the
      // record's lengths.
      if (b.header == fh::kLongHeader && b.header > r.header_length &&
          static_cast<std::uint16_t>(b.block.list_word(fh::kExtensionOffsetWord)) == r.s1.length) {
        const std::uint16_t beyond = r.s1.length;
        if (b.base_length <= beyond || all_zero(b.base + beyond, b.base_length - beyond)) {
          header = r.header_length;
          base = r.s1.length;
        }
      }
      const std::uint32_t wanted_parts[4] = {header, base, round_up_even(b.attributes_length),
                                             round_up_even(b.texts_length)};
      const std::uint32_t have[4] = {r.header_length, r.s1.length, r.s2.length, r.s3.length};
      for (std::size_t i = 0; i < 4; ++i) job.part_growth[i] = wanted_parts[i] > have[i] ? wanted_parts[i] - have[i] : 0;
      job.record_growth = job.part_growth[0] + job.part_growth[1] + job.part_growth[2] + job.part_growth[3];
      if (std::uint32_t{r.length} + job.record_growth > 0xFFFF) return false;
      job.base_copied = base;
    }
  }
  const std::int16_t requested_tab = std::max<std::int16_t>(b.base_word(fb::TabPosition::offset), 0);
  const std::uint32_t tab_growth = 2 + 2 * static_cast<std::uint32_t>(requested_tab);
  if (!area_can_grow(ImageArea::fields, job.record_growth) || !area_can_grow(ImageArea::offset_table, job.table_growth) ||
      !area_can_grow(ImageArea::field_order, 2) || !area_can_grow(ImageArea::tab_order, tab_growth)) {
    return false;
  }
  const std::uint32_t state_growth = 2 + static_cast<std::uint32_t>(std::max<std::int16_t>(job.wanted, 0));
  return reserve_panel_room(job.record_growth + job.table_growth + 2 + tab_growth + state_growth);
}

// 2. A replaced record: remembered, moved, grown.
void prepare_replaced_record(FieldPut& job) {
  const CurrentPanel& p = panel();
  OccurrenceRunState& run = caches().run;
  settle_entries_behind();
  run.resumable = false;
  run.table_settled = false;
  run.area_built = false;
  reset_run_order_index(run.active);
  job.at = job.replaced;
  job.old = remember_replaced(field_place_of(p.fields + job.at));
  if (job.moving) {
    job.at = move_record(job.at, job.insertion);
    job.others_moved = true;
  }
  for (std::size_t part = 0; part < 4; ++part) {
    if (job.part_growth[part] == 0) continue;
    grow_field_part(p.fields + job.at, part, job.part_growth[part]);
    job.others_moved = true;
  }
  job.number = number_of(record_place(p.fields + job.at));
  if (job.table_growth != 0 && open_panel_room(p.offset_table + p.offset_table_size, job.table_growth)) {
    change_area_size(ImageArea::offset_table, static_cast<std::int32_t>(job.table_growth));
  }
}

// The table entries of the records behind a new record move with them (length 0: it was put at
// the end, nothing moved). Within a run the entries are listed once, by the record they point
// at; those behind the last record put lag by the bytes put since, and each put writes or lags
// the entries between its place and the last one's.
void shift_entries_behind(const FieldPut& job, std::uint32_t length) {
  OccurrenceRunState& run = caches().run;
  std::uint8_t* table = bytes_at(panel().offset_table);
  if (!run.active || caches().plain_walks_only) {
    if (length != 0) shift_field_offsets(job.at, static_cast<std::int32_t>(length));
    return;
  }
  const std::uint32_t entries = panel().offset_table_size / kTableEntry;
  if (!run.behind_known) {
    std::vector<std::uint64_t> listed;
    for (std::uint32_t index = 0; index < entries; ++index) {
      const std::uint32_t value = get_u32le(table + kTableEntry * index);
      if (value != 0) listed.push_back(std::uint64_t{value} << 32 | index);
    }
    std::sort(listed.begin(), listed.end());
    run.entries_behind.clear();
    run.entries_behind.reserve(listed.size());
    for (const std::uint64_t key : listed) run.entries_behind.push_back(static_cast<std::uint32_t>(key));
    run.lagging.assign(entries, 0);
    run.behind_settled = run.entries_behind.size();
    run.behind_moved = 0;
    run.behind_known = true;
  }
  if (run.lagging.size() < entries) run.lagging.resize(entries, 0);
  const auto value_of = [&](std::uint32_t index) {
    const std::uint32_t value = get_u32le(table + kTableEntry * index);
    return run.lagging[index] != 0 ? value + run.behind_moved : value;
  };
  // Entries at or behind the place lag; those before it are written.
  while (run.behind_settled > 0 && value_of(run.entries_behind[run.behind_settled - 1]) - 1 >= job.at) {
    const std::uint32_t index = run.entries_behind[--run.behind_settled];
    put_u32le(table + kTableEntry * index, get_u32le(table + kTableEntry * index) - run.behind_moved);
    run.lagging[index] = 1;
  }
  while (run.behind_settled < run.entries_behind.size()) {
    const std::uint32_t index = run.entries_behind[run.behind_settled];
    const std::uint32_t value = value_of(index);
    if (value - 1 >= job.at) break;
    put_u32le(table + kTableEntry * index, value);
    run.lagging[index] = 0;
    ++run.behind_settled;
  }
  run.behind_moved += length;
}

// The entry a new record takes joins the list, between those before it and those behind.
void list_new_entry(const FieldPut& job) {
  OccurrenceRunState& run = caches().run;
  if (!run.behind_known) return;
  if (job.number < 1 || kTableEntry * static_cast<std::uint32_t>(job.number) > panel().offset_table_size) {
    settle_entries_behind();
    return;
  }
  const auto index = static_cast<std::uint32_t>(job.number - 1);
  run.entries_behind.insert(run.entries_behind.begin() + static_cast<std::ptrdiff_t>(run.behind_settled), index);
  ++run.behind_settled;
  if (run.lagging.size() <= index) run.lagging.resize(index + 1, 0);
  run.lagging[index] = 0;
}

// 3. A new record at the insertion point. Its number comes first, so that the record, the
// table entries and the list slots it needs open in one pass.
bool add_new_record(FieldPut& job) {
  const CurrentPanel& p = panel();
  const FieldBlock& b = job.b;
  job.at = job.insertion;
  const std::uint32_t length = job.record_growth;
  job.number = job.wanted != 0 ? job.wanted
                               : static_cast<std::int16_t>(std::min<std::uint32_t>(lowest_free_entry() + 1, 0x7FFF));
  if (job.number > kHighestNumber) return false;  // every number the table can reach is taken
  const std::uint32_t entries_now = p.offset_table_size / kTableEntry;
  const std::uint32_t new_entries = static_cast<std::uint32_t>(job.number) > entries_now
                                        ? kTableEntry * (static_cast<std::uint32_t>(job.number) - entries_now)
                                        : 0;
  bool tab = false;
  const OrderFacts facts = new_field_facts(b, p.fields + job.at, tab);
  job.new_places = new_field_order_places(facts, job.before, job.number, tab);
  const std::uint32_t order_room = job.new_places.ordered ? 2 : 0;
  const std::uint32_t tab_room = 2 * job.new_places.tab_slots;
  const PanelRoom rooms[4] = {{p.fields + job.at, length},
                              {p.offset_table + p.offset_table_size, new_entries},
                              {p.field_order + 2 * job.new_places.order_at, order_room},
                              {p.tab_order + 2 * job.new_places.tab_at, tab_room}};
  if (!open_panel_rooms(rooms, 4)) return false;
  std::uint8_t* record = bytes_at(p.fields + job.at);
  fh::RecordLength::put(record, static_cast<std::uint16_t>(length));
  if (job.plain) {
    fh::HeaderLength::put(record, fh::kLongHeader);
    fh::BaseLength::put(record, fb::kWithCallbackLength);
    fh::AttributesLength::put(record, fh::kAttributesLength);
    fh::TextsLength::put(record, static_cast<std::uint16_t>(length - field_record::kPlainFixedLength));
  } else {
    fh::HeaderLength::put(record, fh::kOccurrenceHeader);
    fh::BaseLength::put(record, fb::kOccurrenceLength);
  }
  change_area_size(ImageArea::fields, static_cast<std::int32_t>(length));
  if (new_entries != 0) change_area_size(ImageArea::offset_table, static_cast<std::int32_t>(new_entries));
  if (order_room != 0) change_area_size(ImageArea::field_order, static_cast<std::int32_t>(order_room));
  if (tab_room != 0) change_area_size(ImageArea::tab_order, static_cast<std::int32_t>(tab_room));
  job.others_moved = job.at != p.fields_size - length;
  // A number whose entry is set already would stand in the run's list twice.
  if (caches().run.behind_known && table_entry(job.number) != 0) settle_entries_behind();
  shift_entries_behind(job, job.others_moved ? length : 0);
  assign_field_number(job.at, job.number);
  list_new_entry(job);
  enter_into_area_index(job, length);
  job.base_copied = b.base_length;
  return true;
}

// 4, 5. The block's sections into the record.
void copy_block_into_record(const FieldPut& job) {
  const FieldBlock& b = job.b;
  const std::uint32_t record = panel().fields + job.at;
  const RecordPlace place = record_place(record);
  const std::size_t base_bytes = job.plain
                                     ? std::min<std::size_t>({b.base_length, job.base_copied, place.s1.length})
                                     : std::min<std::size_t>({b.base_length, fb::kOccurrenceLength, place.s1.length});
  std::memcpy(section_bytes(place.s1), b.base, base_bytes);
  put<fb::Number>(place.s1, job.number);
  if (!job.plain) return;
  // Header words from word 4 on: the text lengths and the extension mark.
  const std::size_t header = std::min<std::size_t>(b.header, place.header_length) & ~std::size_t{1};
  const std::size_t first = 2 * fh::kTextLengthWord;
  if (header > first) std::memcpy(bytes_at(record) + 2 + first, b.block.base() + 2 + first, header - first);
  std::memcpy(section_bytes(place.s2), b.attributes, std::min<std::size_t>(b.attributes_length, place.s2.length));
  copy_texts_in(b, place);
  grow_field_texts(record);
}

// The table rebuilt; the numbers records carry beyond it, ascending.
std::vector<std::int16_t> rebuild_offsets_noting_beyond() {
  std::vector<std::int16_t> beyond;
  const std::uint32_t entries = panel().offset_table_size / kTableEntry;
  bool changed = false;
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
       offset += length) {
    const RecordPlace record = record_place(panel().fields + offset);
    if (!record.s1.reaches(fb::Number::end)) continue;
    const std::int16_t number = number_of(record);
    if (number > 0 && static_cast<std::uint32_t>(number) > entries) beyond.push_back(number);
    if (number > 0 && static_cast<std::uint32_t>(number) <= entries && table_entry(number) != offset + 1) changed = true;
    set_table_entry(number, offset + 1);
  }
  if (changed) field_offsets_changed();
  std::sort(beyond.begin(), beyond.end());
  return beyond;
}

// 6. The offset table. A new record leaves an exact table exact through the shifts; within a
// run, once rebuilt, the table stays as a rebuild would make it while the new numbers are none
// that an old record carries beyond the table's old end.
void refresh_offset_table(const FieldPut& job) {
  PutFieldCaches& c = caches();
  OccurrenceRunState& run = c.run;
  const std::uint32_t entries = panel().offset_table_size / kTableEntry;
  if (job.is_new && !c.plain_walks_only) {
    if (job.area_ordered) return;
    // The table grew to reach a number an old record carries: a rebuild would enter it.
    const auto first_beyond = std::upper_bound(run.numbers_beyond.begin(), run.numbers_beyond.end(),
                                               static_cast<std::int64_t>(run.table_entries),
                                               [](std::int64_t n, std::int16_t number) { return n < number; });
    const bool reaches_old_numbers =
        first_beyond != run.numbers_beyond.end() && static_cast<std::uint32_t>(*first_beyond) <= entries;
    if (run.active && run.table_settled && !reaches_old_numbers) {
      run.table_entries = std::max(run.table_entries, entries);
      return;
    }
  }
  settle_entries_behind();
  std::vector<std::int16_t> beyond = rebuild_offsets_noting_beyond();
  if (run.active && job.is_new) {
    run.table_settled = true;
    run.table_entries = entries;
    run.numbers_beyond = std::move(beyond);
  }
}

void remember_run_place(const FieldPut& job) {
  OccurrenceRunState& run = caches().run;
  if (!job.is_new || !run.active) return;
  run.resumable = true;
  run.fields_size = panel().fields_size;
  run.resume_at = job.at + fh::RecordLength::get(bytes_at(panel().fields + job.at));
  run.before = job.number;
  run.row = job.row;
  run.column = job.column;
}

// 7, 8. Lengths the field takes from its kind and mask; a windowed static is display-only.
void apply_kind_and_mask() {
  const FieldPlace field = current_field_place();
  const std::uint8_t kind = get<fa::ControlKind>(field.definition.s2);
  if ((kind == field_kind::kListBox || kind == field_kind::kComboBox) && get<fb::ItemLength>(field.definition.s1) == 0) {
    put<fb::ItemLength>(field.definition.s1, 1);
  }
  const std::size_t mask_length = header_word(field.definition, fh::kTextLengthWord + field_text::kFormat);
  if (get<fb::MaximumLength>(field.definition.s1) == -1 && mask_length != 0 && mask_length <= field.definition.s3.length) {
    char expanded[500];
    const std::size_t length = expand_edit_mask(reinterpret_cast<const char*>(section_bytes(field.definition.s3)),
                                                mask_length, expanded, sizeof expanded);
    put<fb::MaximumLength>(field.definition.s1, static_cast<std::int16_t>(length));
  }
  if ((get<fa::Flags52>(field.definition.s2) & fa::kWindowedStatic) != 0) {
    put<fa::Protection>(field.definition.s2, fa::kDisplayOnly);
  }
}

// 9. A replaced field keeps its tab position unless it asks another or its protection
// changes whether it takes one.
void place_replaced_in_orders(const FieldPut& job) {
  const FieldPlace field = current_field_place();
  const std::uint8_t protection = get<fa::Protection>(field.definition.s2);
  const bool display_only = protection == fa::kDisplayOnly;
  const bool no_tab_stop = (get<fa::Flags51>(field.definition.s2) & fa::kNoTabStop) != 0;
  update_field_order_index();
  const int has = tab_order_index(job.number);
  const std::int16_t asked = get<fb::TabPosition>(current_field_place().own.s1);
  const bool was_display_only = job.old.protection == fa::kDisplayOnly;
  if (asked > 0 && asked != has && !display_only) {
    remove_from_tab_order();
    put<fb::TabPosition>(current_field_place().own.s1, asked);
    insert_into_tab_order(job.number);
  } else if (!display_only && !no_tab_stop) {
    put<fb::TabPosition>(current_field_place().own.s1, static_cast<std::int16_t>(has));
    if (was_display_only && protection != fa::kGreyed && protection != fa::kHidden && has == 0) {
      insert_into_tab_order(job.number);
    }
  } else {
    put<fb::TabPosition>(current_field_place().own.s1, static_cast<std::int16_t>(has));
    if (!was_display_only) remove_from_tab_order();
  }
}

// 10. A new field enters the lists at the places found before its record was made.
void enter_new_field(const FieldPut& job) {
  if (!job.new_places.tab) put<fb::TabPosition>(current_field_place().own.s1, 0);
  enter_new_field_orders(job.new_places, job.number);
  ensure_field_state_byte();
  panel_fixed::MessageField::put(bytes_at(panel().fixed), 0);
  const FieldPlace field = current_field_place();
  if (get<fa::ControlKind>(field.definition.s2) == field_kind::kNone) {
    put<fb::HandleLow>(field.own.s1, 0);
    if (job.plain) put<fa::HandleHigh>(field.definition.s2, 0);
  }
}

// After the put: whether the area is still ordered with an exact table, and its last record.
void remember_fields_area(const FieldPut& job) {
  PutFieldCaches& c = caches();
  const CurrentPanel& p = panel();
  c.panel.block = p.block;
  OrderedFieldsArea ordered;
  const std::uint32_t length = fh::RecordLength::get(bytes_at(p.fields + job.at));
  if (job.is_new) {
    ordered.known = job.area_ordered;
    ordered.last_at = job.at + length == p.fields_size ? job.at : job.last_at + length;
  } else {
    // A replace without the keep bit keeps its place even when its position changed.
    const FieldPlace field = field_place_of(p.fields + job.at);
    const bool same_place = get<fb::Row>(field.own.s1) == job.old.row && get<fb::Column>(field.own.s1) == job.old.column;
    ordered.known = job.area_ordered && (job.keep || same_place) && job.table_growth == 0;
    for (std::uint32_t offset = 0, step = 0; ordered.known && (step = area_record_length(ImageArea::fields, offset)) != 0;
         offset += step) {
      ordered.last_at = offset;
    }
  }
  ordered.fields = p.fields;
  ordered.fields_size = p.fields_size;
  ordered.image_length = image_length();
  c.ordered = ordered;
}

}  // namespace

int set_field_definition(std::uint8_t* block) {
  const CurrentPanel& p = panel();
  if (block == nullptr || p.block == nullptr || !p.has_image) return 1;
  FieldPut job(block);
  if (!read_put(job)) return 1;
  find_place(job);                                        // 1
  if (!room_for_put(job)) return 1;
  if (!job.is_new) {
    prepare_replaced_record(job);                         // 2
  } else if (!add_new_record(job)) {                      // 3
    return 1;
  }
  copy_block_into_record(job);                            // 4, 5
  refresh_offset_table(job);                              // 6
  remember_run_place(job);
  select_field_record(p.fields + job.at);
  if (job.plain) apply_kind_and_mask();                   // 7, 8
  if (job.is_new) {
    enter_new_field(job);                                 // 10
  } else {
    place_replaced_in_orders(job);                        // 9
    update_replaced_display(job.number, job.old, job.keep);  // 11, 12
  }
  cover_program_data();                                   // 13
  select_field(job.number);
  remember_fields_area(job);
  tree_update_field(job.is_new ? 1 : 0);
  return 0;
}

}  // namespace wdx
