// The program data-record layout of the current panel.
#include "runtime/model/program_data_layout.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {

// The words of field records the layout reads and writes (own or defining base section,
// attributes).
namespace field_base {
using Number = LeField<std::int16_t, 0>;
using Occurrence = LeField<std::int16_t, 6>;
using Master = LeField<std::int16_t, 8>;
using DataOffset = LeField<std::int16_t, 14>;  // -1: DataOffset32 of the defining base
using Callback = LeField<std::int16_t, 20>;    // -1: Callback32 of the defining base
using ProgramLength = LeField<std::int16_t, 28>;
using GroupId = LeField<std::int16_t, 38>;
using RepeatGroupId = LeField<std::int16_t, 40>;
using DataOffset32 = LeField<std::uint32_t, 44>;
using Callback32 = LeField<std::uint32_t, 48>;
inline constexpr std::uint16_t kPlainBase = 44;
inline constexpr std::uint16_t kBaseWithOffset = 48;
inline constexpr std::uint16_t kBaseWithCallback = 52;
inline constexpr std::uint16_t kLongHeader = 30;
}  // namespace field_base

namespace field_attributes {
using Name = ByteField<0, 30>;
using ControlKind = LeField<std::uint8_t, 69>;
using DataFlags = LeField<std::uint8_t, 73>;
inline constexpr std::uint8_t kOffsetGiven = 0x01;
inline constexpr std::uint8_t kNumberGiven = 0x04;
inline constexpr std::uint8_t kOldStyle = 0x10;
}  // namespace field_attributes

// Repeat-group fixed words and group attributes the layout reads.
namespace repeat_fixed {
using Id = LeField<std::int16_t, 0>;
using Rows = LeField<std::int16_t, 10>;
using VisibleRows = LeField<std::int16_t, 12>;
using Columns = LeField<std::int16_t, 22>;
using RowLength = LeField<std::int16_t, 40>;
using MembersPerRow = LeField<std::int16_t, 42>;
inline constexpr std::size_t kMemberListWord = 4;  // header word: member list bytes
}  // namespace repeat_fixed
namespace group_parts {
using Id = LeField<std::int16_t, 0>;          // fixed part
inline constexpr std::size_t kModeLetter = 33;  // attributes
}  // namespace group_parts

constexpr std::size_t kLaidOutIds = 100;
constexpr std::size_t kNameLength = 30;

struct LayoutTables {
  std::uint8_t* names = nullptr;
  std::uint8_t* offsets = nullptr;
  std::uint8_t* numbers = nullptr;
  std::uint8_t* row_lengths = nullptr;
};
LayoutTables tables;

// The record of the field being laid out, and its defining record.
struct FieldPlace {
  std::uint32_t record = 0;      // block offsets
  std::uint32_t definition = 0;
};
FieldPlace current;

std::uint8_t* block() { return runtime_context().panel.block; }
const CurrentPanel& panel() { return runtime_context().panel; }

RecordSections parts_of(std::uint32_t record) { return record_sections(block() + record); }
std::uint8_t* own_base(std::uint32_t record) { return block() + record + parts_of(record).section1; }
std::uint16_t base_length(std::uint32_t record) { return parts_of(record).length1; }
std::uint8_t* attributes(std::uint32_t definition) { return block() + definition + parts_of(definition).section2; }
bool has_attributes(std::uint32_t definition) { return parts_of(definition).length2 > field_attributes::DataFlags::offset; }

std::int16_t occurrence_of(std::uint32_t record) {
  if (base_length(record) < field_base::Occurrence::end) return 0;
  return field_base::Occurrence::get(own_base(record));
}

// The block offset of the record that defines a field record (its master for an occurrence).
std::uint32_t definition_of(std::uint32_t record) {
  if (occurrence_of(record) < 2 || base_length(record) < field_base::Master::end) return record;
  const std::int16_t master = field_base::Master::get(own_base(record));
  const std::uint32_t entry = 4u * static_cast<std::uint32_t>(master - 1);
  if (master < 1 || entry + 4 > panel().offset_table_size) return record;
  const std::uint32_t at = get_u32le(block() + panel().offset_table + entry);
  if (at == 0 || at - 1 >= panel().fields_size) return record;
  return panel().fields + at - 1;
}

std::int16_t definition_word(std::uint32_t definition, std::size_t offset) {
  return base_length(definition) >= offset + 2 ? get_i16le(own_base(definition) + offset) : 0;
}

std::int16_t program_length_of(std::uint32_t definition) {
  return definition_word(definition, field_base::ProgramLength::offset);
}

std::uint32_t record_at_index(std::uint32_t index);

// The records of the fields area, as block offsets, walked one by one (records may grow).
std::uint32_t next_field(std::uint32_t record) {
  const std::uint32_t area = panel().fields;
  const std::uint32_t offset = record == 0 ? 0 : record - area + SectionedRecord::RecordLength::get(block() + record);
  const std::uint32_t length = record_length_at(block() + area, panel().fields_size, offset);
  return length == 0 ? 0 : area + offset;
}

// Widens a field record to a 30-byte header and a base section of at least base bytes: the
// header bytes go in front of the base section, the base bytes at its end. The answer is the
// growth (0 when nothing was needed or the block could not grow).
std::uint32_t widen_field_record(std::uint32_t record, std::uint16_t base) {
  const RecordSections parts = parts_of(record);
  const std::uint16_t header = SectionedRecord::HeaderLength::get(block() + record);
  const std::uint32_t header_growth = header < field_base::kLongHeader ? field_base::kLongHeader - header : 0;
  const std::uint32_t base_growth = parts.length1 < base ? base - parts.length1 : 0;
  const std::uint32_t growth = header_growth + base_growth;
  const std::uint32_t length = SectionedRecord::RecordLength::get(block() + record);
  if (growth == 0 || length + growth > 0xFFFFu) return 0;
  const std::uint32_t in_area = record - panel().fields;
  if (!open_panel_gap(record + parts.section1 + parts.length1, base_growth)) return 0;
  if (!open_panel_gap(record + parts.section1, header_growth)) return 0;
  std::uint8_t* at = block() + record;
  SectionedRecord::RecordLength::put(at, static_cast<std::uint16_t>(length + growth));
  if (header_growth != 0) {
    SectionedRecord::HeaderLength::put(at, field_base::kLongHeader);
    put_i16le(at + SectionedRecord::kHeaderOffset + 2 * 13, -1);
    put_u16le(at + SectionedRecord::kHeaderOffset + 2 * 14, field_base::kPlainBase);
  }
  SectionedRecord::Section1Length::put(at, static_cast<std::uint16_t>(parts.length1 + base_growth));
  std::uint8_t* image = block() + panel_block::kImageOffset;
  if (panel_image_header::ShortFieldsSize::get(image) != 0) {
    panel_image_header::ShortFieldsSize::put(image, 0);
  }
  panel_image_header::FieldsSize::put(image, panel().fields_size + growth);
  add_to_image_length(growth);
  select_panel(block());
  // The records behind this one moved up.
  std::uint8_t* table = block() + panel().offset_table;
  for (std::uint32_t entry = 0; entry + 4 <= panel().offset_table_size; entry += 4) {
    const std::uint32_t value = get_u32le(table + entry);
    if (value != 0 && value - 1 > in_area) put_u32le(table + entry, value + growth);
  }
  return growth;
}

// set_field_data_offset and set_field_callback_index of the field being laid out.
std::uint32_t store_data_offset(std::uint32_t offset) {
  std::uint32_t growth = 0;
  if (offset < 32768) {
    field_base::DataOffset::put(own_base(current.record), static_cast<std::int16_t>(offset));
    return 0;
  }
  if (occurrence_of(current.record) < 2) {
    growth = widen_field_record(current.record, field_base::kBaseWithOffset);
    if (base_length(current.record) < field_base::kBaseWithOffset) return growth;
    field_base::DataOffset32::put(own_base(current.record), offset);
  }
  field_base::DataOffset::put(own_base(current.record), -1);
  return growth;
}

std::uint32_t store_callback_number(std::uint32_t number) {
  // An occurrence record has no number word of its own: its number follows from its master's.
  if (base_length(current.record) < field_base::Callback::end) return 0;
  if (number < 32768) {
    field_base::Callback::put(own_base(current.record), static_cast<std::int16_t>(number));
    return 0;
  }
  const bool own = current.definition == current.record;
  const std::uint32_t growth = widen_field_record(current.definition, field_base::kBaseWithCallback);
  // The definition (a master record in front of an occurrence) may have moved this record.
  if (!own && current.definition < current.record) current.record += growth;
  if (base_length(current.definition) < field_base::kBaseWithCallback) return growth;
  field_base::Callback32::put(own_base(current.definition), number);
  field_base::Callback::put(own_base(current.record), -1);
  return growth;
}

std::uint32_t data_offset_of(std::uint32_t record) {
  const std::int16_t word = base_length(record) >= field_base::DataOffset::end ? field_base::DataOffset::get(own_base(record)) : 0;
  if (word >= 0) return static_cast<std::uint32_t>(word);
  const std::uint32_t definition = definition_of(record);
  return base_length(definition) >= field_base::kBaseWithOffset ? field_base::DataOffset32::get(own_base(definition)) : 0;
}

std::uint32_t callback_of(std::uint32_t record) {
  const std::int16_t word = base_length(record) >= field_base::Callback::end ? field_base::Callback::get(own_base(record)) : 0;
  if (word >= 0) return static_cast<std::uint32_t>(word);
  const std::uint32_t definition = definition_of(record);
  return base_length(definition) >= field_base::kBaseWithCallback ? field_base::Callback32::get(own_base(definition)) : 0;
}

// The name of the field being laid out without trailing blanks.
std::size_t field_name(std::uint8_t* name) {
  if (!has_attributes(current.definition)) return 0;
  field_attributes::Name::get(attributes(current.definition), name);
  std::size_t length = kNameLength;
  while (length > 0 && (name[length - 1] == ' ' || name[length - 1] == 0)) --length;
  return length;
}

// The table index of a name, or the count of names when it is not there; bytes gives where
// the table's end is.
std::size_t find_name(const std::uint8_t* name, std::size_t length, std::size_t& end) {
  std::size_t index = 0;
  std::size_t at = 0;
  while (at < kLayoutNameTableSize && tables.names[at] != 0 && index < kLayoutNames) {
    std::size_t stop = at;
    while (stop < kLayoutNameTableSize && tables.names[stop] != 0) ++stop;
    if (stop - at == length && std::memcmp(tables.names + at, name, length) == 0) {
      end = at;
      return index;
    }
    at = stop + 1;
    ++index;
  }
  end = at;
  return index;
}

// Appends a name; false when the tables are full.
bool append_name(const std::uint8_t* name, std::size_t length, std::size_t index, std::size_t end) {
  if (index >= kLayoutNames || end + length + 2 > kLayoutNameTableSize) return false;
  std::memcpy(tables.names + end, name, length);
  tables.names[end + length] = 0;
  tables.names[end + length + 1] = 0;
  put_u32le(tables.offsets + 4 * index, 0);
  put_u32le(tables.numbers + 4 * index, 0);
  put_u16le(tables.row_lengths + 2 * index, 0);
  return true;
}

std::size_t names_counted = 0;  // names entered for the repeat group being laid out

std::uint32_t current_row_length = 0;

int share(std::uint32_t value, std::uint32_t& growth, bool numbers) {
  growth = 0;
  if (tables.names == nullptr || !has_attributes(current.definition)) return 0;
  const std::uint8_t given = numbers ? field_attributes::kNumberGiven : field_attributes::kOffsetGiven;
  if ((field_attributes::DataFlags::get(attributes(current.definition)) & given) != 0) return 0;
  std::uint8_t name[kNameLength];
  const std::size_t length = field_name(name);
  std::size_t end = 0;
  const std::size_t index = find_name(name, length, end);
  std::uint8_t* slot = (numbers ? tables.numbers : tables.offsets) + 4 * index;
  const std::int16_t occurrence = occurrence_of(current.record);
  if (end < kLayoutNameTableSize && tables.names[end] != 0) {
    const std::uint32_t stored = get_u32le(slot);
    if (stored != 0 && !numbers) {
      const std::uint32_t row = get_u16le(tables.row_lengths + 2 * index);
      growth = store_data_offset(stored - 1 + (occurrence > 1 ? static_cast<std::uint32_t>(occurrence - 1) * row : 0));
      return 1;
    }
    if (stored != 0 && numbers) {
      if (occurrence <= 1) growth = store_callback_number(stored);
      return 1;
    }
    put_u32le(slot, numbers ? value : value + 1);
    return 0;
  }
  if (append_name(name, length, index, end)) {
    put_u32le(slot, numbers ? value : value + 1);
    ++names_counted;
  }
  return 0;
}

struct LaidOut {
  std::vector<std::int16_t> ids;
  bool has(std::int16_t id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
  void mark(std::int16_t id) {
    if (ids.size() < kLaidOutIds) ids.push_back(id);
  }
};

// The record of a repeat group or a group by id, 0 when none.
std::uint32_t find_in_area(std::uint32_t area, std::uint32_t size, std::int16_t id) {
  for (std::uint32_t offset = 0, length = 0; (length = record_length_at(block() + area, size, offset)) != 0;
       offset += length) {
    const RecordSections parts = parts_of(area + offset);
    if (parts.length1 >= 2 && get_i16le(block() + area + offset + parts.section1) == id) return area + offset;
  }
  return 0;
}
std::uint32_t find_repeat_group(std::int16_t id) {
  return find_in_area(panel().repeat_groups, panel().repeat_groups_size, id);
}
std::uint32_t find_group(std::int16_t id) { return find_in_area(panel().groups, panel().groups_size, id); }

std::int16_t repeat_word(std::int16_t id, std::size_t offset) {
  const std::uint32_t record = find_repeat_group(id);
  if (record == 0 || parts_of(record).length1 < offset + 2) return 0;
  return get_i16le(block() + record + parts_of(record).section1 + offset);
}
void put_repeat_word(std::int16_t id, std::size_t offset, std::int16_t value) {
  const std::uint32_t record = find_repeat_group(id);
  if (record != 0 && parts_of(record).length1 >= offset + 2) {
    put_i16le(block() + record + parts_of(record).section1 + offset, value);
  }
}

// The data-file marker: the word behind the member list is 0xFFFF.
bool has_file_marker(std::int16_t id) {
  const std::uint32_t record = find_repeat_group(id);
  if (record == 0) return false;
  const RecordSections parts = parts_of(record);
  const std::uint16_t list = record_header_word(block() + record, repeat_fixed::kMemberListWord);
  return std::uint32_t{list} + 2 <= parts.length3 && get_u16le(block() + record + parts.section3 + list) == 0xFFFF;
}

char group_mode(std::int16_t id) {
  const std::uint32_t record = find_group(id);
  if (record == 0 || parts_of(record).length2 <= group_parts::kModeLetter) return 0;
  return static_cast<char>(block()[record + parts_of(record).section2 + group_parts::kModeLetter]);
}

std::int16_t repeat_group_of(std::uint32_t record) {
  return definition_word(definition_of(record), field_base::RepeatGroupId::offset);
}

std::uint8_t flags_of(std::uint32_t definition) {
  return has_attributes(definition) ? field_attributes::DataFlags::get(attributes(definition)) : 0;
}

void make_current(std::uint32_t record) {
  current.record = record;
  current.definition = definition_of(record);
  CurrentField& field = runtime_context().field;
  const RecordSections own = parts_of(record);
  const RecordSections defining = parts_of(current.definition);
  field.record = record;
  field.header = record + own.header;
  field.own_base = record + own.section1;
  field.base = current.definition + defining.section1;
  field.attributes = current.definition + defining.section2;
  field.texts = current.definition + defining.section3;
}

// The members of a repeat group from a record on, as record indices in area order, by
// occurrence (the first ones up to the members per row of each occurrence).
std::map<std::int16_t, std::vector<std::uint32_t>> members_by_occurrence(std::int16_t group, std::uint32_t from,
                                                                        std::size_t most) {
  std::map<std::int16_t, std::vector<std::uint32_t>> members;
  std::uint32_t index = from;
  for (std::uint32_t record = record_at_index(from); record != 0; record = next_field(record), ++index) {
    if (repeat_group_of(record) != group) continue;
    std::vector<std::uint32_t>& row = members[std::max<std::int16_t>(occurrence_of(record), 1)];
    if (row.size() < most) row.push_back(index);
  }
  return members;
}

// The number of members per occurrence, 0 meaning all.
std::size_t members_per_row(std::int16_t group) {
  const std::int16_t n = repeat_word(group, repeat_fixed::MembersPerRow::offset);
  return n > 0 ? static_cast<std::size_t>(n) : std::numeric_limits<std::size_t>::max();
}

// The record at a place of the fields area (records in front of it may have grown).
std::uint32_t record_at_index(std::uint32_t index) {
  std::uint32_t record = next_field(0);
  for (; record != 0 && index > 0; --index) record = next_field(record);
  return record;
}

}  // namespace

int set_layout_tables(std::uint8_t* names, std::uint8_t* offsets, std::uint8_t* numbers, std::uint8_t* row_lengths) {
  tables = LayoutTables{names, offsets, numbers, row_lengths};
  if (offsets == nullptr || numbers == nullptr || row_lengths == nullptr) tables.names = nullptr;
  return 0;
}

int share_data_offset(std::uint32_t offset, std::uint32_t& growth) { return share(offset, growth, false); }

int share_callback_number(std::uint32_t number, std::uint32_t& growth) { return share(number, growth, true); }

std::uint32_t repeat_row_length(std::size_t n) {
  if (tables.names == nullptr) return 0;
  if (n == 0) {
    std::uint8_t name[kNameLength];
    const std::size_t length = field_name(name);
    std::size_t end = 0;
    const std::size_t index = find_name(name, length, end);
    return index < kLayoutNames && end < kLayoutNameTableSize && tables.names[end] != 0
               ? get_u16le(tables.row_lengths + 2 * index)
               : 0;
  }
  std::size_t end = 0;
  const std::size_t count = find_name(nullptr, std::numeric_limits<std::size_t>::max(), end);
  for (std::size_t i = count > n ? count - n : 0; i < count; ++i) {
    put_u16le(tables.row_lengths + 2 * i, static_cast<std::uint16_t>(current_row_length));
  }
  return 0;
}

int assign_data_offsets(std::uint32_t start) {
  const CurrentPanel& context = panel();
  if (context.block == nullptr || !context.has_image) return 0;
  std::int64_t offset = start;
  int result = 0;
  LaidOut repeat_groups;
  LaidOut groups;
  std::uint32_t index = 0;
  for (std::uint32_t record = record_at_index(0); record != 0; record = record_at_index(++index)) {
    if (occurrence_of(record) >= 2) continue;
    make_current(record);
    const std::int16_t length = program_length_of(current.definition);
    if (length <= 0) continue;
    const std::int64_t remembered = offset;
    const std::uint8_t flags = flags_of(current.definition);
    const std::int16_t repeat = definition_word(current.definition, field_base::RepeatGroupId::offset);
    const std::int16_t group = definition_word(current.definition, field_base::GroupId::offset);
    std::uint32_t growth = 0;
    if (repeat != 0) {
      if (repeat_groups.has(repeat)) continue;
      if ((flags & field_attributes::kOffsetGiven) != 0) offset = data_offset_of(record);
      repeat_groups.mark(repeat);
      put_repeat_word(repeat, repeat_fixed::RowLength::offset, 0);
      if (has_file_marker(repeat)) put_repeat_word(repeat, repeat_fixed::Rows::offset, repeat_word(repeat, repeat_fixed::VisibleRows::offset));
      current_row_length = 0;
      names_counted = 0;
      const std::int64_t before = offset;
      for (const auto& [occurrence, places] : members_by_occurrence(repeat, index, members_per_row(repeat))) {
        for (const std::uint32_t place : places) {
          make_current(record_at_index(place));
          const std::int16_t member_length = program_length_of(current.definition);
          if (tables.names != nullptr && occurrence == 1) {
            std::uint32_t ignored = 0;
            if (share(static_cast<std::uint32_t>(offset), ignored, false) == 1) {
              current_row_length = std::max(current_row_length, repeat_row_length(0));
              continue;
            }
          } else if (tables.names != nullptr && share(static_cast<std::uint32_t>(offset), growth, false) == 1) {
            continue;
          }
          store_data_offset(static_cast<std::uint32_t>(offset));
          offset += std::max<std::int16_t>(member_length, 0);
          if (occurrence == 1) current_row_length += static_cast<std::uint32_t>(std::max<std::int16_t>(member_length, 0));
        }
      }
      put_repeat_word(repeat, repeat_fixed::RowLength::offset, static_cast<std::int16_t>(current_row_length));
      if (offset >= before) {
        const std::int32_t rows = repeat_word(repeat, repeat_fixed::Rows::offset);
        const std::int32_t visible = repeat_word(repeat, repeat_fixed::VisibleRows::offset);
        const std::int32_t columns = std::max<std::int16_t>(repeat_word(repeat, repeat_fixed::Columns::offset), 1);
        if (rows > visible) offset += std::int64_t{rows - visible} * current_row_length * columns;
      }
      if (names_counted > 0) repeat_row_length(names_counted);
    } else if (group != 0 && (flags & field_attributes::kOldStyle) == 0) {
      if (groups.has(group)) continue;
      if ((flags & field_attributes::kOffsetGiven) != 0) offset = data_offset_of(record);
      groups.mark(group);
      const char mode = group_mode(group);
      const bool shared = mode == 'a' || mode == 's';
      const std::int64_t group_start = offset;
      std::int64_t first_length = -1;
      std::vector<std::uint32_t> places;
      std::uint32_t at = index;
      for (std::uint32_t member = record; member != 0; member = next_field(member), ++at) {
        if (occurrence_of(member) < 2 &&
            definition_word(definition_of(member), field_base::GroupId::offset) == group) {
          places.push_back(at);
        }
      }
      for (const std::uint32_t place : places) {
        make_current(record_at_index(place));
        const std::int16_t member_length = std::max<std::int16_t>(program_length_of(current.definition), 0);
        if (first_length < 0) first_length = member_length;
        store_data_offset(static_cast<std::uint32_t>(shared ? group_start : offset));
        if (!shared) offset += member_length;
      }
      if (shared) offset = group_start + std::max<std::int64_t>(first_length, 0);
    } else {
      if (tables.names == nullptr || share(static_cast<std::uint32_t>(offset), growth, false) == 0) {
        if ((flags & field_attributes::kOffsetGiven) != 0) {
          offset = data_offset_of(record);
        } else {
          store_data_offset(static_cast<std::uint32_t>(offset));
        }
        offset += length;
      }
    }
    if (offset > std::numeric_limits<std::int32_t>::max()) {
      result = -1;
      offset = std::numeric_limits<std::int32_t>::max();
    }
    if (offset < remembered) offset = remembered;
  }
  clear_current_field();
  set_program_length(static_cast<std::uint32_t>(offset - start));
  return result;
}

int assign_callback_numbers(std::uint32_t start) {
  const CurrentPanel& context = panel();
  if (context.block == nullptr || !context.has_image) return 0;
  std::int64_t number = start;
  LaidOut repeat_groups;
  LaidOut groups;
  std::uint32_t index = 0;
  const auto is_scroll_bar = [](std::uint32_t definition) {
    if (!has_attributes(definition)) return false;
    const std::uint8_t kind = field_attributes::ControlKind::get(attributes(definition));
    return kind == 'v' || kind == 'h';
  };
  for (std::uint32_t record = record_at_index(0); record != 0; record = record_at_index(++index)) {
    if (occurrence_of(record) >= 2) continue;
    make_current(record);
    const std::int64_t remembered = number;
    const std::uint8_t flags = flags_of(current.definition);
    const std::int16_t repeat = definition_word(current.definition, field_base::RepeatGroupId::offset);
    const std::int16_t group = definition_word(current.definition, field_base::GroupId::offset);
    std::uint32_t growth = 0;
    if (repeat != 0) {
      if (repeat_groups.has(repeat)) continue;
      if ((flags & field_attributes::kNumberGiven) != 0) number = callback_of(record);
      repeat_groups.mark(repeat);
      if (has_file_marker(repeat)) put_repeat_word(repeat, repeat_fixed::Rows::offset, repeat_word(repeat, repeat_fixed::VisibleRows::offset));
      std::int64_t per_row = 0;
      for (const auto& [occurrence, places] : members_by_occurrence(repeat, index, members_per_row(repeat))) {
        if (occurrence == 1) per_row = static_cast<std::int64_t>(places.size());
        for (const std::uint32_t place : places) {
          make_current(record_at_index(place));
          if (is_scroll_bar(current.definition)) {
            store_callback_number(0);
          } else if (occurrence == 1) {
            if (tables.names == nullptr || share(static_cast<std::uint32_t>(number), growth, true) == 0) {
              store_callback_number(static_cast<std::uint32_t>(number));
              ++number;
            }
          } else {
            const std::uint32_t first = callback_of(current.definition);
            store_callback_number(first + static_cast<std::uint32_t>(per_row * (occurrence - 1)));
          }
        }
      }
      const std::int32_t rows = repeat_word(repeat, repeat_fixed::Rows::offset);
      const std::int32_t visible = repeat_word(repeat, repeat_fixed::VisibleRows::offset);
      const std::int32_t columns = std::max<std::int16_t>(repeat_word(repeat, repeat_fixed::Columns::offset), 1);
      if (columns > 1) number += std::int64_t{columns - 1} * per_row;
      if (visible > 1) number += std::int64_t{visible - 1} * columns * per_row;
      if (rows > visible) number += std::int64_t{rows - visible} * per_row * columns;
    } else if (group != 0 && (flags & field_attributes::kOldStyle) == 0) {
      if (groups.has(group)) continue;
      if ((flags & field_attributes::kNumberGiven) != 0) number = callback_of(record);
      groups.mark(group);
      std::vector<std::uint32_t> places;
      std::uint32_t at = index;
      for (std::uint32_t member = record; member != 0; member = next_field(member), ++at) {
        if (occurrence_of(member) < 2 &&
            definition_word(definition_of(member), field_base::GroupId::offset) == group) {
          places.push_back(at);
        }
      }
      for (const std::uint32_t place : places) {
        make_current(record_at_index(place));
        if ((flags_of(current.definition) & field_attributes::kNumberGiven) != 0) continue;
        store_callback_number(static_cast<std::uint32_t>(number));
        ++number;
      }
    } else if (tables.names == nullptr || share(static_cast<std::uint32_t>(number), growth, true) == 0) {
      if ((flags & field_attributes::kNumberGiven) != 0) number = callback_of(record);
      if (is_scroll_bar(current.definition) && (flags & field_attributes::kOldStyle) != 0) {
        store_callback_number(0);
      } else {
        store_callback_number(static_cast<std::uint32_t>(number));
        ++number;
      }
    }
    if (number < remembered) number = remembered;
  }
  clear_current_field();
  set_program_count(static_cast<std::uint32_t>(number - start));
  return 0;
}

}  // namespace wdx
