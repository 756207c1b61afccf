// Field groups of the current panel: put-group, get-group, delete-group, free ids and the links
// of the members.
#include "runtime/model/group_definitions.h"

#include <algorithm>
#include <cstring>

#include "runtime/common/parameter_block.h"
#include "runtime/model/editor_notifications.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/sectioned_record.h"
#include "runtime/model/window_pool.h"
#include "runtime/text/codepage.h"

namespace wdx {

namespace {

namespace gr = group_record;
namespace gf = group_fixed;
namespace ga = group_attributes;

constexpr std::uint8_t kWindowShown = 2;

CurrentPanel& panel() { return runtime_context().panel; }

// A window without options, or with options too short to hold the display state, counts as not
// shown, and then no group frame is drawn.
bool window_shown() {
  const CurrentWindow& window = runtime_context().window;
  return window.options != nullptr && window.options_length >= window_options::DisplayState::end &&
         window_options::DisplayState::get(window.options) == kWindowShown;
}

// The member list and the title of a group record, inside its variable part.
struct GroupTexts {
  std::uint32_t list_length = 0;
  std::uint32_t title_length = 0;
};

// Lengths are in bytes. Records whose header has no word for the list length are measured by their
// member count, two bytes each, with a negative count taken as none.
GroupTexts group_texts(const RecordPlace& record) {
  GroupTexts texts;
  if (record.header_length >= gr::kMemberListHeader) {
    texts.list_length = header_word(record, gr::kMemberListWord);
  } else {
    texts.list_length = 2u * static_cast<std::uint32_t>(std::max<std::int16_t>(get<gf::MemberCount>(record.s1), 0));
  }
  // Both lengths are cut to what the variable part really holds. The list is cut first, so the
  // subtraction for the title cannot go below 0: 20 bytes with a list of 12 leave at most 8 for
  // the title, even if its word says 10.
  texts.list_length = std::min<std::uint32_t>(texts.list_length, record.s3.length);
  if (record.header_length >= gr::kHeaderLength) {
    texts.title_length = std::min<std::uint32_t>(header_word(record, gr::kTitleWord), record.s3.length - texts.list_length);
  }
  return texts;
}

// Does no range check of its own. Callers keep i below half the list length.
std::int16_t member_at(const RecordPlace& record, std::uint32_t i) { return section_word(record.s3, 2 * i); }

}  // namespace

// Stores offsets into the panel block, not pointers. They still go stale when records are moved,
// so code that inserts or removes records has to select the group again.
void select_group_record(std::uint32_t record) {
  const RecordPlace place = record_place(record);
  runtime_context().group = CurrentRecord{place.at, place.at + 2, place.s1.at, place.s2.at, place.s3.at};
}

// Made for walking the groups: the caller adds the returned length to its offset and stops at 0.
// The given size is limited to the real area size, and at the end the previous selection stays.
std::uint32_t group_record_at(std::uint32_t area_size, std::uint32_t offset) {
  const CurrentPanel& p = panel();
  if (p.block == nullptr || !p.has_image) return 0;
  const std::uint32_t length = record_length_at(p.block + p.groups, std::min(area_size, p.groups_size), offset);
  if (length != 0) select_group_record(p.groups + offset);
  return length;
}

// Looking up is also selecting. A hit makes the group current, and a miss clears the current
// group, so a failed search does not keep the earlier selection.
int find_group(std::int16_t id) {
  const CurrentPanel& p = panel();
  if (p.block != nullptr && p.has_image) {
    for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::groups, offset)) != 0;
         offset += length) {
      const RecordPlace record = record_place(p.groups + offset);
      // A fixed section too short to hold an id is passed over instead of being read beyond its
      // end.
      if (record.s1.reaches(gf::Id::end) && get<gf::Id>(record.s1) == id) {
        select_group_record(record.at);
        return 0;
      }
    }
  }
  runtime_context().group = CurrentRecord{};
  return -1;
}

// 0 means no current group or no members, the same value group_member gives for an index out of
// range.
std::int16_t first_group_member() {
  if (panel().block == nullptr || runtime_context().group.record == 0) return 0;
  const RecordPlace record = record_place(runtime_context().group.record);
  if (group_texts(record).list_length < 2) return 0;
  return section_word(record.s3, 0);
}

std::uint32_t group_member_count() {
  if (panel().block == nullptr || runtime_context().group.record == 0) return 0;
  return group_texts(record_place(runtime_context().group.record)).list_length / 2;
}

std::int16_t group_member(std::uint32_t i) {
  if (i >= group_member_count()) return 0;
  return member_at(record_place(runtime_context().group.record), i);
}

// The title is not zero-terminated, so the length has to be used with it. The pointer leads into
// the panel block, right behind the member list, and holds only until the block changes.
const char* current_group_title(std::size_t& length) {
  length = 0;
  if (panel().block == nullptr || runtime_context().group.record == 0) return nullptr;
  const RecordPlace record = record_place(runtime_context().group.record);
  const GroupTexts texts = group_texts(record);
  if (texts.title_length == 0) return nullptr;
  length = texts.title_length;
  return reinterpret_cast<const char*>(section_bytes(record.s3)) + texts.list_length;
}

std::int16_t lowest_free_group_id() { return lowest_free_id(ImageArea::groups, gf::kHighestAutomaticId); }

// Checks the block, finds or makes the record, copies the sections in, and then redraws the frame
// and links the members. A result of 1 means the definition was refused.
int set_group_definition(std::uint8_t* block) {
  CurrentPanel& p = panel();
  if (block == nullptr || p.block == nullptr || !p.has_image) return 1;
  ParameterBlock b(block);
  const std::uint16_t list = b.list_length();
  const std::uint16_t fixed_length = b.binary_length();
  const std::uint16_t attributes_length = b.character_length();
  const std::uint16_t variable_length = b.variable_length();
  const std::uint32_t member_list = b.list_word(gr::kMemberListWord);
  const std::uint32_t title = b.list_word(gr::kTitleWord);
  // The list and the title share the variable part, so their lengths together must fit into it.
  // The sum is formed in 32 bits and cannot wrap.
  if (list < gr::kShortestHeader || member_list + title > variable_length) return 1;
  const std::uint8_t* attributes = b.character();
  std::int16_t id = b.binary_word(0);
  // An id that is given but not found creates a group with that id. For an id that is found, the
  // search has also selected the record, which the branch for stored groups uses.
  const bool is_new = id == 0 || find_group(id) != 0;
  // A new record has the current lengths; a stored one grows to take a longer block.
  if (is_new && (list > gr::kHeaderLength || fixed_length > gr::kFixedLength || attributes_length > gr::kAttributesLength)) {
    return 1;
  }
  if (id == 0) {
    // Id 0 asks for a free one, and a 0 coming back means there is none left.
    id = lowest_free_group_id();
    if (id == 0) return 1;
  }
  // Kept relative to the group area, since the area's records can move while room is made.
  std::uint32_t in_area = 0;
  std::int16_t members_before = 0;
  // Stays 0 unless a stored group's frame is left standing. The test before drawing compares the
  // new border with it.
  std::uint8_t remembered_border = 0;
  if (!is_new) {
    const RecordPlace record = record_place(runtime_context().group.record);
    in_area = record.at - p.groups;
    members_before = get<gf::MemberCount>(record.s1);
    // An attribute that the block is too short to contain counts as unchanged.
    const auto differs = [&](std::size_t offset) {
      return attributes_length > offset && attributes[offset] != section_byte(record.s2, offset);
    };
    // The old frame must go while the record still holds the old border and title, because the
    // copying below replaces them. A group with a title is always erased, even if the new title is
    // the same.
    if (differs(ga::BorderType::offset) || differs(ga::BorderColour::offset) || group_texts(record).title_length != 0) {
      erase_group_frame();
    } else {
      remembered_border = get<ga::BorderType>(record.s2);
    }
    // Attributes and variable part take an even number of bytes in a record, so 7 bytes need 8.
    const std::uint32_t wanted[4] = {list, fixed_length, round_up_even(attributes_length),
                                     round_up_even(variable_length)};
    const std::uint32_t have[4] = {record.header_length, record.s1.length, record.s2.length, record.s3.length};
    std::uint32_t growth = 0;
    for (std::size_t i = 0; i < 4; ++i) growth += wanted[i] > have[i] ? wanted[i] - have[i] : 0;
    // The whole growth is checked before the first part grows, so a refusal does not leave a
    // record that is only partly enlarged. The record length is a 16-bit word, hence the upper
    // limit.
    if (std::uint32_t{record.length} + growth > 0xFFFF || !area_can_grow(ImageArea::groups, growth) ||
        !reserve_panel_room(growth)) {
      return 1;
    }
    for (std::size_t i = 0; i < 4; ++i) {
      // Parts only grow. A block shorter than the stored section leaves the section at its size.
      if (wanted[i] > have[i]) grow_record_part(ImageArea::groups, p.groups + in_area, i, wanted[i] - have[i]);
    }
    const RecordPlace grown = record_place(p.groups + in_area);
    // A block with the shortest header has no word for the list length: its whole variable part is
    // the list. The stored word is set to that, otherwise the length of the previous list would
    // still apply.
    if (list == gr::kShortestHeader && grown.header_length >= gr::kMemberListHeader) {
      put_header_word(grown, gr::kMemberListWord, variable_length);
    }
  } else {
    const std::int16_t row = b.binary_word(1);
    const std::int16_t column = b.binary_word(2);
    // New records are kept in row-then-column order. The default is the end of the area, and the
    // first record lying further on takes precedence. A group at the same row and column as a
    // stored one goes behind it.
    in_area = p.groups_size;
    for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::groups, offset)) != 0;
         offset += length) {
      const RecordPlace record = record_place(p.groups + offset);
      const std::int16_t r = get<gf::Row>(record.s1);
      if (r > row || (r == row && get<gf::Column>(record.s1) > column)) {
        in_area = offset;
        break;
      }
    }
    const std::uint32_t length = gr::kFixedRecordLength + round_up_even(variable_length);
    if (!area_can_grow(ImageArea::groups, length) || !open_panel_room(p.groups + in_area, length)) return 1;
    // The address is formed only after the room has been opened, as that may change where the
    // block lies.
    std::uint8_t* at = p.block + p.groups + in_area;
    gr::RecordLength::put(at, static_cast<std::uint16_t>(length));
    gr::HeaderLength::put(at, gr::kHeaderLength);
    gr::FixedLength::put(at, gr::kFixedLength);
    gr::AttributesLength::put(at, gr::kAttributesLength);
    gr::VariableLength::put(at, static_cast<std::uint16_t>(round_up_even(variable_length)));
    if (list == gr::kShortestHeader) gr::MemberListLength::put(at, variable_length);
    // Room and area size are changed as a pair, as delete_group does in the other direction.
    // Without the new size, walks over the area would miss its last bytes.
    change_area_size(ImageArea::groups, static_cast<std::int32_t>(length));
  }

  // The block's sections into the record.
  RecordPlace record = record_place(p.groups + in_area);
  std::uint8_t* at = p.block + record.at;
  // Copies whole words only, and only from the list length word on. The section lengths in front
  // of it describe the record itself and must not be replaced by those of the block.
  const std::size_t header = std::min<std::size_t>(list, record.header_length) & ~std::size_t{1};
  const std::size_t first = 2 * gr::kMemberListWord;
  if (header > first) std::memcpy(at + 2 + first, block + 2 + first, header - first);
  std::memcpy(section_bytes(record.s1), b.binary(), std::min(fixed_length, record.s1.length));
  // The copied section may carry id 0, so the id chosen above is put over it.
  if (is_new) put<gf::Id>(record.s1, id);
  std::memcpy(section_bytes(record.s2), attributes, std::min(attributes_length, record.s2.length));
  std::memcpy(section_bytes(record.s3), b.variable(), std::min(variable_length, record.s3.length));
  const GroupTexts texts = group_texts(record);
  char* title_text = reinterpret_cast<char*>(section_bytes(record.s3)) + texts.list_length;
  // Titles are stored in ANSI and converted in place. get_group_definition converts them back to
  // OEM on the way out.
  oem_to_ansi(texts.title_length, title_text, title_text);
  select_group_record(record.at);

  // Drawing is skipped when there is nothing new to see: the border is the one left standing, the
  // colour is 0 and there is no title. For a new group the remembered border is 0, so a plain
  // group without border draws nothing.
  if (window_shown() && !(get<ga::BorderType>(record.s2) == remembered_border && get<ga::BorderColour>(record.s2) == 0 &&
                          texts.title_length == 0)) {
    draw_group_frame();
  }
  if (is_new || members_before == 0) relink_group_members();
  // Makes the group current again for the caller, since the steps before it work with other
  // records too.
  find_group(id);
  tree_update_group(is_new ? 1 : 0);
  return 0;
}

// Writes the group id into each member and moves the members that take input to consecutive tab
// positions, starting at the position of the first of them. Without a current group it does
// nothing.
void relink_group_members() {
  CurrentRecord& current = runtime_context().group;
  if (current.record == 0) return;
  const std::uint32_t in_area = current.record - panel().groups;
  // Reads the place anew each time, because changes to the tab order in the loop can move records.
  const auto group_place = [&] { return record_place(panel().groups + in_area); };
  RecordPlace record = group_place();
  const std::int16_t id = get<gf::Id>(record.s1);
  const std::uint32_t count = group_texts(record).list_length / 2;
  bool first = true;
  std::int32_t p = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    record = group_place();
    const std::int16_t number = member_at(record, i);
    // A number in the list that belongs to no field is skipped and does not use up a tab position.
    if (select_field(number) != 0) continue;
    FieldPlace field = current_field_place();
    put<field_base::GroupId>(field.definition.s1, id);
    // Display-only members get the group id but take no part in the tab order.
    if (get<field_attributes::Protection>(field.definition.s2) == field_attributes::kDisplayOnly) continue;
    const int tab = tab_order_index(number);
    if (first) {
      p = tab;
      first = false;
    } else {
      // p is the position this member should have, one behind the previous input member. With the
      // first at 3 and the second at 7, the second is moved to 4.
      ++p;
      if (tab != p) {
        remove_from_tab_order();
        // Taking out a field that stood earlier moves the later ones down by one. With the
        // previous member at 5 and this one at 2, p is 6. After the removal the previous member is
        // at 4, so the right place is 5.
        if (tab < p) --p;
        // The field's place is read again after the removal, so that the position goes into the
        // current record.
        field = current_field_place();
        put<field_base::TabPosition>(field.own.s1, static_cast<std::int16_t>(p));
        update_field_order_index();
        insert_into_tab_order(number);
      }
    }
    select_group_record(panel().groups + in_area);
  }
  // Needed in addition to the selection inside the loop, which the skipped members do not reach.
  select_group_record(panel().groups + in_area);
}

// The counterpart of relink_group_members for the group ids: the tab order stays as it is. Members
// that no longer exist are skipped.
void clear_group_member_links() {
  const CurrentRecord& current = runtime_context().group;
  if (current.record == 0) return;
  const std::uint32_t in_area = current.record - panel().groups;
  const RecordPlace record = record_place(current.record);
  const std::uint32_t count = group_texts(record).list_length / 2;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (select_field(member_at(record_place(panel().groups + in_area), i)) != 0) continue;
    put<field_base::GroupId>(current_field_place().definition.s1, 0);
  }
  // The loop has selected one member after another, so the current field is cleared rather than
  // left at the last of them.
  runtime_context().field = CurrentField{};
  select_group_record(panel().groups + in_area);
}

// The lengths in the caller's block say how much room each section has, and each copy stops at the
// shorter of room and stored length. The group found becomes the current one.
int get_group_definition(std::uint8_t* block) {
  if (block == nullptr || panel().block == nullptr || !panel().has_image) return 1;
  ParameterBlock b(block);
  if (find_group(b.binary_word(0)) != 0) return 1;
  const RecordPlace record = record_place(runtime_context().group.record);
  const std::uint16_t list = b.list_length();
  std::memcpy(b.binary(), section_bytes(record.s1), std::min(b.binary_length(), record.s1.length));
  std::memcpy(b.character(), section_bytes(record.s2), std::min(b.character_length(), record.s2.length));
  const GroupTexts texts = group_texts(record);
  const bool long_header = record.header_length >= gr::kHeaderLength;
  const std::uint16_t room = b.variable_length();
  char* out = reinterpret_cast<char*>(b.variable());
  const char* in = reinterpret_cast<const char*>(section_bytes(record.s3));
  std::uint8_t* words = block + parameter_block::kListOffset;
  const std::uint16_t asked_list = b.list_word(gr::kMemberListWord);
  const std::uint16_t asked_title = b.list_word(gr::kTitleWord);
  // Two ways to answer. If the caller gives no separate lengths for list and title, or its header
  // is too short for them, the stored variable part is returned as a whole. Otherwise each is
  // copied on its own, up to the length asked for.
  if (room > 0 && (asked_list == 0 || list < 9) && (asked_title == 0 || list < 11)) {
    const std::size_t n = std::min(room, record.s3.length);
    // The stored length is reported only when everything fits. With less room the caller's own
    // length stays in the word and the data is cut.
    if (room >= record.s3.length) put_u16le(words + 2 * 3, record.s3.length);
    std::memcpy(out, in, n);
    if (list >= gr::kMemberListHeader) put_u16le(words + 2 * gr::kMemberListWord, static_cast<std::uint16_t>(texts.list_length));
    if (list >= gr::kHeaderLength && long_header) {
      put_u16le(words + 2 * gr::kTitleWord, static_cast<std::uint16_t>(texts.title_length));
      // Converts only the title bytes that were copied. With room for 16 bytes, a list of 12 and a
      // title of 10, that is 4 bytes. If the list alone fills the room, there is no title to
      // convert.
      if (texts.list_length < n) {
        ansi_to_oem(std::min<std::size_t>(texts.title_length, n - texts.list_length), in + texts.list_length,
                    out + texts.list_length);
      }
    }
  } else {
    if (list >= gr::kMemberListHeader) {
      // A record without a word for the list length has nothing but the list in its variable part,
      // so the whole part counts.
      const std::size_t stored = record.header_length >= gr::kMemberListHeader ? texts.list_length : record.s3.length;
      std::memcpy(out, in, std::min<std::size_t>({asked_list, stored, room}));
    }
    // The title begins where the list's room ends, not where the stored list ends: if 20 bytes are
    // asked for a list of 12, the title still starts at byte 20. If the list's room takes up
    // everything, no title is copied.
    if (list >= gr::kHeaderLength && long_header && asked_list < room) {
      const std::size_t n = std::min<std::size_t>({asked_title, texts.title_length, static_cast<std::size_t>(room - asked_list)});
      ansi_to_oem(n, in + texts.list_length, out + asked_list);
    }
  }
  return 0;
}

int delete_group(std::uint8_t* block) {
  if (block == nullptr || panel().block == nullptr || !panel().has_image) return 1;
  ParameterBlock b(block);
  const std::int16_t id = b.binary_word(0);
  if (find_group(id) != 0) return 1;
  // Tree, frame and member links are dealt with while the record still exists, since they need its
  // id, its border and its member list.
  tree_update_group(100);
  erase_group_frame();
  clear_group_member_links();
  // Finds the group again, because the steps above select fields and may leave the earlier offset
  // out of date.
  if (find_group(id) != 0) return 1;
  const std::uint32_t record = runtime_context().group.record;
  // The length has to be read before the room is closed, as afterwards other bytes may lie at this
  // offset.
  const std::uint16_t length = gr::RecordLength::get(panel().block + record);
  close_panel_room(record, length);
  change_area_size(ImageArea::groups, -static_cast<std::int32_t>(length));
  // The offsets of the current group would now point at whatever has moved into its place.
  runtime_context().group = CurrentRecord{};
  return 0;
}

}  // namespace wdx
