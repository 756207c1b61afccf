// The program data-record layout of the current panel.
#include "runtime/model/program_data_layout.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/group_record.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace fa = field_attributes;
namespace rf = repeat_fixed;


// Local name buffers have this size and carry no ending zero byte, so a name's length is passed
// along with it.
constexpr std::size_t kNameLength = fa::kNameLength;

// The table addresses and the current field live in the model state, so they last between calls:
// share and repeat_row_length work on whatever field was made current last.
DataLayoutState& layout_state() { return model_state().data_layout; }
LayoutTables& tables() { return layout_state().tables; }
LayoutField& current() { return layout_state().current; }

// Records are passed around as offsets into this block, with 0 for none, and turned into pointers
// only where bytes are read or written.
std::uint8_t* block() { return runtime_context().panel.block; }
const CurrentPanel& panel() { return runtime_context().panel; }

RecordSections parts_of(std::uint32_t record) { return record_sections(block() + record); }
std::uint8_t* own_base(std::uint32_t record) { return block() + record + parts_of(record).section1; }
std::uint16_t base_length(std::uint32_t record) { return parts_of(record).length1; }
std::uint8_t* attributes(std::uint32_t definition) { return block() + definition + parts_of(definition).section2; }
// The attributes section counts as present only when it reaches the data flags byte; shorter ones
// are treated as having no name, no flags and no control kind.
bool has_attributes(std::uint32_t definition) { return parts_of(definition).length2 > fa::DataFlags::offset; }

// 0 for a record too short to hold the word. The layout treats 0 and 1 alike as the first
// occurrence, and 2 or more as a later one.
std::int16_t occurrence_of(std::uint32_t record) {
  if (base_length(record) < fb::Occurrence::end) return 0;
  return fb::Occurrence::get(own_base(record));
}

// The block offset of the record that defines a field record (its master for an occurrence).
std::uint32_t definition_of(std::uint32_t record) {
  // A later occurrence leads to its master through the offset table: the master number counts from
  // 1, entries are 4 bytes, and an entry holds the place in the fields area plus 1, with 0 for
  // none. Master 3 reads the entry at byte 8; a value of 101 there means fields + 100. Any number
  // or entry out of range falls back to the record itself.
  if (occurrence_of(record) < 2 || base_length(record) < fb::Master::end) return record;
  const std::int16_t master = fb::Master::get(own_base(record));
  const std::uint32_t entry = 4u * static_cast<std::uint32_t>(master - 1);
  if (master < 1 || entry + 4 > panel().offset_table_size) return record;
  const std::uint32_t at = get_u32le(block() + panel().offset_table + entry);
  if (at == 0 || at - 1 >= panel().fields_size) return record;
  return panel().fields + at - 1;
}

// 0 stands for a word the record is too short to hold, so for the group words a short record and
// one outside a group look the same.
std::int16_t definition_word(std::uint32_t definition, std::size_t offset) {
  return base_length(definition) >= offset + 2 ? get_i16le(own_base(definition) + offset) : 0;
}

std::int16_t program_length_of(std::uint32_t definition) {
  return definition_word(definition, fb::ProgramLength::offset);
}

// Declared early because members_by_occurrence needs it before its definition.
std::uint32_t record_at_index(std::uint32_t index);

// The records of the fields area, as block offsets, walked one by one (records may grow).
std::uint32_t next_field(std::uint32_t record) {
  // 0 starts the walk at the first record, and 0 comes back at the end of the area. The step uses
  // the record's length as it is now, so a record that has just grown still leads to its right
  // neighbour.
  const std::uint32_t area = panel().fields;
  const std::uint32_t offset = record == 0 ? 0 : record - area + SectionedRecord::RecordLength::get(block() + record);
  const std::uint32_t length = record_length_at(block() + area, panel().fields_size, offset);
  return length == 0 ? 0 : area + offset;
}

// set_field_data_offset and set_field_callback_index of the field being laid out (it is the
// current field); the record may grow for the extension, which moves the records behind it.
std::uint32_t store_data_offset(std::uint32_t offset) { return set_field_data_offset(offset); }
std::uint32_t store_callback_number(std::uint32_t number) { return set_field_callback_index(number); }

// A word of 0 or more is the offset itself. A negative word sends the read to the 32-bit value of
// the defining record, which counts only when that record is long enough to hold it, else the
// answer is 0.
std::uint32_t data_offset_of(std::uint32_t record) {
  const std::int16_t word = base_length(record) >= fb::DataOffset::end ? fb::DataOffset::get(own_base(record)) : 0;
  if (word >= 0) return static_cast<std::uint32_t>(word);
  const std::uint32_t definition = definition_of(record);
  return base_length(definition) >= fb::kWithOffsetLength ? fb::DataOffset32::get(own_base(definition)) : 0;
}

// The same two-step read as data_offset_of, with the callback words and their own minimum length.
std::uint32_t callback_of(std::uint32_t record) {
  const std::int16_t word = base_length(record) >= fb::Callback::end ? fb::Callback::get(own_base(record)) : 0;
  if (word >= 0) return static_cast<std::uint32_t>(word);
  const std::uint32_t definition = definition_of(record);
  return base_length(definition) >= fb::kWithCallbackLength ? fb::Callback32::get(own_base(definition)) : 0;
}

// The name of the field being laid out without trailing blanks.
std::size_t field_name(std::uint8_t* name) {
  // Without attributes the buffer is left unwritten, so only the returned length may be trusted.
  if (!has_attributes(current().definition)) return 0;
  fa::Name::get(attributes(current().definition), name);
  std::size_t length = kNameLength;
  while (length > 0 && (name[length - 1] == ' ' || name[length - 1] == 0)) --length;
  return length;
}

// The table index of a name, or the count of names when it is not there; bytes gives where
// the table's end is.
std::size_t find_name(const std::uint8_t* name, std::size_t length, std::size_t& end) {
  // An empty entry ends the table. On a hit, end is the start of the matching name, so the byte
  // there is not zero; on a miss it is the place for the next name, where a zero stands. Callers
  // tell the two apart by that byte. With AB, 0, CD, 0, 0 in the table, CD gives index 1 and end
  // 3, while EF gives index 2 and end 6.
  std::size_t index = 0;
  std::size_t at = 0;
  while (at < kLayoutNameTableSize && tables().names[at] != 0 && index < kLayoutNames) {
    std::size_t stop = at;
    while (stop < kLayoutNameTableSize && tables().names[stop] != 0) ++stop;
    // The length is compared first, so a null name with an impossible length never reaches memcmp;
    // repeat_row_length uses this to count the names.
    if (stop - at == length && std::memcmp(tables().names + at, name, length) == 0) {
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
  // The 2 covers the name's own zero byte and the empty entry that ends the table. A name of 3
  // bytes at 10 puts zeros at 13 and 14, and the next name starts at 14.
  if (index >= kLayoutNames || end + length + 2 > kLayoutNameTableSize) return false;
  std::memcpy(tables().names + end, name, length);
  tables().names[end + length] = 0;
  tables().names[end + length + 1] = 0;
  // The caller's arrays may hold old values, and 0 is read as not given yet, so all three entries
  // are cleared before share fills one of them.
  put_u32le(tables().offsets + 4 * index, 0);
  put_u32le(tables().numbers + 4 * index, 0);
  put_u16le(tables().row_lengths + 2 * index, 0);
  return true;
}

// Returns 1 when the name already has a value, in which case the caller must neither store its own
// nor use up space for it. With 0 the caller still has to store the value, whether or not the name
// could be entered.
int share(std::uint32_t value, std::uint32_t& growth, bool numbers) {
  growth = 0;
  if (tables().names == nullptr || !has_attributes(current().definition)) return 0;
  const std::uint8_t given = numbers ? field_attributes::kNumberGiven : field_attributes::kOffsetGiven;
  // A field with its own given value stays out of the tables: it neither takes a shared value nor
  // supplies one.
  if ((fa::DataFlags::get(attributes(current().definition)) & given) != 0) return 0;
  std::uint8_t name[kNameLength];
  const std::size_t length = field_name(name);
  std::size_t end = 0;
  const std::size_t index = find_name(name, length, end);
  std::uint8_t* slot = (numbers ? tables().numbers : tables().offsets) + 4 * index;
  const std::int16_t occurrence = occurrence_of(current().record);
  if (end < kLayoutNameTableSize && tables().names[end] != 0) {
    const std::uint32_t stored = get_u32le(slot);
    // Offsets are kept plus 1, so that offset 0 differs from an empty slot. With 41 stored and a
    // row length of 20, occurrence 3 gets 40 + 2 * 20 = 80.
    if (stored != 0 && !numbers) {
      const std::uint32_t row = get_u16le(tables().row_lengths + 2 * index);
      growth = store_data_offset(stored - 1 + (occurrence > 1 ? static_cast<std::uint32_t>(occurrence - 1) * row : 0));
      return 1;
    }
    if (stored != 0 && numbers) {
      // Only a first occurrence gets the number written, but a later one still answers 1, so no
      // new number is used for it.
      if (occurrence <= 1) growth = store_callback_number(stored);
      return 1;
    }
    // The name is known but this table has no value for it, as when the offsets were laid out
    // first and the numbers now follow.
    put_u32le(slot, numbers ? value : value + 1);
    return 0;
  }
  // When the tables are full the field is simply laid out unshared. The counter tells
  // assign_data_offsets how many names at the end of the table belong to the current repeat group.
  if (append_name(name, length, index, end)) {
    put_u32le(slot, numbers ? value : value + 1);
    ++layout_state().names_counted;
  }
  return 0;
}

// The walk meets every member of a group, but the first one met lays out the whole group; this
// list makes the walk pass over the rest.
struct LaidOut {
  std::vector<std::int16_t> ids;
  bool has(std::int16_t id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
  // As many ids as the panel has groups: an id once laid out is never laid out again.
  void mark(std::int16_t id) {
    if (!has(id)) ids.push_back(id);
  }
};

// The record of a repeat group or a group by id, 0 when none.
std::uint32_t find_in_area(std::uint32_t area, std::uint32_t size, std::int16_t id) {
  // The id is the first word of a record's fixed section. The walk ends at the first place where
  // no valid record length is found.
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
// A missing or too short record is left alone without notice, so reading the word back then gives
// 0.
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
  const std::uint16_t list = record_header_word(block() + record, repeat_group_record::kMemberListWord);
  // The header word gives the length of the member list in the third section; the marker counts
  // only if its two bytes still lie inside that section.
  return std::uint32_t{list} + 2 <= parts.length3 && get_u16le(block() + record + parts.section3 + list) == 0xFFFF;
}

char group_mode(std::int16_t id) {
  const std::uint32_t record = find_group(id);
  if (record == 0 || parts_of(record).length2 <= group_attributes::SelectType::offset) return 0;
  return static_cast<char>(block()[record + parts_of(record).section2 + group_attributes::SelectType::offset]);
}

std::int16_t repeat_group_of(std::uint32_t record) {
  return definition_word(definition_of(record), fb::RepeatGroupId::offset);
}

std::uint8_t flags_of(std::uint32_t definition) {
  return has_attributes(definition) ? fa::DataFlags::get(attributes(definition)) : 0;
}

// The own base comes from the record itself, the base, attributes and texts from its definition,
// which differ for a later occurrence. The places are offsets taken at this moment, so a record
// must be made current again once one in front of it may have grown.
void make_current(std::uint32_t record) {
  current().record = record;
  current().definition = definition_of(record);
  CurrentField& field = runtime_context().field;
  const RecordSections own = parts_of(record);
  const RecordSections defining = parts_of(current().definition);
  field.record = record;
  field.header = record + own.header;
  field.own_base = record + own.section1;
  field.base = current().definition + defining.section1;
  field.attributes = current().definition + defining.section2;
  field.texts = current().definition + defining.section3;
}

// The members of a repeat group from a record on, as record indices in area order, by
// occurrence (the first ones up to the members per row of each occurrence).
std::map<std::int16_t, std::vector<std::uint32_t>> members_by_occurrence(std::int16_t group, std::uint32_t from,
                                                                        std::size_t most) {
  // Indices are kept because storing a value may grow a record and shift the offsets behind it,
  // while its place in the order stays. The map runs in rising occurrence order, so the first
  // occurrence is laid out before the later ones. Two members with two occurrences each, from
  // index 0 on, give 1: 0, 1 and 2: 2, 3.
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
  const std::int16_t n = repeat_word(group, rf::MemberCount::offset);
  return n > 0 ? static_cast<std::size_t>(n) : std::numeric_limits<std::size_t>::max();
}

// The record at a place of the fields area (records in front of it may have grown).
std::uint32_t record_at_index(std::uint32_t index) {
  // Walks from the start on every call, which is what makes an index valid after records have
  // grown. An index past the last record gives 0 and so ends the assigning loops.
  std::uint32_t record = next_field(0);
  for (; record != 0 && index > 0; --index) record = next_field(record);
  return record;
}

}  // namespace

int set_layout_tables(std::uint8_t* names, std::uint8_t* offsets, std::uint8_t* numbers, std::uint8_t* row_lengths) {
  tables() = LayoutTables{names, offsets, numbers, row_lengths};
  // Sharing needs all four tables, and the rest of the code tests only the name table, so one
  // missing table switches it off. Nothing is cleared here: a name table meant to be empty must
  // begin with a zero byte.
  if (offsets == nullptr || numbers == nullptr || row_lengths == nullptr) tables().names = nullptr;
  return 0;
}

int share_data_offset(std::uint32_t offset, std::uint32_t& growth) { return share(offset, growth, false); }

int share_callback_number(std::uint32_t number, std::uint32_t& growth) { return share(number, growth, true); }

std::uint32_t repeat_row_length(std::size_t n) {
  if (tables().names == nullptr) return 0;
  if (n == 0) {
    std::uint8_t name[kNameLength];
    const std::size_t length = field_name(name);
    std::size_t end = 0;
    const std::size_t index = find_name(name, length, end);
    return index < kLayoutNames && end < kLayoutNameTableSize && tables().names[end] != 0
               ? get_u16le(tables().row_lengths + 2 * index)
               : 0;
  }
  std::size_t end = 0;
  const std::size_t count = find_name(nullptr, std::numeric_limits<std::size_t>::max(), end);
  // Names are added at the end, so the last n entries are the ones just entered. With 7 names and
  // n = 3 these are entries 4, 5 and 6; an n above the count takes the whole table.
  for (std::size_t i = count > n ? count - n : 0; i < count; ++i) {
    put_u16le(tables().row_lengths + 2 * i, static_cast<std::uint16_t>(layout_state().current_row_length));
  }
  return 0;
}

// Each step lays out a whole repeat group, a whole field group or a single field, then moves the
// running offset past it. Later occurrences are placed only by way of their repeat group.
int assign_data_offsets(std::uint32_t start) {
  const CurrentPanel& context = panel();
  if (context.block == nullptr || !context.has_image) return 0;
  // Kept in 64 bits so that passing the 32-bit limit shows in the check at the end of each step.
  std::int64_t offset = start;
  int result = 0;
  LaidOut repeat_groups;
  LaidOut groups;
  std::uint32_t index = 0;
  for (std::uint32_t record = record_at_index(0); record != 0; record = record_at_index(++index)) {
    if (occurrence_of(record) >= 2) continue;
    make_current(record);
    const std::int16_t length = program_length_of(current().definition);
    // A field without program data takes no space and does not start its group: the layout of a
    // group begins at its first member that has a length.
    if (length <= 0) continue;
    const std::int64_t remembered = offset;
    const std::uint8_t flags = flags_of(current().definition);
    const std::int16_t repeat = definition_word(current().definition, fb::RepeatGroupId::offset);
    const std::int16_t group = definition_word(current().definition, fb::GroupId::offset);
    std::uint32_t growth = 0;
    if (repeat != 0) {
      if (repeat_groups.has(repeat)) continue;
      // A given offset on the member that starts the group moves the whole group there.
      if ((flags & field_attributes::kOffsetGiven) != 0) offset = data_offset_of(record);
      repeat_groups.mark(repeat);
      put_repeat_word(repeat, rf::RowLength::offset, 0);
      // For a group with the file marker the row count is set to the visible rows, so no space is
      // reserved below for rows out of view.
      if (has_file_marker(repeat)) put_repeat_word(repeat, rf::Rows::offset, repeat_word(repeat, rf::VisibleRows::offset));
      layout_state().current_row_length = 0;
      layout_state().names_counted = 0;
      const std::int64_t before = offset;
      for (const auto& [occurrence, places] : members_by_occurrence(repeat, index, members_per_row(repeat))) {
        for (const std::uint32_t place : places) {
          make_current(record_at_index(place));
          const std::int16_t member_length = program_length_of(current().definition);
          if (tables().names != nullptr && occurrence == 1) {
            std::uint32_t ignored = 0;
            if (share(static_cast<std::uint32_t>(offset), ignored, false) == 1) {
              // The name was placed earlier, so this member takes no space here, but the row must
              // be at least as long as the one stored for that name.
              layout_state().current_row_length = std::max(layout_state().current_row_length, repeat_row_length(0));
              continue;
            }
          } else if (tables().names != nullptr && share(static_cast<std::uint32_t>(offset), growth, false) == 1) {
            continue;
          }
          store_data_offset(static_cast<std::uint32_t>(offset));
          offset += std::max<std::int16_t>(member_length, 0);
          // Only the first occurrence adds to the row length, since the others repeat the same
          // members.
          if (occurrence == 1) layout_state().current_row_length += static_cast<std::uint32_t>(std::max<std::int16_t>(member_length, 0));
        }
      }
      put_repeat_word(repeat, rf::RowLength::offset, static_cast<std::int16_t>(layout_state().current_row_length));
      if (offset >= before) {
        const std::int32_t rows = repeat_word(repeat, rf::Rows::offset);
        const std::int32_t visible = repeat_word(repeat, rf::VisibleRows::offset);
        const std::int32_t columns = std::max<std::int16_t>(repeat_word(repeat, rf::Across::offset), 1);
        // Rows beyond the visible ones have no field records, so their space is added in one go.
        // Unshared members of 10 and 4 bytes in two occurrences from 0 get 0, 10, 14 and 24; with
        // 5 rows, 2 visible and 1 across, 3 * 14 = 42 more bytes bring the offset to 70.
        if (rows > visible) offset += std::int64_t{rows - visible} * layout_state().current_row_length * columns;
      }
      // The row length is known only now, so it is entered afterwards for the names this group
      // added; later fields of those names use it to step between occurrences.
      if (layout_state().names_counted > 0) repeat_row_length(layout_state().names_counted);
    } else if (group != 0 && (flags & fa::kOldStyleBar) == 0) {
      if (groups.has(group)) continue;
      if ((flags & field_attributes::kOffsetGiven) != 0) offset = data_offset_of(record);
      groups.mark(group);
      const char mode = group_mode(group);
      // In these modes all members lie at one offset and only the first one's length counts. Three
      // members of 2 bytes at 100 all get 100 and the next field 102; in other modes they get 100,
      // 102 and 104, and the next field 106.
      const bool shared = mode == 'a' || mode == 's';
      const std::int64_t group_start = offset;
      std::int64_t first_length = -1;
      std::vector<std::uint32_t> places;
      std::uint32_t at = index;
      // The places are gathered before anything is stored, because storing may move the records
      // this walk steps through.
      for (std::uint32_t member = record; member != 0; member = next_field(member), ++at) {
        if (occurrence_of(member) < 2 &&
            definition_word(definition_of(member), fb::GroupId::offset) == group) {
          places.push_back(at);
        }
      }
      for (const std::uint32_t place : places) {
        make_current(record_at_index(place));
        const std::int16_t member_length = std::max<std::int16_t>(program_length_of(current().definition), 0);
        if (first_length < 0) first_length = member_length;
        store_data_offset(static_cast<std::uint32_t>(shared ? group_start : offset));
        if (!shared) offset += member_length;
      }
      if (shared) offset = group_start + std::max<std::int64_t>(first_length, 0);
    } else {
      // A field whose name already has an offset takes no space. A given offset moves the running
      // one: at 200 with 8 bytes, the next field follows at 208.
      if (tables().names == nullptr || share(static_cast<std::uint32_t>(offset), growth, false) == 0) {
        if ((flags & field_attributes::kOffsetGiven) != 0) {
          offset = data_offset_of(record);
        } else {
          store_data_offset(static_cast<std::uint32_t>(offset));
        }
        offset += length;
      }
    }
    // The walk goes on with the offset held at the limit, so the remaining fields still get values
    // and the caller learns of it from the -1.
    if (offset > std::numeric_limits<std::int32_t>::max()) {
      result = -1;
      offset = std::numeric_limits<std::int32_t>::max();
    }
    // A given offset may lie behind the space already used. With the offset at 300, a field of 10
    // bytes given 40 would leave it at 50; it goes back to 300, so later fields do not overlap
    // earlier ones.
    if (offset < remembered) offset = remembered;
  }
  clear_current_field();
  // The length is counted from start, not from 0: a start of 8 and an end of 70 store 62.
  set_program_length(static_cast<std::uint32_t>(offset - start));
  return result;
}

// Takes the same walk as assign_data_offsets but does not look at program lengths, so fields
// without program data are numbered too.
int assign_callback_numbers(std::uint32_t start) {
  const CurrentPanel& context = panel();
  if (context.block == nullptr || !context.has_image) return 0;
  std::int64_t number = start;
  LaidOut repeat_groups;
  LaidOut groups;
  std::uint32_t index = 0;
  const auto is_scroll_bar = [](std::uint32_t definition) {
    if (!has_attributes(definition)) return false;
    const std::uint8_t kind = fa::ControlKind::get(attributes(definition));
    return kind == 'v' || kind == 'h';
  };
  for (std::uint32_t record = record_at_index(0); record != 0; record = record_at_index(++index)) {
    if (occurrence_of(record) >= 2) continue;
    make_current(record);
    const std::int64_t remembered = number;
    const std::uint8_t flags = flags_of(current().definition);
    const std::int16_t repeat = definition_word(current().definition, fb::RepeatGroupId::offset);
    const std::int16_t group = definition_word(current().definition, fb::GroupId::offset);
    std::uint32_t growth = 0;
    if (repeat != 0) {
      if (repeat_groups.has(repeat)) continue;
      if ((flags & field_attributes::kNumberGiven) != 0) number = callback_of(record);
      repeat_groups.mark(repeat);
      if (has_file_marker(repeat)) put_repeat_word(repeat, rf::Rows::offset, repeat_word(repeat, rf::VisibleRows::offset));
      std::int64_t per_row = 0;
      for (const auto& [occurrence, places] : members_by_occurrence(repeat, index, members_per_row(repeat))) {
        // Counts all members of the first occurrence, also scroll bars and shared names that use
        // no new number, and so sets the step between rows for the numbers reserved below.
        if (occurrence == 1) per_row = static_cast<std::int64_t>(places.size());
        // A later occurrence has no number word: it answers its master's number, and the numbers
        // it stands for (the master's plus the members per row for each occurrence before it)
        // are reserved below. Storing one would overwrite the master's.
        if (occurrence > 1) continue;
        for (const std::uint32_t place : places) {
          make_current(record_at_index(place));
          if (is_scroll_bar(current().definition)) {
            // A scroll bar in a repeat group gets number 0 and leaves the running number as it is.
            store_callback_number(0);
          } else if (tables().names == nullptr || share(static_cast<std::uint32_t>(number), growth, true) == 0) {
            store_callback_number(static_cast<std::uint32_t>(number));
            ++number;
          }
        }
      }
      const std::int32_t rows = repeat_word(repeat, rf::Rows::offset);
      const std::int32_t visible = repeat_word(repeat, rf::VisibleRows::offset);
      const std::int32_t columns = std::max<std::int16_t>(repeat_word(repeat, rf::Across::offset), 1);
      // The loop numbered one occurrence; these lines reserve the rest: other columns of the first
      // row, other visible rows, rows out of view. With 3 per row, 2 columns, 4 visible and 10
      // rows they add 3 + 18 + 36 = 57, which with the first 3 makes 10 * 2 * 3 = 60.
      if (columns > 1) number += std::int64_t{columns - 1} * per_row;
      if (visible > 1) number += std::int64_t{visible - 1} * columns * per_row;
      if (rows > visible) number += std::int64_t{rows - visible} * per_row * columns;
    } else if (group != 0 && (flags & fa::kOldStyleBar) == 0) {
      if (groups.has(group)) continue;
      if ((flags & field_attributes::kNumberGiven) != 0) number = callback_of(record);
      groups.mark(group);
      std::vector<std::uint32_t> places;
      std::uint32_t at = index;
      for (std::uint32_t member = record; member != 0; member = next_field(member), ++at) {
        if (occurrence_of(member) < 2 &&
            definition_word(definition_of(member), fb::GroupId::offset) == group) {
          places.push_back(at);
        }
      }
      for (const std::uint32_t place : places) {
        make_current(record_at_index(place));
        if ((flags_of(current().definition) & field_attributes::kNumberGiven) != 0) continue;
        // The group's mode plays no part here: members that share one data offset still get
        // separate numbers.
        store_callback_number(static_cast<std::uint32_t>(number));
        ++number;
      }
    } else if (tables().names == nullptr || share(static_cast<std::uint32_t>(number), growth, true) == 0) {
      if ((flags & field_attributes::kNumberGiven) != 0) number = callback_of(record);
      if (is_scroll_bar(current().definition) && (flags & fa::kOldStyleBar) != 0) {
        store_callback_number(0);
      } else {
        // A given number is stored again and the count goes on from it: after a given 50 the next
        // field gets 51.
        store_callback_number(static_cast<std::uint32_t>(number));
        ++number;
      }
    }
    // As with the offsets, a low given number does not pull the count back: at 20, a field given 5
    // leaves 6, and the next field still gets 20.
    if (number < remembered) number = remembered;
  }
  clear_current_field();
  // The count includes the numbers reserved for repeat group rows, so it can exceed the number of
  // field records.
  set_program_count(static_cast<std::uint32_t>(number - start));
  return 0;
}

}  // namespace wdx
