// Repeat groups of the current panel: put-repeat-group with the occurrence layout,
// get-repeat-group, delete-repeat-group, and the selection of a group and of its member
// occurrences.
#include "runtime/model/repeat_groups.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/common/parameter_block.h"
#include "runtime/model/editor_notifications.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_lookups.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"

namespace wdx {

namespace {

namespace rr = repeat_group_record;
namespace rf = repeat_fixed;
namespace fb = field_base;
namespace fa = field_attributes;
namespace fh = field_header;

constexpr std::uint8_t kWindowShown = 2;
// Length of the header list in the block define_occurrence builds; the base part starts straight
// after it.
constexpr std::uint16_t kOccurrenceBlockList = fh::kLongHeader;
constexpr std::uint16_t kWideOffset = 0xFFFF;  // an occurrence's offset that would reach 32768

CurrentPanel& panel() { return runtime_context().panel; }

// The options can be shorter than the display state's place, so their length is tested before the
// state is read.
bool window_shown() {
  const CurrentWindow& window = runtime_context().window;
  return window.options != nullptr && window.options_length >= window_options::DisplayState::end &&
         window_options::DisplayState::get(window.options) == kWindowShown;
}

// The window's cell size, the default cell when there is no window (the editor, pancomp and
// pangen build panels without one).
std::int32_t cell_height() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  const std::int16_t height = fixed != nullptr ? window_fixed::CellHeight::get(fixed) : 0;
  return height > 0 ? height : window_fixed::kDefaultCellHeight;
}
// A stored width of zero or less counts as unset; layout_repeat_occurrences divides by this value.
std::int32_t cell_width() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  const std::int16_t width = fixed != nullptr ? window_fixed::CellWidth::get(fixed) : 0;
  return width > 0 ? width : window_fixed::kDefaultCellWidth;
}

// Worked out anew from the context at each call, so call it again after anything that can move
// records. Callers test for a place of 0, which means no group is selected.
RecordPlace current_group() { return record_place(runtime_context().repeat_group.record); }

// The members of a group: as many as both its member count and its member list allow.
std::uint32_t member_count(const RecordPlace& record) {
  // The list word counts bytes and the members are words: a list of 8 bytes with a count of 3
  // gives 3 members, with a count of 6 it gives 4. A negative count gives none.
  const std::uint32_t list = std::min<std::uint32_t>(header_word(record, rr::kMemberListWord), record.s3.length);
  const std::int16_t count = get<rf::MemberCount>(record.s1);
  return std::min<std::uint32_t>(list / 2, static_cast<std::uint32_t>(std::max<std::int16_t>(count, 0)));
}

// Takes i as lying inside the member list; callers bound it by member_count or by the list's own
// length.
std::int16_t member_at(const RecordPlace& record, std::uint32_t i) { return section_word(record.s3, 2 * i); }

// The marker is the word straight after the member list, where the initial-value tables would
// otherwise start. With a list of 6 bytes it is at bytes 6 and 7, so the section must hold at
// least 8.
bool has_file_marker(const RecordPlace& record) {
  const std::uint32_t list = header_word(record, rr::kMemberListWord);
  return list + 2 <= record.s3.length &&
         static_cast<std::uint16_t>(section_word(record.s3, list)) == repeat_members::kFileMarker;
}

// The initial-value tables: present when the members section is longer than the list and holds
// no data-file marker.
bool has_tables(const RecordPlace& record) {
  const std::uint32_t list = header_word(record, rr::kMemberListWord);
  return record.s3.length > list && !has_file_marker(record);
}

// Looks at the protection stored in the definition, which occurrences share with their member, so
// one answer serves the whole column when tab positions are given out.
bool takes_entry(const FieldPlace& place) {
  const std::uint8_t protection = get<fa::Protection>(place.definition.s2);
  return protection != fa::kDisplayOnly && protection != fa::kHidden;
}

// Puts a member into the tab order at position p (the positions of the group's members follow
// one another); answers the position it took.
std::int32_t place_member_tab(std::int16_t number, std::int32_t p) {
  // The member must be the selected field, because remove_from_tab_order takes no number. Taking
  // out an entry that stood before p moves the later ones down by one, so p drops too: with the
  // first member at 2, a second one found at 1 and wanted at 3 ends at 2, right behind the first,
  // now at 1. The caller must go on from the returned position.
  const int tab = tab_order_index(number);
  if (tab == p) return p;
  remove_from_tab_order();
  if (tab < p) --p;
  put<fb::TabPosition>(current_field_place().own.s1, static_cast<std::int16_t>(std::max(p, 0)));
  update_field_order_index();
  insert_into_tab_order(number);
  return p;
}

// One occurrence field of a member, through put-field.
int define_occurrence(std::int16_t occurrence, std::int16_t master, std::int32_t row, std::int32_t column,
                      std::int64_t offset, std::int32_t tab) {
  // The array starts zeroed, so the length word, the field number and the parts not written here
  // go out as 0. An occurrence brings its place, data offset and tab position, and names its
  // master for the rest.
  std::array<std::uint8_t, 2 + kOccurrenceBlockList + fb::kOccurrenceLength> block{};
  std::uint8_t* at = block.data();
  put_u16le(at + 2, kOccurrenceBlockList);
  put_u16le(at + 4, fb::kOccurrenceLength);
  std::uint8_t* base = at + 2 + kOccurrenceBlockList;
  fb::Occurrence::put(base, occurrence);
  fb::Master::put(base, master);
  fb::Row::put(base, static_cast<std::int16_t>(row));
  fb::Column::put(base, static_cast<std::int16_t>(column));
  // With a row length of 300 and a member at offset 0, occurrence 111 would start at 33000, too
  // far for the signed word, so the mark is stored instead.
  fb::DataOffset::put(base, static_cast<std::int16_t>(offset >= fb::kWordLimit ? kWideOffset : offset));
  fb::TabPosition::put(base, static_cast<std::int16_t>(std::clamp(tab, 0, 0x7FFF)));
  return define_occurrence_field(at);
}

// Builds the occurrences of the selected group from its members, which are themselves occurrence
// 1. It first measures the members to get the row pitch, the row length and the tab positions,
// then defines the other occurrences until the rows, the group's height or the panel's room run
// out. After that it extends the program data and, for groups with several across, renumbers the
// tab stops. The group ends selected, with no current field.
void layout_repeat_occurrences() {
  // The group is kept as an offset inside its area, because defining fields can shift the area in
  // the panel. Each use after such a step goes through group() for a fresh place.
  const std::uint32_t in_area = runtime_context().repeat_group.record - panel().repeat_groups;
  const auto group = [&] { return record_place(panel().repeat_groups + in_area); };
  RecordPlace record = group();
  const std::int16_t id = get<rf::Id>(record.s1);
  put<rf::RowLength>(record.s1, 0);
  put<rf::VisibleRows>(record.s1, get<rf::Rows>(record.s1));
  const std::int32_t rows = std::max<std::int16_t>(get<rf::Rows>(record.s1), 1);
  const std::int32_t across = std::max<std::int16_t>(get<rf::Across>(record.s1), 1);
  // Heights are in tenths of a line, rows in whole lines. A horizontal bar takes its lines off the
  // bottom: a height of 25 takes 2, one of 10 or less takes 1.
  std::int32_t bottom = get<rf::Row>(record.s1) + get<rf::Height>(record.s1) / 10;
  if (const std::int16_t bar = get<rf::HorizontalBar>(record.s1); bar != 0 && select_field(bar) == 0) {
    const std::int16_t height = get<fb::Height>(current_field_place().definition.s1);
    bottom -= height > 10 ? height / 10 : 1;
  }
  // The flags are read only when the type section is long enough to hold them; a shorter one means
  // the extra counts in multiples of the member height.
  const bool extra_in_lines = record.s2.length >= 4 && (get<repeat_type::Flags>(record.s2) & repeat_type::kExtraInLines) != 0;

  // The members themselves (the first occurrence).
  struct Member {
    // Values are copied out of the records, since places taken now may no longer hold once
    // occurrences are being added.
    std::int16_t number = 0;
    std::int16_t row = 0, column = 0;
    std::int32_t data_offset = 0;
    std::int16_t program_length = 0;
    bool enters = false;
  };
  std::vector<Member> members;
  const std::uint32_t count = member_count(record);
  // The row pitch is s * h lines: h comes from the first member's height, s multiplies it. The
  // extra is the part of the pitch below the first member, which the last visible row may leave
  // outside the group. Reference and first_column are the first member's place.
  std::int32_t reference = 0, h = 1, first_h = 1, s = 1, extra = 0, gap = 0, width = 0, first_column = 0;
  std::int64_t row_length = 0;
  std::int64_t lowest_offset = -1, lowest_callback = -1;
  std::int32_t tab = 0;
  bool tab_started = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::int16_t number = member_at(group(), i);
    // A listed number with no field is passed over, so the first member found, not the first
    // listed, sets the measures.
    if (select_field(number) != 0) continue;
    FieldPlace place = current_field_place();
    Member member;
    member.number = number;
    member.row = get<fb::Row>(place.own.s1);
    member.column = get<fb::Column>(place.own.s1);
    member.program_length = get<fb::ProgramLength>(place.definition.s1);
    record = group();
    std::int16_t word7 = get<rf::RowExtra>(record.s1);
    if (members.empty()) {
      reference = member.row;
      first_column = member.column;
      const std::int16_t height = get<fb::Height>(place.definition.s1);
      // A height of 0 or a combo box takes 16 units divided by the cell height, so 2 lines for a
      // cell of 8. The quotient can be 0 for tall cells, hence the minimum of 1 below.
      h = height == 0 || get<fa::ControlKind>(place.definition.s2) == field_kind::kComboBox ? 16 / cell_height()
                                                                                              : height / 10;
      h = std::max(h, 1);
      first_h = h;
      // For a first member of 2 lines and a row extra of 1, the pitch is 3 when the extra counts
      // in lines and (1 + 1) * 2 = 4 otherwise. A negative extra takes one line off the height,
      // giving 1.
      if (word7 >= 0) {
        if (extra_in_lines) {
          s = 1;
          h += word7;
        } else {
          s = word7 + 1;
        }
      } else {
        s = 1;
        h -= 1;
      }
      // With a pitch of 4 and a first member of 2 lines the extra is 2. It is kept at 0 or more,
      // as a negative row extra makes the pitch smaller than the member.
      extra = std::max(s * h - first_h, 0);
      const std::int16_t gap_word = get<rf::GapAcross>(record.s1);
      // A negative gap puts neighbours one column closer than their width. Otherwise the gap is
      // scaled from units of 8: a gap of 2 is 2 columns at cell width 8 and 4 at width 4.
      gap = gap_word < 0 ? -1 : gap_word * 8 / cell_width();
    } else if (word7 >= 0 && !extra_in_lines && h > 0 && member.row - reference > word7 * h) {
      // A member below the first one makes the row taller.
      word7 = static_cast<std::int16_t>((member.row - reference) / h);
      // The new extra is stored in the record as well as used here. With h 1 and extra 0, a member
      // 2 rows below the first makes the extra 2 and the pitch 3.
      put<rf::RowExtra>(record.s1, word7);
      s = word7 + 1;
      extra = std::max(s * h - first_h, 0);
    }
    // Each member overwrites the width, so the last one in the list decides it. In tenths of a
    // column: first column 5, last member at 20 and 80 wide, gives 150 + 80 = 230, or 23 columns.
    width = (member.column - first_column) * 10 + get<fb::Width>(place.definition.s1);
    // The group's fields are later found by this id. It is kept in the definition, so it counts
    // for the member's occurrences too.
    put<fb::RepeatGroupId>(place.definition.s1, id);
    row_length += std::max<std::int16_t>(member.program_length, 0);
    member.data_offset = static_cast<std::int32_t>(field_data_offset());
    // The lowest offset and callback index among the members are where the program data and count
    // are measured from at the end.
    if (lowest_offset < 0 || member.data_offset < lowest_offset) lowest_offset = member.data_offset;
    const std::int64_t callback = field_callback_index();
    if (lowest_callback < 0 || callback < lowest_callback) lowest_callback = callback;
    member.enters = takes_entry(place);
    // The first member that takes entry keeps its tab position, and the later ones are moved right
    // behind it. If the first is not in the tab order (0), no member is moved and the occurrences
    // get position 0.
    if (member.enters) {
      if (!tab_started) {
        tab = tab_order_index(number);
        tab_started = true;
      } else if (tab > 0) {
        tab = place_member_tab(number, tab + 1);
      }
    }
    members.push_back(member);
  }
  record = group();
  // The sum of the members' lengths is the distance between one occurrence's data and the next.
  // The record's word is capped at 32767, while the offsets below use the full sum.
  put<rf::RowLength>(record.s1, static_cast<std::int16_t>(std::min<std::int64_t>(row_length, 0x7FFF)));

  // The further occurrences, row by row and across: each put takes up where the last ended.
  std::int32_t k = 1;
  std::int32_t visible = rows;
  bool stopped = false;
  const OccurrenceRun occurrence_run;
  // k numbers the occurrences across all rows. Number 1 is the members themselves, so it is
  // skipped and never measured against the bottom.
  for (std::int32_t r = 0; r < rows && !stopped && !members.empty(); ++r) {
    for (std::int32_t c = 0; c < across; ++c, ++k) {
      if (k == 1) continue;
      // With reference 3, pitch 2, extra 1 and bottom 10, row index 3 ends at 3 + 8 - 1 = 10 and
      // fits; index 4 ends at 12, so 4 rows are visible.
      if (reference + (r + 1) * s * h - extra > bottom) {
        visible = r;
        stopped = true;
        break;
      }
      for (const Member& member : members) {
        // Rows move by the pitch, columns by the width plus the gap: with width 230 and gap 1 the
        // second occurrence across stands 24 columns to the right.
        const std::int32_t row = member.row + r * s * h;
        const std::int32_t column = member.column + c * (width / 10 + gap);
        // Occurrence 3 of a member at offset 4 with a row length of 30 gets 4 + 30 * 2 = 64. A
        // member without program data keeps offset 0.
        const std::int64_t offset = member.program_length != 0 ? member.data_offset + row_length * (k - 1) : 0;
        // Positions run on from the last member's, occurrence by occurrence, so entry passes
        // through a whole occurrence before the next.
        const std::int32_t position = member.enters && tab > 0 ? ++tab : 0;
        // A place past the 16-bit row or column has no occurrence, as one the panel cannot take.
        const bool placeable = row >= INT16_MIN && row <= INT16_MAX && column >= INT16_MIN && column <= INT16_MAX;
        if (!placeable ||
            define_occurrence(static_cast<std::int16_t>(k), member.number, row, column, offset, position) != 0) {
          // The panel holds no more fields: the rows laid out whole are the visible ones,
          // and the members' own row at least.
          visible = std::max<std::int32_t>(r, 1);
          stopped = true;
          break;
        }
      }
      if (stopped) break;
    }
  }
  record = group();
  // Rows left out have no fields of their own; their data is reached by scrolling, so the row
  // count itself stays as given.
  put<rf::VisibleRows>(record.s1, static_cast<std::int16_t>(visible));

  // The program data covers every row of the group.
  if (lowest_offset >= 0) {
    const std::int64_t end = lowest_offset + row_length * rows;
    // The length is raised when needed and never lowered, as other fields may use the data beyond.
    // A lowest offset of 10 and 5 rows of 30 need 160.
    if (end > get_program_length()) set_program_length(static_cast<std::uint32_t>(std::min<std::int64_t>(end, 0x7FFFFFFF)));
  }
  if (lowest_callback >= 0) {
    // Each member takes one callback index per row: from index 7, 3 members over 5 rows end at 7 +
    // 15 - 1 = 21.
    const std::int64_t last = lowest_callback + static_cast<std::int64_t>(members.size()) * rows - 1;
    if (last > get_program_count()) set_program_count(static_cast<std::uint32_t>(std::min<std::int64_t>(last, 0x7FFFFFFF)));
  }

  // Occurrences side by side: the group's tab stops are renumbered in record order.
  if (across >= 2) {
    std::vector<std::int16_t> numbers;
    // Takes the tab position of the group's first field in record order; the others are written
    // from there on. The stops given out above follow one another, so the rewrite is meant to
    // reorder the group's own entries.
    std::int32_t first = 0;
    for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
         offset += length) {
      const FieldPlace place = field_place_of(panel().fields + offset);
      if (get<fb::RepeatGroupId>(place.definition.s1) != id) continue;
      const std::int16_t number = get<fb::Number>(place.own.s1);
      const int position = tab_order_index(number);
      if (position == 0) continue;
      if (numbers.empty()) first = position;
      numbers.push_back(number);
    }
    const std::uint32_t tabs = panel().tab_order_size / 2;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      // Positions count from 1 and list entries from 0: a first position of 4 fills entries 3, 4,
      // 5 and so on. The list entry and the field's own position must change together, as both
      // record the same order.
      const std::uint32_t index = static_cast<std::uint32_t>(first - 1) + static_cast<std::uint32_t>(i);
      if (index >= tabs) break;
      put_i16le(panel().block + panel().tab_order + 2 * index, numbers[i]);
      if (const std::uint32_t at = field_record_of(numbers[i])) {
        put<fb::TabPosition>(record_place(at).s1, static_cast<std::int16_t>(index + 1));
      }
    }
  }
  // The measuring loop selected one member after another, so the field selection is dropped, and
  // the group's places are taken afresh because records may have moved.
  runtime_context().field = CurrentField{};
  const RecordPlace done = group();
  runtime_context().repeat_group = CurrentRecord{done.at, done.at + 2, done.s1.at, done.s2.at, done.s3.at};
}

// Takes the record's offset in the panel block, not in the group area. The parts' places are
// stored with it, so it must be called again once the record moves or one of its parts grows.
void select_repeat_record(std::uint32_t record) {
  const RecordPlace place = record_place(record);
  runtime_context().repeat_group = CurrentRecord{place.at, place.at + 2, place.s1.at, place.s2.at, place.s3.at};
}

}  // namespace

// Walks the area record by record, a length of 0 ending it. Records too short to hold an id are
// passed over. When the id is not found the selection is cleared, so a caller that needs the
// earlier group must select it again.
int select_repeat_group(std::int16_t id) {
  const CurrentPanel& p = panel();
  if (p.block != nullptr && p.has_image) {
    for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::repeat_groups, offset)) != 0;
         offset += length) {
      const RecordPlace record = record_place(p.repeat_groups + offset);
      if (record.s1.reaches(rf::Id::end) && get<rf::Id>(record.s1) == id) {
        select_repeat_record(record.at);
        return 0;
      }
    }
  }
  runtime_context().repeat_group = CurrentRecord{};
  return -1;
}

// Start at offset 0 and add each returned length to get the next offset. The area size passed in
// bounds the walk as well as the current one. At the end it returns 0 and leaves the last group
// selected.
std::uint32_t next_repeat_group(std::uint32_t area_size, std::uint32_t offset) {
  const CurrentPanel& p = panel();
  if (p.block == nullptr || !p.has_image) return 0;
  const std::uint32_t length = record_length_at(p.block + p.repeat_groups, std::min(area_size, p.repeat_groups_size), offset);
  if (length != 0) select_repeat_record(p.repeat_groups + offset);
  return length;
}

// Gives 0 when no id up to the highest is free.
std::int16_t lowest_free_repeat_group_id() { return lowest_free_id(ImageArea::repeat_groups, rf::kHighestId); }

// Stores a group from a parameter block: id 0 takes the lowest free id, a stored id updates that
// group, and another valid id makes a new one. Room is settled before anything is copied, so a
// refusal (1) leaves the stored records as they were, though the selection may have changed. Then
// come the layout, the scroll bars, the frame and the tree, which need the finished record.
int set_repeat_group_definition(std::uint8_t* block) {
  CurrentPanel& p = panel();
  if (block == nullptr || p.block == nullptr || !p.has_image) return 1;
  ParameterBlock b(block);
  const std::uint16_t list = b.list_length();
  const std::uint16_t fixed_length = b.binary_length();
  const std::uint16_t type_length = b.character_length();
  const std::uint16_t members_length = b.variable_length();
  const std::uint16_t member_list = b.list_word(rr::kMemberListWord);
  // The header list must reach up to the member-list word, and the list it gives must lie inside
  // the members passed in.
  if (list < 2 * rr::kMemberListWord || member_list > members_length) return 1;
  std::int16_t id = b.binary_word(0);
  if (id < 0 || id > rf::kHighestId) return 1;
  // For a stored id this test also selects the group, which the update branch below relies on.
  const bool is_new = id == 0 || select_repeat_group(id) != 0;
  // A new record has the current lengths; a stored one grows to take a longer block.
  if (is_new && (list > rr::kHeaderLength || fixed_length > rr::kFixedLength || type_length > rr::kTypeLength)) return 1;
  if (id == 0) {
    id = lowest_free_repeat_group_id();
    if (id == 0) return 1;
  }
  std::uint32_t in_area = 0;
  bool had_members = false;
  std::uint8_t old_style = 0;
  if (!is_new) {
    const RecordPlace record = current_group();
    in_area = record.at - p.repeat_groups;
    had_members = member_count(record) != 0;
    // Read before the block overwrites the type section; the old frame is erased with this style.
    old_style = get<repeat_type::FrameStyle>(record.s2);
    // Parts grow but never shrink: with 40 bytes stored and 50 wanted a part adds 10, with 30
    // wanted it adds nothing and keeps its last 10 bytes.
    const std::uint32_t wanted[4] = {list, fixed_length, round_up_even(type_length),
                                     round_up_even(members_length)};
    const std::uint32_t have[4] = {record.header_length, record.s1.length, record.s2.length, record.s3.length};
    std::uint32_t growth = 0;
    for (std::size_t i = 0; i < 4; ++i) growth += wanted[i] > have[i] ? wanted[i] - have[i] : 0;
    // The record length is a 16-bit word, hence the limit. Everything that can refuse is asked for
    // the whole growth here, ahead of the first change, so that no record is left half grown.
    if (std::uint32_t{record.length} + growth > 0xFFFF || !area_can_grow(ImageArea::repeat_groups, growth) ||
        !reserve_panel_room(growth)) {
      return 1;
    }
    for (std::size_t i = 0; i < 4; ++i) {
      if (wanted[i] > have[i]) grow_record_part(ImageArea::repeat_groups, p.repeat_groups + in_area, i, wanted[i] - have[i]);
    }
  } else {
    // A new record goes at the end of the area. Its room is opened first, then its part lengths
    // are written, and then the area size takes it in, so a walk does not meet a record without
    // lengths.
    in_area = p.repeat_groups_size;
    const std::uint32_t length = rr::kFixedRecordLength + round_up_even(members_length);
    if (!area_can_grow(ImageArea::repeat_groups, length) || !open_panel_room(p.repeat_groups + in_area, length)) return 1;
    std::uint8_t* at = p.block + p.repeat_groups + in_area;
    rr::RecordLength::put(at, static_cast<std::uint16_t>(length));
    rr::HeaderLength::put(at, rr::kHeaderLength);
    rr::FixedLength::put(at, rr::kFixedLength);
    rr::TypeLength::put(at, rr::kTypeLength);
    rr::MembersLength::put(at, static_cast<std::uint16_t>(round_up_even(members_length)));
    change_area_size(ImageArea::repeat_groups, static_cast<std::int32_t>(length));
  }

  RecordPlace record = record_place(p.repeat_groups + in_area);
  std::uint8_t* at = p.block + record.at;
  // Copying starts at the member-list word, because the words before it are the record's own part
  // lengths and must not take the block's. An odd list length is rounded down to whole words.
  const std::size_t header = std::min<std::size_t>(list, record.header_length) & ~std::size_t{1};
  const std::size_t first = 2 * rr::kMemberListWord;
  if (header > first) std::memcpy(at + 2 + first, block + 2 + first, header - first);
  // Keeps the list inside the members section, which the readers of markers and tables count on.
  if (header_word(record, rr::kMemberListWord) > record.s3.length) {
    put_header_word(record, rr::kMemberListWord, record.s3.length);
  }
  std::memcpy(section_bytes(record.s1), b.binary(), std::min(fixed_length, record.s1.length));
  std::memcpy(section_bytes(record.s2), b.character(), std::min(type_length, record.s2.length));
  std::memcpy(section_bytes(record.s3), b.variable(), std::min(members_length, record.s3.length));
  // The block may have asked for id 0, so the id chosen above is written over it.
  if (is_new) put<rf::Id>(record.s1, id);
  // The layout needs at least one row and one across. A group that reads a data file is always
  // laid out one across.
  if (get<rf::Rows>(record.s1) < 1) put<rf::Rows>(record.s1, 1);
  if (get<rf::Across>(record.s1) < 1 || has_file_marker(record)) put<rf::Across>(record.s1, 1);
  select_repeat_record(record.at);

  // A stored group that already had members keeps its occurrences as they are; changed rows or
  // members do not lay it out again.
  if (is_new || !had_members) layout_repeat_occurrences();
  record = current_group();
  // Both bar numbers are read before the loop, which then selects fields. The bars are not in the
  // member list but carry the group's id in the same word as the members.
  for (const std::int16_t bar : {get<rf::VerticalBar>(record.s1), get<rf::HorizontalBar>(record.s1)}) {
    if (bar != 0 && select_field(bar) == 0) put<fb::RepeatGroupId>(current_field_place().definition.s1, id);
  }
  runtime_context().field = CurrentField{};
  select_repeat_group(id);
  if (window_shown()) {
    record = current_group();
    const std::uint8_t style = get<repeat_type::FrameStyle>(record.s2);
    if (is_new) {
      draw_repeat_group_frame();
    } else if (style != old_style) {
      // The old style is put back for a moment so that the erase works on the frame as it was
      // drawn. The new style is then stored and the frame drawn again.
      put<repeat_type::FrameStyle>(record.s2, old_style);
      erase_repeat_group_frame();
      select_repeat_group(id);
      put<repeat_type::FrameStyle>(current_group().s2, style);
      draw_repeat_group_frame();
    } else if (has_file_marker(record)) {
      load_virtual_rows();
    }
  }
  select_repeat_group(id);
  tree_update_repeat(is_new ? 1 : 0);
  return 0;
}

// Copies the stored group into the caller's block, each part cut to the shorter of the two
// lengths. Groups are found by id alone, so id 0 is not a request for the current one. The group
// stays selected.
int get_repeat_group_definition(std::uint8_t* block) {
  if (block == nullptr || panel().block == nullptr || !panel().has_image) return 1;
  ParameterBlock b(block);
  if (select_repeat_group(b.binary_word(0)) != 0) return 1;
  const RecordPlace record = current_group();
  std::memcpy(b.binary(), section_bytes(record.s1), std::min(b.binary_length(), record.s1.length));
  std::memcpy(b.character(), section_bytes(record.s2), std::min(b.character_length(), record.s2.length));
  const std::uint16_t room = b.variable_length();
  const std::uint16_t asked_list = b.list_word(rr::kMemberListWord);
  const std::uint32_t stored_list = std::min<std::uint32_t>(header_word(record, rr::kMemberListWord), record.s3.length);
  std::uint8_t* out = b.variable();
  const std::uint8_t* in = section_bytes(record.s3);
  std::uint8_t* words = block + parameter_block::kListOffset;
  // A list length of 0 asks for the members section as one piece, list and tables together. The
  // block then gets the list's length, so the caller can tell the two apart, and word 3 is lowered
  // to the stored length when the room is larger.
  if (room > 0 && asked_list == 0) {
    const std::size_t n = std::min(room, record.s3.length);
    std::memcpy(out, in, n);
    if (room > record.s3.length) put_u16le(words + 2 * 3, record.s3.length);
    if (b.has_list_word(rr::kMemberListWord)) put_u16le(words + 2 * rr::kMemberListWord, static_cast<std::uint16_t>(stored_list));
    return 0;
  }
  const std::size_t list_copied = std::min<std::size_t>({asked_list, stored_list, room});
  std::memcpy(out, in, list_copied);
  // The tables go where the caller's list ends, not where the stored one does: asked 10 and stored
  // 6, they start at byte 10 and bytes 6 to 9 are not written. Testing asked_list against room
  // first keeps the unsigned subtraction from wrapping.
  if (has_tables(record) && asked_list < room) {
    const std::size_t tables = std::min<std::size_t>(room - asked_list, record.s3.length - stored_list);
    std::memcpy(out + asked_list, in + stored_list, tables);
  }
  return 0;
}

// Removes the group but keeps its members. The tree and the frame are dealt with first, while the
// record can still be read.
int delete_repeat_group(std::uint8_t* block) {
  if (block == nullptr || panel().block == nullptr || !panel().has_image) return 1;
  ParameterBlock b(block);
  const std::int16_t id = b.binary_word(0);
  if (select_repeat_group(id) != 0) return 1;
  tree_update_repeat(100);
  erase_repeat_group_frame();
  // The occurrence fields go; the members stay as plain fields.
  std::vector<std::int16_t> occurrences;
  // Numbers are collected first and the fields deleted afterwards, since each deletion shifts the
  // records this walk steps through.
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
       offset += length) {
    const FieldPlace place = field_place_of(panel().fields + offset);
    if (get<fb::RepeatGroupId>(place.definition.s1) != id) continue;
    if (get<fb::Occurrence>(place.own.s1) >= fb::kFirstOccurrence) {
      occurrences.push_back(get<fb::Number>(place.own.s1));
    }
  }
  for (const std::int16_t number : occurrences) {
    // A minimal request: a header list of 8 bytes giving a binary part of 2, which holds the field
    // number at byte 10.
    std::array<std::uint8_t, 2 + 8 + 2> request{};
    put_u16le(request.data() + 2, 8);
    put_u16le(request.data() + 4, 2);
    put_i16le(request.data() + 2 + 8, number);
    delete_field(request.data());
  }
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
       offset += length) {
    const FieldPlace place = field_place_of(panel().fields + offset);
    // Clears the id from the remaining fields, members and scroll bars alike, so a later group
    // with the same id does not take them in.
    if (!place.is_occurrence() && get<fb::RepeatGroupId>(place.definition.s1) == id) {
      put<fb::RepeatGroupId>(place.definition.s1, 0);
    }
  }
  // Deleting fields can move the group record, so it is looked up again by id before its bytes are
  // removed. If it is already gone there is nothing left to do.
  if (select_repeat_group(id) != 0) return 0;
  const std::uint32_t record = runtime_context().repeat_group.record;
  // The length must be read before the room is closed, since the record is gone after that.
  const std::uint16_t length = rr::RecordLength::get(panel().block + record);
  close_panel_room(record, length);
  change_area_size(ImageArea::repeat_groups, -static_cast<std::int32_t>(length));
  runtime_context().repeat_group = CurrentRecord{};
  runtime_context().field = CurrentField{};
  return 0;
}

// Searches in record order from the first member for the field numbered a, or for b and b's
// further occurrences. With exact set, the occurrence must match; otherwise the first one at or
// above it that is not display-only is taken. Asked for 3 with 3 display-only, the second form
// goes on to 4. 0 with the field selected, else 1.
int select_repeat_field_occurrence(std::int16_t a, std::int16_t b, std::int16_t occurrence, int exact) {
  const RecordPlace group = current_group();
  if (group.at == 0 || member_count(group) == 0) return 1;
  const std::int16_t id = get<rf::Id>(group.s1);
  const std::uint32_t start = field_record_of(member_at(group, 0));
  if (start == 0) return 1;
  const CurrentField before = runtime_context().field;
  for (std::uint32_t offset = start - panel().fields, length = 0;
       (length = area_record_length(ImageArea::fields, offset)) != 0; offset += length) {
    const FieldPlace place = field_place_of(panel().fields + offset);
    if (get<fb::RepeatGroupId>(place.definition.s1) != id) continue;
    const std::int16_t number = get<fb::Number>(place.own.s1);
    const std::int16_t own = get<fb::Occurrence>(place.own.s1);
    const bool of_b = own >= fb::kFirstOccurrence && get<fb::Master>(place.own.s1) == b;
    if (number != a && number != b && !of_b) continue;
    // A member's own field counts as occurrence 1, even with a stored value of 0.
    const std::int16_t at = std::max<std::int16_t>(own, 1);
    if (exact != 0) {
      if (at != occurrence) continue;
    } else {
      if (at < occurrence) continue;
      // get_entry_protection looks at the current field, so each candidate has to be selected
      // before it can be tested.
      select_field_record(place.own.at);
      if (get_entry_protection() == fa::kDisplayOnly) continue;
    }
    select_field_record(place.own.at);
    return 0;
  }
  // The tests above may have moved the selection, so a failed search puts the earlier field back.
  runtime_context().field = before;
  return 1;
}

// Answers the first field in record order that carries the group's id and is not display-only. In
// a window that scrolls by repeat rows, it must also be in view. If none qualifies it answers the
// first member, or 0 without one. The fields tested are selected along the way and the earlier
// selection is not restored.
std::int16_t first_enterable_repeat_field() {
  const RecordPlace group = current_group();
  if (group.at == 0) return 0;
  const std::int16_t id = get<rf::Id>(group.s1);
  const std::int16_t first_member = member_count(group) != 0 ? member_at(group, 0) : 0;
  const CurrentWindow& window = runtime_context().window;
  const bool by_rows = window.options != nullptr && window.options_length >= window_options::ScrollMode::end &&
                       window_options::ScrollMode::get(window.options) == window_options::kScrollRepeat;
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
       offset += length) {
    const FieldPlace place = field_place_of(panel().fields + offset);
    if (get<fb::RepeatGroupId>(place.definition.s1) != id) continue;
    select_field_record(place.own.at);
    if (get_entry_protection() == fa::kDisplayOnly) continue;
    if (by_rows && field_in_view() == 0) continue;
    return get<fb::Number>(place.own.s1);
  }
  return first_member;
}

// Finds the initial value of the current field in the current group's tables, for the row it shows
// after scrolling. The pointer leads into the panel block, so use it before anything moves the
// records; the text is not terminated and length gives its size. Null with length 0 when there is
// no value.
const char* repeat_initial_value(std::size_t& length) {
  length = 0;
  const RecordPlace group = current_group();
  const FieldPlace field = current_field_place();
  if (group.at == 0 || field.own.at == 0 || !has_tables(group)) return nullptr;
  // An occurrence has no entry of its own in the list; its master's tables serve it.
  const std::int16_t member = master_field_number();
  const std::uint32_t list = std::min<std::uint32_t>(header_word(group, rr::kMemberListWord), group.s3.length);
  const std::uint32_t entries = list / 2;
  // The counts table, the lengths table, then each member's values, occurrence by occurrence.
  std::uint64_t values = 2ull * list;
  // With two members the list takes 4 bytes, the counts start at 4, the lengths at 8 and the
  // values at 12. If the first has 3 values of 5 bytes, the second's values start at 12 + 15 = 27.
  // Negative counts or lengths add nothing.
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::int32_t count = section_word(group.s3, list + 2 * i);
    const std::int32_t size = section_word(group.s3, 2 * list + 2 * i);
    if (member_at(group, i) != member) {
      values += static_cast<std::uint64_t>(std::max(count, 0)) * static_cast<std::uint64_t>(std::max(size, 0));
      continue;
    }
    const std::int32_t occurrence = std::max<std::int16_t>(get<fb::Occurrence>(field.own.s1), 1);
    // The index counts from 0: occurrence 2 with first visible row 0 reads value 1, and after
    // scrolling down by one it reads value 2.
    const std::int32_t index = occurrence + get<rf::FirstVisible>(group.s1) - 1;
    if (index < 0 || index >= count || size <= 0) return nullptr;
    const std::uint64_t at = list + values + static_cast<std::uint64_t>(index) * static_cast<std::uint64_t>(size);
    // Tables cut short by the section's end give no value rather than a partial one. The sum is
    // 64-bit, so large counts and lengths cannot wrap below the limit.
    if (at + static_cast<std::uint64_t>(size) > group.s3.length) return nullptr;
    length = static_cast<std::size_t>(size);
    return reinterpret_cast<const char*>(section_bytes(group.s3)) + at;
  }
  return nullptr;
}

std::uint32_t repeat_group_member_count() { return member_count(current_group()); }

// An index past the list gives 0, so a caller may look without asking for the count first.
std::int16_t repeat_group_member(std::uint32_t i) {
  const RecordPlace group = current_group();
  return i < member_count(group) ? member_at(group, i) : 0;
}

// Puts the field and keeps the group selected. Adding the field can shift the group area, so the
// selection is saved as an offset inside it and rebuilt even when the put fails.
int define_occurrence_field(std::uint8_t* block) {
  const std::uint32_t in_area = runtime_context().repeat_group.record - panel().repeat_groups;
  const bool has_group = runtime_context().repeat_group.record != 0;
  const int result = set_field_definition(block);
  if (has_group) select_repeat_record(panel().repeat_groups + in_area);
  return result;
}

// Looks for the marker behind the member list; with no panel or no selected group the answer is
// false.
bool current_repeat_group_reads_file() {
  if (panel().block == nullptr || runtime_context().repeat_group.record == 0) return false;
  return has_file_marker(record_place(runtime_context().repeat_group.record));
}

}  // namespace wdx
