/*
 * Builds the parameter blocks that tests send through dispatch to put and get fields, statics,
 * groups and repeat groups, and takes the replies apart again. The builders fill separate areas
 * and hand them to parameter_block, which sets the common layout: a result word, a length list,
 * then the areas. areas_of, list_word, base_word and texts_of read that same layout back.
 * ItemPanel opens a window and a panel first, since its other helpers work on the current panel in
 * the runtime context. put_items and read_items send a whole PanelSpec through the same calls.
 */
#include "tests/runtime/model/item_blocks.h"

#include <algorithm>
#include <cstring>

#include "runtime/common/byte_layout.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/sectioned_record.h"

namespace wdx::test {

namespace {

// Keeps the low 16 bits, so -1 is stored as 0xFFFF. The caller makes sure that two bytes exist at
// this offset.
void put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
  put_u16le(bytes.data() + at, static_cast<std::uint16_t>(value));
}

// Rounds an odd size up by one: 5 becomes 6, while 4 stays 4.
std::size_t even(std::size_t n) { return n + (n & 1u); }

// A parameter block of list words (from word 1 on, cut to the list length) and its areas.
std::vector<std::uint8_t> parameter_block(std::uint16_t list, const std::vector<std::uint16_t>& words,
                                          const std::vector<std::vector<std::uint8_t>>& areas) {
  // The list length counts its own word but not the result word before it. A list of 10 thus fills
  // bytes 2 to 11, with four words after the length, and the first area starts at 12.
  std::vector<std::uint8_t> block(2 + list, 0);
  put16(block, 2, list);
  // Words that do not fit the list are dropped: with a list of 10 the fourth ends at byte 12 and
  // is written, the fifth is not. Builders can therefore pass the full set of words and let a
  // short header cut it.
  for (std::size_t i = 0; i < words.size() && 4 + 2 * i + 2 <= 2u + list; ++i) put16(block, 4 + 2 * i, words[i]);
  // The areas follow without padding, and nothing here compares them with the list, so the lengths
  // in words have to match what the caller passes.
  for (const auto& area : areas) block.insert(block.end(), area.begin(), area.end());
  return block;
}

// Reads a list of numbers at an offset in the current panel's block; size is in bytes, and an odd
// last byte is ignored.
std::vector<std::int16_t> list_of(std::uint32_t at, std::uint32_t size) {
  const std::uint8_t* block = runtime_context().panel.block;
  std::vector<std::int16_t> numbers;
  for (std::uint32_t i = 0; i + 2 <= size; i += 2) numbers.push_back(get_i16le(block + at + i));
  return numbers;
}

}  // namespace

// The name fills 30 bytes, padded with blanks and without a terminating zero; a longer name is
// cut. Like the two setters below, it returns the definition so that calls can be chained.
FieldDef& FieldDef::named(const std::string& name) {
  std::fill(attributes.begin(), attributes.begin() + 30, ' ');
  std::memcpy(attributes.data(), name.data(), std::min<std::size_t>(30, name.size()));
  return *this;
}
FieldDef& FieldDef::kind(char letter) {
  attributes[69] = static_cast<std::uint8_t>(letter);
  return *this;
}
FieldDef& FieldDef::protection(char letter) {
  attributes[31] = static_cast<std::uint8_t>(letter);
  return *this;
}

std::vector<std::uint8_t> field_put_block(const FieldDef& field) {
  std::vector<std::uint8_t> base(field.base_length, 0);
  const auto word = [&](std::size_t offset, std::int32_t value) {
    // A word beyond the end of a short base area is skipped, which lets a test send a smaller
    // base_length without changing the rest of its definition.
    if (offset + 2 <= base.size()) put16(base, offset, value);
  };
  word(0, field.number);
  word(10, field.row);
  word(12, field.column);
  word(18, field.tab_position);
  word(22, field.width);
  word(24, field.height);
  word(26, field.maximum_length);
  word(28, field.program_length);
  word(30, field.item_length);
  word(38, field.group);
  word(40, field.repeat_group);
  // Written after the named members, so a test can overwrite one of those words or set an offset
  // that has no member.
  for (const auto& [offset, value] : field.base_words) word(offset, value);
  for (const auto& [offset, value] : field.base_u32) {
    if (offset + 4 <= base.size()) put_u32le(base.data() + offset, value);
  }
  // The third word, the size of the text area, is a placeholder until the texts have been gathered
  // below.
  std::vector<std::uint16_t> words = {field.base_length, 74, 0};
  std::vector<std::uint8_t> texts;
  // A text is sent as long as the header has room for its length word. With a header of 10 only
  // the first text goes in; the others are missing from the text area too, so list and area agree.
  for (std::size_t i = 0; i < 9 && 2 * (4 + i) + 2 <= field.header; ++i) {
    words.push_back(static_cast<std::uint16_t>(field.texts[i].size()));
    texts.insert(texts.end(), field.texts[i].begin(), field.texts[i].end());
  }
  words[2] = static_cast<std::uint16_t>(texts.size());
  while (words.size() < 12) words.push_back(0);
  // These two follow the nine text lengths as list words 13 and 14, which is why the list is first
  // filled up to 12. They reach the block when the header is at least 30 bytes long; a shorter one
  // cuts them off.
  words.push_back(0xFFFF);
  words.push_back(44);
  return parameter_block(field.header, words,
                         {base, std::vector<std::uint8_t>(field.attributes.begin(), field.attributes.end()), texts});
}

// The areas are zeroed room for the reply, apart from the field number in the first base word.
// Each size can be chosen by itself, so a test can offer less room than the field needs.
std::vector<std::uint8_t> field_get_block(std::int16_t number, const std::vector<std::uint16_t>& text_lengths,
                                          std::uint16_t texts_room, std::uint16_t header, std::uint16_t base,
                                          std::uint16_t attributes) {
  std::vector<std::uint16_t> words = {base, attributes, texts_room};
  words.insert(words.end(), text_lengths.begin(), text_lengths.end());
  std::vector<std::uint8_t> base_area(base, 0);
  // A base area under two bytes cannot hold the number and goes out without it.
  if (base >= 2) put16(base_area, 0, number);
  return parameter_block(header, words, {base_area, std::vector<std::uint8_t>(attributes, 0),
                                         std::vector<std::uint8_t>(texts_room, 0)});
}

// The reverse of parameter_block: first the list words, then up to three areas cut out by the
// first three of them.
BlockAreas areas_of(const std::vector<std::uint8_t>& block) {
  BlockAreas areas;
  const std::uint16_t list = get_u16le(block.data() + 2);
  for (std::size_t at = 4; at + 2 <= 2u + list; at += 2) areas.list.push_back(get_u16le(block.data() + at));
  std::size_t at = 2 + list;
  // Each call moves the common position on, so the areas have to be taken in block order. The
  // block must hold the n bytes that its list names.
  const auto take = [&](std::size_t n, std::vector<std::uint8_t>& out) {
    out.assign(block.begin() + static_cast<std::ptrdiff_t>(at), block.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  };
  // A list too short to name an area gives an empty one.
  take(areas.list.size() > 0 ? areas.list[0] : 0, areas.binary);
  take(areas.list.size() > 1 ? areas.list[1] : 0, areas.character);
  take(areas.list.size() > 2 ? areas.list[2] : 0, areas.variable);
  return areas;
}

// Counts from the start of the list, so n = 0 is the list length itself and n = 1 is the first
// area's length, which areas_of returns as list[0]. A word past the end of the list reads as 0.
std::uint16_t list_word(const std::vector<std::uint8_t>& block, std::size_t n) {
  const std::uint16_t list = get_u16le(block.data() + 2);
  return 2 * n + 2 <= list ? get_u16le(block.data() + 2 + 2 * n) : 0;
}

// The offset is in bytes from the start of the first area. With a list of 10, offset 0 is byte 12
// of the block.
std::int16_t base_word(const std::vector<std::uint8_t>& block, std::size_t offset) {
  return get_i16le(block.data() + 2 + get_u16le(block.data() + 2) + offset);
}

std::vector<std::string> texts_of(const std::vector<std::uint8_t>& block) {
  const BlockAreas areas = areas_of(block);
  std::vector<std::string> texts;
  std::size_t at = 0;
  for (std::size_t i = 3; i < areas.list.size() && i < 12; ++i) {
    // A text is cut to what the area still holds, and the inner minimum keeps the unsigned
    // subtraction from wrapping. With an area of 10 bytes and lengths 8, 6 and 3, the texts get 8,
    // 2 and 0 bytes.
    const std::size_t n = std::min<std::size_t>(areas.list[i], areas.variable.size() - std::min(at, areas.variable.size()));
    texts.emplace_back(reinterpret_cast<const char*>(areas.variable.data()) + at, n);
    at += areas.list[i];
  }
  return texts;
}

// A stored record and a parameter block share one layout after the first word, so a record can be
// sent as it is once that word, the result in a block, is cleared.
std::vector<std::uint8_t> record_as_block(const std::vector<std::uint8_t>& record) {
  std::vector<std::uint8_t> block = record;
  put16(block, 0, 0);
  return block;
}

std::vector<std::uint8_t> static_put_block(const StaticDef& item) {
  std::vector<std::uint8_t> fixed(12, 0);
  put16(fixed, 0, item.id);
  put16(fixed, 2, item.row);
  put16(fixed, 4, item.column);
  put16(fixed, 6, item.width);
  put16(fixed, 8, item.height);
  put16(fixed, 10, item.font);
  const std::vector<std::uint8_t> type = {item.colour, item.kind, item.justify, item.flags};
  std::vector<std::uint8_t> text(item.text.begin(), item.text.end());
  // The area is padded with a zero to an even size, while the fourth list word keeps the real
  // length: the text "abc" gives an area of 4 and a length of 3.
  text.resize(even(text.size()), 0);
  return parameter_block(10, {12, 4, static_cast<std::uint16_t>(text.size()), static_cast<std::uint16_t>(item.text.size())},
                         {fixed, type, text});
}

// The room and the text length are separate, so a test can make them disagree.
std::vector<std::uint8_t> static_get_block(std::int16_t id, std::int16_t row, std::int16_t column, std::uint16_t room,
                                           std::uint16_t text_length) {
  std::vector<std::uint8_t> fixed(12, 0);
  put16(fixed, 0, id);
  put16(fixed, 2, row);
  put16(fixed, 4, column);
  return parameter_block(10, {12, 4, room, text_length}, {fixed, std::vector<std::uint8_t>(4, 0),
                                                          std::vector<std::uint8_t>(room, 0)});
}

std::vector<std::uint8_t> group_put_block(const GroupDef& group) {
  std::vector<std::uint8_t> fixed(14, 0);
  put16(fixed, 0, group.id);
  put16(fixed, 2, group.row);
  put16(fixed, 4, group.column);
  put16(fixed, 6, group.width);
  put16(fixed, 8, group.height);
  put16(fixed, 10, static_cast<std::int32_t>(group.members.size()));
  std::vector<std::uint8_t> attributes(48, 0);
  std::fill(attributes.begin(), attributes.begin() + 30, ' ');
  std::memcpy(attributes.data(), group.name.data(), std::min<std::size_t>(30, group.name.size()));
  attributes[30] = group.tab_within;
  attributes[31] = group.current_colour;
  attributes[33] = group.select;
  attributes[44] = group.border_colour;
  attributes[45] = group.anchor;
  attributes[46] = group.border_type;
  // Member numbers and title share one area, members first, and the last two list words tell where
  // to split it. Three members and a title of 3 bytes give 9 in total, then 6 and 3.
  std::vector<std::uint8_t> variable(2 * group.members.size(), 0);
  for (std::size_t i = 0; i < group.members.size(); ++i) put16(variable, 2 * i, group.members[i]);
  variable.insert(variable.end(), group.title.begin(), group.title.end());
  return parameter_block(12, {14, 48, static_cast<std::uint16_t>(variable.size()),
                              static_cast<std::uint16_t>(2 * group.members.size()),
                              static_cast<std::uint16_t>(group.title.size())},
                         {fixed, attributes, variable});
}

std::vector<std::uint8_t> group_get_block(std::int16_t id, std::uint16_t list, std::uint16_t room,
                                          std::uint16_t member_list, std::uint16_t title) {
  std::vector<std::uint8_t> fixed(14, 0);
  put16(fixed, 0, id);
  return parameter_block(list, {14, 48, room, member_list, title},
                         {fixed, std::vector<std::uint8_t>(48, 0), std::vector<std::uint8_t>(room, 0)});
}

std::vector<std::uint8_t> repeat_put_block(const RepeatDef& group) {
  std::vector<std::uint8_t> fixed(44, 0);
  put16(fixed, 0, group.id);
  put16(fixed, 2, group.row);
  put16(fixed, 4, group.column);
  put16(fixed, 6, group.width);
  put16(fixed, 8, group.height);
  put16(fixed, 10, group.rows);
  put16(fixed, 14, group.word7);
  put16(fixed, 20, group.vertical_bar);
  put16(fixed, 22, group.across);
  put16(fixed, 30, group.horizontal_step);
  put16(fixed, 32, group.horizontal_bar);
  put16(fixed, 26, group.gap);
  put16(fixed, 42, static_cast<std::int32_t>(group.members.size()));
  std::vector<std::uint8_t> type(34, 0);
  type[0] = group.style;
  type[2] = group.flags;
  type[3] = group.anchor;
  std::vector<std::uint8_t> members(2 * group.members.size(), 0);
  for (std::size_t i = 0; i < group.members.size(); ++i) put16(members, 2 * i, group.members[i]);
  // Taken before the tail is appended, so the fourth list word covers the member numbers alone
  // while the third covers both. Three members and a tail of 4 bytes give 6 and 10.
  const auto list = static_cast<std::uint16_t>(members.size());
  members.insert(members.end(), group.tail.begin(), group.tail.end());
  return parameter_block(10, {44, 34, static_cast<std::uint16_t>(members.size()), list}, {fixed, type, members});
}

std::vector<std::uint8_t> repeat_get_block(std::int16_t id, std::uint16_t room, std::uint16_t member_list) {
  std::vector<std::uint8_t> fixed(44, 0);
  put16(fixed, 0, id);
  return parameter_block(10, {44, 34, room, member_list},
                         {fixed, std::vector<std::uint8_t>(34, 0), std::vector<std::uint8_t>(room, 0)});
}

// The base class has to set up the runtime before the first dispatch, and the window is opened
// before the panel is put on it. If a call fails here, GoogleTest does not run the test body.
void ItemPanel::SetUp() {
  FreshRuntime::SetUp();
  WindowSpec window;
  window.name = "ITEMS";
  std::vector<std::uint8_t> open = window_block(window);
  ASSERT_EQ(dispatch(0, open), 0);
  PanelSpec spec;
  spec.name = "ITEMS";
  std::vector<std::uint8_t> put = put_panel_block(spec);
  ASSERT_EQ(dispatch(5, put), 0);
}

// Returns the result code unchecked, so that tests can expect a refusal as well as a success.
std::int16_t ItemPanel::put(const FieldDef& field) {
  std::vector<std::uint8_t> block = field_put_block(field);
  return dispatch(kPutField, block);
}

// A failed read is reported, but the block is returned all the same and the test runs on with it.
std::vector<std::uint8_t> ItemPanel::get(std::int16_t number) {
  std::vector<std::uint8_t> block = field_get_block(number);
  EXPECT_EQ(dispatch(kGetField, block), 0) << "field " << number;
  return block;
}

std::vector<std::int16_t> ItemPanel::field_order() {
  const CurrentPanel& panel = runtime_context().panel;
  return list_of(panel.field_order, panel.field_order_size);
}

std::vector<std::int16_t> ItemPanel::tab_order() {
  const CurrentPanel& panel = runtime_context().panel;
  return list_of(panel.tab_order, panel.tab_order_size);
}

// Gives the numbers in the order the records lie in the field area, which can differ from the two
// order lists above. The number is the first word of a record's section 1.
std::vector<std::int16_t> ItemPanel::record_order() {
  const CurrentPanel& panel = runtime_context().panel;
  std::vector<std::int16_t> numbers;
  for (std::uint32_t offset = 0, length = 0;
       (length = record_length_at(panel.block + panel.fields, panel.fields_size, offset)) != 0; offset += length) {
    const RecordSections parts = record_sections(panel.block + panel.fields + offset);
    numbers.push_back(get_i16le(panel.block + panel.fields + offset + parts.section1));
  }
  return numbers;
}

// A panel without a block gives false with no message of its own; for a damaged image the text of
// the problem is added as a failure first.
bool ItemPanel::image_sound() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr) return false;
  const char* problem = check_panel_image(panel.block + panel_block::kImageOffset,
                                          panel_block::ImageLength::get(panel.block));
  if (problem != nullptr) ADD_FAILURE() << problem;
  return problem == nullptr;
}

// Fields go in first, because groups and repeat groups refer to them by number in their member
// lists. A failed assertion leaves this function only, so the calling test continues.
void put_items(const PanelSpec& spec) {
  for (const FieldSpec& field : spec.fields) {
    std::vector<std::uint8_t> block = record_as_block(field_record_bytes(field));
    ASSERT_EQ(dispatch(kPutField, block), 0) << "field " << field.number;
  }
  for (const auto& record : spec.statics) {
    std::vector<std::uint8_t> block = record_as_block(record);
    ASSERT_EQ(dispatch(kPutStatic, block), 0);
  }
  for (const GroupSpec& group : spec.groups) {
    std::vector<std::uint8_t> block = record_as_block(group_record_bytes(group));
    ASSERT_EQ(dispatch(kPutGroup, block), 0);
  }
  for (const RepeatGroupSpec& group : spec.repeat_groups) {
    std::vector<std::uint8_t> block = record_as_block(repeat_group_record_bytes(group));
    ASSERT_EQ(dispatch(kPutRepeatGroup, block), 0);
  }
}

std::vector<std::vector<std::uint8_t>> read_items(const PanelSpec& spec) {
  std::vector<std::vector<std::uint8_t>> reads;
  // The block is taken by value and reused for the whole walk: the first call has 0xFFFF in word
  // 0, later ones 0 with the previous reply still in the areas. The walk ends at the first nonzero
  // result, so an error looks the same as the end of the items.
  const auto walk = [&](std::int16_t code, std::vector<std::uint8_t> block) {
    put_u16le(block.data(), 0xFFFF);
    while (dispatch(code, block) == 0) {
      reads.push_back(block);
      put_u16le(block.data(), 0);
    }
  };
  walk(kGetNextField, field_get_block(0));
  walk(kGetNextStatic, static_get_block(0, 0, 0));
  walk(kGetNextGroup, group_get_block(0));
  // Repeat groups are read by the ids in the spec, not by walking, so one that the spec does not
  // name is missing from the result.
  for (const RepeatGroupSpec& group : spec.repeat_groups) {
    std::vector<std::uint8_t> block = repeat_get_block(group.id);
    EXPECT_EQ(dispatch(kGetRepeatGroup, block), 0);
    reads.push_back(block);
  }
  return reads;
}

}  // namespace wdx::test
