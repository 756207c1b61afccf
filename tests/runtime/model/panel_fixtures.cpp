// Panel images made from one description, in the current and the old header form.
#include "tests/runtime/model/panel_fixtures.h"

#include <algorithm>
#include <cstring>

#include "runtime/common/byte_layout.h"

namespace wdx::test {

namespace {

// Turns panel, field, static, group and repeat group descriptions into little-endian byte records
// and joins them into a whole panel image. The record builders fill their fixed parts, attributes
// and texts and hand them to one function that writes the length words in front. The image builder
// then strings the records together, derives the lookup table, order and tab lists from the
// fields, and writes the area lengths in the header of the chosen form.
void put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
  // Indexed, not through a pointer: g++ cannot see that the vector is never empty here.
  bytes.at(at) = static_cast<std::uint8_t>(value & 0xFF);
  // Only the low 16 bits are kept, so 0x1234 is stored as 34 12 and -1 as FF FF.
  bytes.at(at + 1) = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Rounds up to the next even number, 5 to 6 while 6 stays, so that padded text areas keep records
// at an even length.
std::size_t even(std::size_t n) { return n + (n & 1u); }

// A SectionedRecord: header words (from word 1 on), then the sections.
std::vector<std::uint8_t> sectioned(const std::vector<std::uint16_t>& header_words, const std::vector<std::uint8_t>& s1,
                                    const std::vector<std::uint8_t>& s2, const std::vector<std::uint8_t>& s3) {
  // The header length counts its own word but not the record length in front: three header words
  // give 8.
  const std::size_t header = 2 + 2 * header_words.size();
  std::vector<std::uint8_t> record(2 + header + s1.size() + s2.size() + s3.size(), 0);
  // The total includes this word itself: a 20-byte section with one header word makes 2 + 4 + 20 =
  // 26.
  put16(record, 0, static_cast<std::int32_t>(record.size()));
  put16(record, 2, static_cast<std::int32_t>(header));
  // The section lengths among these words come from the caller and are not checked against the
  // sections, so both must be changed together.
  for (std::size_t i = 0; i < header_words.size(); ++i) put16(record, 4 + 2 * i, header_words[i]);
  auto at = record.begin() + static_cast<std::ptrdiff_t>(2 + header);
  at = std::copy(s1.begin(), s1.end(), at);
  at = std::copy(s2.begin(), s2.end(), at);
  std::copy(s3.begin(), s3.end(), at);
  return record;
}

// Text longer than n is cut, shorter text is filled with blanks.
std::vector<std::uint8_t> blank_padded(const std::string& text, std::size_t n) {
  std::vector<std::uint8_t> bytes(n, ' ');
  std::memcpy(bytes.data(), text.data(), std::min(n, text.size()));
  return bytes;
}

}  // namespace

// Longer names are cut to eight bytes, and there is no terminating zero.
std::array<std::uint8_t, 8> name8(const std::string& name) {
  std::array<std::uint8_t, 8> bytes;
  bytes.fill(' ');
  std::memcpy(bytes.data(), name.data(), std::min<std::size_t>(8, name.size()));
  return bytes;
}

// The fixed part must have at least 38 bytes, because the last word is written at 36 and put16
// throws beyond the end.
std::vector<std::uint8_t> panel_record_bytes(const PanelSpec& spec) {
  std::vector<std::uint8_t> fixed(spec.fixed_length, 0);
  put16(fixed, 0, spec.width);
  put16(fixed, 2, spec.height);
  put16(fixed, 4, spec.origin_row);
  put16(fixed, 6, spec.origin_column);
  put16(fixed, 34, 8);
  put16(fixed, 36, 16);
  std::vector<std::uint8_t> options(76, 0);
  const std::array<std::uint8_t, 8> name = name8(spec.name);
  std::copy(name.begin(), name.end(), options.begin());
  std::fill(options.begin() + 8, options.begin() + 16, ' ');
  options[74] = 'd';
  std::vector<std::uint8_t> texts;
  // The 8 bytes taken off are the header length word and the three section lengths. A header of 20
  // leaves room for 6 texts, one of 30 for 11, of which the loop uses 8.
  const std::size_t text_words = (spec.header_length - 8) / 2;  // header words 4 on that are text lengths
  std::vector<std::uint16_t> words = {spec.fixed_length, 76, 0};
  for (std::size_t i = 0; i < 8 && i < text_words && 4 + i < 13; ++i) {
    words.push_back(static_cast<std::uint16_t>(spec.texts[i].size()));
    texts.insert(texts.end(), spec.texts[i].begin(), spec.texts[i].end());
  }
  while (2 + 2 * words.size() < spec.header_length) words.push_back(0);
  // With 30 bytes the header has 14 words behind its length, so indexes 12 and 13 exist; a shorter
  // one would be overrun.
  if (spec.header_length >= 30) {
    words[12] = 0xFFFF;
    words[13] = 40;
  }
  // Only the area is padded. The single text lengths keep their real values, and the area length
  // is set afterwards, once it is known.
  texts.resize(even(texts.size()), 0);
  words[2] = static_cast<std::uint16_t>(texts.size());
  return sectioned(words, fixed, options, texts);
}

std::vector<std::uint8_t> field_record_bytes(const FieldSpec& field) {
  // A second or later occurrence gets a short record of one 20-byte section, without attributes or
  // texts, that names its master field.
  if (field.occurrence >= 2) {
    std::vector<std::uint8_t> base(20, 0);
    put16(base, 0, field.number);
    put16(base, 6, field.occurrence);
    put16(base, 8, field.master);
    put16(base, 10, field.row);
    put16(base, 12, field.column);
    put16(base, 14, field.given_offset);
    return sectioned({20}, base, {}, {});
  }
  std::vector<std::uint8_t> base(44, 0);
  put16(base, 0, field.number);
  put16(base, 6, field.occurrence);
  put16(base, 10, field.row);
  put16(base, 12, field.column);
  put16(base, 14, field.given_offset);
  put16(base, 22, field.width);
  put16(base, 26, field.program_length);
  put16(base, 28, field.program_length);
  put16(base, 38, field.group);
  put16(base, 40, field.repeat_group);
  std::vector<std::uint8_t> attributes = blank_padded(field.name, 74);
  // Only the first 30 bytes are blank-padded name; the rest is binary and must be zero. This also
  // cuts a longer name at 30.
  std::fill(attributes.begin() + 30, attributes.end(), 0);
  attributes[69] = static_cast<std::uint8_t>(field.kind);
  attributes[73] = field.data_flags;
  std::vector<std::uint16_t> words = {44, 74, 0};
  std::vector<std::uint8_t> texts;
  // Nine length words are written even when fewer texts are given; the missing ones count as
  // length 0.
  for (std::size_t i = 0; i < 9; ++i) {
    const std::string text = i < field.texts.size() ? field.texts[i] : std::string();
    words.push_back(static_cast<std::uint16_t>(text.size()));
    texts.insert(texts.end(), text.begin(), text.end());
  }
  // Texts of 4, 9, 5 and 5 characters make 23 bytes, padded to 24.
  texts.resize(even(texts.size()), 0);
  words[2] = static_cast<std::uint16_t>(texts.size());
  words.resize(12);  // header 26: texts 0 to 8
  return sectioned(words, base, attributes, texts);
}

std::vector<std::uint8_t> static_record_bytes(std::int16_t id, std::int16_t row, std::int16_t column,
                                              const std::string& text) {
  std::vector<std::uint8_t> fixed(12, 0);
  put16(fixed, 0, id);
  put16(fixed, 2, row);
  put16(fixed, 4, column);
  // Ten units for each character, so "Static 1" with 8 characters gets 80.
  put16(fixed, 6, static_cast<std::int32_t>(10 * text.size()));
  std::vector<std::uint8_t> type(4, 0);
  // The id picks the type byte, so ids 1 to 4 give 0, 'a', 'm' and 'l' in turn.
  type[1] = static_cast<std::uint8_t>(id % 4 == 1 ? 0 : id % 4 == 2 ? 'a' : id % 4 == 3 ? 'm' : 'l');
  std::vector<std::uint8_t> texts(text.begin(), text.end());
  texts.resize(even(texts.size()), 0);
  // The third word is the padded area, the fourth the real text: "abc" gives 4 and 3.
  return sectioned({12, 4, static_cast<std::uint16_t>(texts.size()), static_cast<std::uint16_t>(text.size())}, fixed,
                   type, texts);
}

std::vector<std::uint8_t> group_record_bytes(const GroupSpec& group) {
  std::vector<std::uint8_t> fixed(14, 0);
  put16(fixed, 0, group.id);
  put16(fixed, 2, group.row);
  put16(fixed, 4, group.column);
  put16(fixed, 6, group.width);
  put16(fixed, 8, group.height);
  put16(fixed, 10, static_cast<std::int32_t>(group.members.size()));
  std::vector<std::uint8_t> attributes = blank_padded("GROUP", 48);
  std::fill(attributes.begin() + 30, attributes.end(), 0);
  attributes[33] = static_cast<std::uint8_t>(group.mode);
  attributes[46] = static_cast<std::uint8_t>(group.style);
  std::vector<std::uint8_t> members(2 * group.members.size(), 0);
  for (std::size_t i = 0; i < group.members.size(); ++i) put16(members, 2 * i, group.members[i]);
  const auto list = static_cast<std::uint16_t>(members.size());
  // The member list is the whole third section, so its byte length stands twice, as section length
  // and as list length; two members give 4.
  return sectioned({14, 48, list, list, 0}, fixed, attributes, members);
}

std::vector<std::uint8_t> repeat_group_record_bytes(const RepeatGroupSpec& group) {
  std::vector<std::uint8_t> fixed(44, 0);
  put16(fixed, 0, group.id);
  put16(fixed, 2, group.row);
  put16(fixed, 4, group.column);
  put16(fixed, 6, group.width);
  put16(fixed, 8, group.height);
  put16(fixed, 10, group.rows);
  put16(fixed, 12, group.visible_rows);
  put16(fixed, 22, group.columns);
  // A members_per_row of 0 stands for the number of members listed.
  put16(fixed, 42, group.members_per_row != 0 ? group.members_per_row : static_cast<std::int16_t>(group.members.size()));
  std::vector<std::uint8_t> type(34, 0);
  type[0] = static_cast<std::uint8_t>(group.type);
  std::vector<std::uint8_t> members(2 * group.members.size(), 0);
  for (std::size_t i = 0; i < group.members.size(); ++i) put16(members, 2 * i, group.members[i]);
  // Taken before the file name is added, because the header gives the list and the whole section
  // separately. One member and a five-character file name give a list of 2 and a section of 12.
  const auto list = static_cast<std::uint16_t>(members.size());
  if (group.file_marker) {
    members.push_back(0xFF);
    members.push_back(0xFF);
    members.push_back(static_cast<std::uint8_t>(group.file_name.size() & 0xFF));
    members.push_back(static_cast<std::uint8_t>(group.file_name.size() >> 8));
    members.insert(members.end(), group.file_name.begin(), group.file_name.end());
    // The blank evens out the section and is not counted in the name's own length word.
    if (members.size() % 2 != 0) members.push_back(' ');
  }
  return sectioned({44, 34, static_cast<std::uint16_t>(members.size()), list}, fixed, type, members);
}

std::vector<std::uint8_t> panel_image_with_record(const std::vector<std::uint8_t>& record, const PanelSpec& spec,
                                                  ImageForm form) {
  std::vector<std::uint8_t> statics;
  for (const auto& item : spec.statics) statics.insert(statics.end(), item.begin(), item.end());
  std::vector<std::uint8_t> fields;
  std::int16_t highest = 0;
  for (const FieldSpec& field : spec.fields) highest = std::max(highest, field.number);
  const std::size_t entry = form == ImageForm::current ? 4 : 2;
  // The table is indexed by field number, not by position, so it reaches to the highest number.
  // Numbers without a field keep 0; with fields 1 and 3 the second entry is 0.
  std::vector<std::uint8_t> table(entry * static_cast<std::size_t>(highest), 0);
  std::vector<std::uint8_t> order;
  std::vector<std::uint8_t> tabs;
  for (const FieldSpec& field : spec.fields) {
    // Field numbers must start at 1, as number 0 would point in front of the table.
    const std::size_t at = entry * static_cast<std::size_t>(field.number - 1);
    if (entry == 4) {
      // Offsets count from 1, which keeps 0 free for absent numbers. This must run before the
      // record is appended: the first field gets 1, and one behind a 26-byte record gets 27.
      put_u32le(table.data() + at, static_cast<std::uint32_t>(fields.size() + 1));
    } else {
      // The old form has 16-bit entries, so the field area has to stay small enough for them.
      put_u16le(table.data() + at, static_cast<std::uint16_t>(fields.size() + 1));
    }
    const std::vector<std::uint8_t> bytes = field_record_bytes(field);
    fields.insert(fields.end(), bytes.begin(), bytes.end());
    order.resize(order.size() + 2);
    put16(order, order.size() - 2, field.number);
    // Later occurrences appear in the order list but not in the tab list.
    if (field.occurrence < 2) {
      tabs.resize(tabs.size() + 2);
      put16(tabs, tabs.size() - 2, field.number);
    }
  }
  std::vector<std::uint8_t> repeats;
  for (const auto& group : spec.repeat_groups) {
    const auto bytes = repeat_group_record_bytes(group);
    repeats.insert(repeats.end(), bytes.begin(), bytes.end());
  }
  std::vector<std::uint8_t> groups;
  for (const auto& group : spec.groups) {
    const auto bytes = group_record_bytes(group);
    groups.insert(groups.end(), bytes.begin(), bytes.end());
  }
  const std::size_t header = form == ImageForm::current ? 28 : 20;
  std::vector<std::uint8_t> image(header, 0);
  // The sequence counts twice: it is the order of the areas in the image and that of their length
  // words, which fill bytes 4 to 19.
  const std::vector<const std::vector<std::uint8_t>*> areas = {&record, &statics, &fields, &table,
                                                                &order,  &tabs,    &repeats, &groups};
  for (const auto* area : areas) image.insert(image.end(), area->begin(), area->end());
  put16(image, 2, form == ImageForm::current ? 12 : 8);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    // The current form leaves the field area's word at bytes 8 and 9 zero and stores that length
    // as 32 bits at byte 24 instead.
    if (i == 2 && form == ImageForm::current) continue;
    put16(image, 4 + 2 * i, static_cast<std::int32_t>(areas[i]->size()));
  }
  if (form == ImageForm::current) {
    put_u32le(image.data() + 20, static_cast<std::uint32_t>(image.size()));
    put_u32le(image.data() + 24, static_cast<std::uint32_t>(fields.size()));
  } else {
    // The old form keeps its total size in the first word, which stays zero in the current form.
    put16(image, 0, static_cast<std::int32_t>(image.size()));
  }
  return image;
}

// Tests that need a special panel record call panel_image_with_record directly with their own
// bytes.
std::vector<std::uint8_t> panel_image(const PanelSpec& spec, ImageForm form) {
  return panel_image_with_record(panel_record_bytes(spec), spec, form);
}

// Makes eleven fields numbered 1 to 11, each on the row of its number, with a group, a repeat
// group and four statics around them.
PanelSpec every_kind_of_item(const std::string& name) {
  PanelSpec spec;
  spec.name = name;
  spec.texts = {"Every kind", "All items", "", "", "", "Message", "user", "help-key"};
  const char kinds[] = {0, 'e', 'p', 'c', 'r', 'l', 'o', 'v', 'h', 'i', 'w'};
  std::int16_t number = 1;
  for (const char kind : kinds) {
    FieldSpec field;
    field.number = number;
    field.row = static_cast<std::int16_t>(number);
    field.column = 2;
    field.name = "FIELD-" + std::to_string(number);
    field.kind = kind;
    field.program_length = static_cast<std::int16_t>(number + 1);
    // The blank at the end of the picture name is part of the text and counts in its length.
    field.texts = {"XXXX", "Caption " + std::to_string(number), kind == 'i' ? "picture.bmp " : "value", "class"};
    spec.fields.push_back(field);
    ++number;
  }
  // Indexes start at 0 and field numbers at 1, so these are fields 2 and 3, as in the group's
  // member list. The repeat group likewise takes fields[9], which is field 10, the 'i' one.
  spec.fields[1].group = 1;
  spec.fields[2].group = 1;
  spec.groups.push_back(GroupSpec{1, 2, 1, 300, 20, 'a', 0, {2, 3}});
  spec.fields[9].repeat_group = 1;
  spec.repeat_groups.push_back(RepeatGroupSpec{1, 10, 1, 400, 10, 3, 1, 1, 1, 0, {10}, false});
  // Four ids cover the four static types; their rows 12 to 15 lie below the fields.
  for (std::int16_t id = 1; id <= 4; ++id) {
    spec.statics.push_back(static_record_bytes(id, static_cast<std::int16_t>(id + 11), 1, "Static " + std::to_string(id)));
  }
  return spec;
}

// Each entry is two zero bytes, the eight-byte name and the image. No entry length is stored, so a
// reader has to take it from the image header.
std::vector<std::uint8_t> memory_list(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries) {
  std::vector<std::uint8_t> list;
  for (const auto& [name, image] : entries) {
    list.push_back(0);
    list.push_back(0);
    const auto bytes = name8(name);
    list.insert(list.end(), bytes.begin(), bytes.end());
    list.insert(list.end(), image.begin(), image.end());
  }
  // The end mark has the shape of an entry's first ten bytes, with FF in place of the name.
  list.insert(list.end(), {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  list.resize(list.size() + 32, 0);  // the walk reads an image header behind the end mark
  return list;
}

}  // namespace wdx::test
