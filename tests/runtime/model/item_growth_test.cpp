// A put that replaces a stored item with a block longer than the record grows the record's
// parts to take it; a new item takes only the lengths of a new record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/sectioned_record.h"
#include "runtime/model/static_items.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

using test::dispatch;

// The block with bytes added at the end of one of its three areas (1, 2 or 3).
std::vector<std::uint8_t> with_longer_area(std::vector<std::uint8_t> block, std::size_t area,
                                           const std::vector<std::uint8_t>& bytes) {
  // The word at offset 2 is the list's own length in bytes, and the area lengths follow it at
  // offsets 4, 6 and 8. The end of an area is thus 2 + list + the lengths up to and including it:
  // with a list of 30 and a first area of 52, new bytes go in at 84.
  const std::uint16_t list = get_u16le(block.data() + 2);
  std::size_t end = 2u + list;
  for (std::size_t i = 1; i <= area; ++i) end += get_u16le(block.data() + 2 + 2 * i);
  block.insert(block.begin() + static_cast<std::ptrdiff_t>(end), bytes.begin(), bytes.end());
  // This pointer is taken only after the insert, which may move the vector's storage. The length
  // word lies in front of the inserted bytes, so its offset is still the same.
  std::uint8_t* length = block.data() + 2 + 2 * area;
  put_u16le(length, static_cast<std::uint16_t>(get_u16le(length) + bytes.size()));
  return block;
}

// Takes an offset into the panel block, not a pointer, and returns a copy, so that the bytes of a
// record can still be compared after a later put has changed the block.
std::vector<std::uint8_t> record_bytes(std::uint32_t record) {
  const std::uint8_t* at = runtime_context().panel.block + record;
  return std::vector<std::uint8_t>(at, at + SectionedRecord::RecordLength::get(at));
}

struct GrowthCase {
  const char* kind;
  std::int16_t code;
  std::vector<std::uint8_t> (*stored)();  // the block of the item put first
  std::vector<std::uint8_t> (*other)();   // a block of another, new item
  // Called again after each put instead of keeping the offset. The static, group and repeat-group
  // versions answer 0 when the item is not found.
  std::uint32_t (*record)();              // the stored record of the first item
};

std::vector<std::uint8_t> field_one() {
  test::FieldDef field;
  field.number = 1;
  // The longer block of the test then carries 56 bytes here; with the default of 44 the four added
  // bytes would give only 48.
  field.base_length = 52;
  return test::field_put_block(field);
}
std::vector<std::uint8_t> field_other() {
  test::FieldDef field;
  // Number and row both differ from field 1, so that the put adds an item and does not replace
  // one.
  field.number = 7;
  field.row = 5;
  field.base_length = 52;
  return test::field_put_block(field);
}
std::uint32_t field_record() { return field_record_of(1); }

std::vector<std::uint8_t> static_one() { return test::static_put_block(test::StaticDef{3, 1, 1, 40, 0, 0, 0, 0, 0, 0, "AB"}); }
std::vector<std::uint8_t> static_other() { return test::static_put_block(test::StaticDef{4, 2, 2, 40, 0, 0, 0, 0, 0, 0, "CD"}); }
std::uint32_t static_record() {
  // The lookup leaves its result in the runtime context. Here a nonzero answer means found, while
  // find_group and select_repeat_group below answer 0 for success.
  return find_static(3, 0, 0, nullptr) != 0 ? runtime_context().static_item.record : 0;
}

std::vector<std::uint8_t> group_one() {
  test::GroupDef group;
  group.id = 1;
  group.title = "T";
  return test::group_put_block(group);
}
std::vector<std::uint8_t> group_other() {
  test::GroupDef group;
  group.id = 2;
  group.row = 3;
  return test::group_put_block(group);
}
std::uint32_t group_record() { return find_group(1) == 0 ? runtime_context().group.record : 0; }

std::vector<std::uint8_t> repeat_block(std::int16_t id, std::int16_t row) {
  test::RepeatDef group;
  group.id = id;
  group.row = row;
  group.width = 100;
  group.height = 20;
  return test::repeat_put_block(group);
}
std::vector<std::uint8_t> repeat_one() { return repeat_block(1, 4); }
std::vector<std::uint8_t> repeat_other() { return repeat_block(2, 8); }
std::uint32_t repeat_record() { return select_repeat_group(1) == 0 ? runtime_context().repeat_group.record : 0; }

class ItemGrowth : public test::ItemPanel, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(ItemGrowth, AReplaceGrowsTheStoredPartsAndANewItemKeepsTheNewRecordsLengths) {
  const GrowthCase& c = GetParam();
  std::vector<std::uint8_t> first = c.stored();
  ASSERT_EQ(dispatch(c.code, first), 0) << c.kind;
  const std::vector<std::uint8_t> before = record_bytes(c.record());
  const RecordSections parts = record_sections(before.data());

  const std::vector<std::uint8_t> tail = {0xA1, 0xA2, 0xA3, 0xA4};
  // The inner call lengthens area 1 by four bytes and the outer one area 2 by two. The outer call
  // reads the lengths the inner one has already updated, so it still finds the right end.
  std::vector<std::uint8_t> longer = with_longer_area(with_longer_area(c.stored(), 1, tail), 2, {0xB1, 0xB2});
  ASSERT_EQ(dispatch(c.code, longer), 0) << c.kind;
  const std::vector<std::uint8_t> after = record_bytes(c.record());
  const RecordSections grown = record_sections(after.data());
  // Fatal checks, because the slices below index the record by these lengths.
  ASSERT_EQ(grown.length1, parts.length1 + 4) << c.kind;
  ASSERT_EQ(grown.length2, parts.length2 + 2) << c.kind;
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + grown.section1 + parts.length1,
                                      after.begin() + grown.section1 + grown.length1),
            tail)
      << c.kind;
  // The old length marks where the added bytes begin, but the start must come from the new
  // sections, since the growth of section 1 may have moved section 2.
  EXPECT_EQ(after[grown.section2 + parts.length2], 0xB1) << c.kind;
  // Four and two bytes account for the whole difference, so nothing else in the record has grown.
  EXPECT_EQ(after.size(), before.size() + 6) << c.kind;
  EXPECT_TRUE(image_sound()) << c.kind;

  // A new item cannot come with parts longer than a new record's.
  const std::vector<std::uint8_t> image = test::current_image();
  // One lengthened area is enough for the put to be refused with 1, and the comparison of the
  // images shows that a refused put leaves the panel byte for byte as it was.
  std::vector<std::uint8_t> new_item = with_longer_area(c.other(), 1, tail);
  EXPECT_EQ(dispatch(c.code, new_item), 1) << c.kind;
  EXPECT_EQ(test::current_image(), image) << c.kind;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ItemGrowth,
                         ::testing::Values(GrowthCase{"field", test::kPutField, field_one, field_other, field_record},
                                           GrowthCase{"static", test::kPutStatic, static_one, static_other, static_record},
                                           GrowthCase{"group", test::kPutGroup, group_one, group_other, group_record},
                                           GrowthCase{"repeat group", test::kPutRepeatGroup, repeat_one, repeat_other,
                                                      repeat_record}));

}  // namespace
}  // namespace wdx
