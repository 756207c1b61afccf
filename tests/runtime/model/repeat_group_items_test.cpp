// Repeat groups through the function codes: the occurrence layout by rows, visible rows and
// occurrences across; ids; replacing; get-repeat-group; delete-repeat-group; hostile blocks.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

using test::dispatch;
using test::FieldDef;
using test::RepeatDef;

// An occurrence field: (number, occurrence, master, row, column, data offset, tab position).
using Occurrence = std::tuple<std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t>;

// Drives the repeat group codes the way a caller would: a block goes in through dispatch, and
// results are read back with get blocks and the order lists. Fields are numbered in the order they
// are put, so the first member of a fresh panel is field 1, and the id lists in the tests rely on
// that.
class RepeatGroups : public test::ItemPanel {
 protected:
  // The data offset goes in as the base word at byte 14, the word occurrences() later reads back.
  // ASSERT_EQ returns from this helper only, so a failed put marks the test as failed but does not
  // stop it.
  void member(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t length, std::int16_t offset,
              const std::string& name) {
    FieldDef field;
    field.row = row;
    field.column = column;
    field.width = width;
    field.program_length = length;
    field.base_words = {{14, offset}};
    field.named(name);
    ASSERT_EQ(put(field), 0);
  }
  // Only the answer is passed on; the block is local and is lost. A test that needs the block
  // afterwards, or wants to alter it first, builds its own and calls dispatch directly.
  std::int16_t put_group(const RepeatDef& group) {
    std::vector<std::uint8_t> block = test::repeat_put_block(group);
    return dispatch(test::kPutRepeatGroup, block);
  }
  // Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed get
  // the block still comes back, so later checks on its words may fail too.
  std::vector<std::uint8_t> group(std::int16_t id) {
    std::vector<std::uint8_t> block = test::repeat_get_block(id);
    EXPECT_EQ(dispatch(test::kGetRepeatGroup, block), 0);
    return block;
  }
  // Collects the fields made by the layout in record order, which is the order the expected lists
  // depend on. An ordinary field or a master is left out by its occurrence word, since a member
  // counts as its own first occurrence and the made ones start at 2.
  std::vector<Occurrence> occurrences() {
    std::vector<Occurrence> found;
    for (const std::int16_t number : record_order()) {
      const std::vector<std::uint8_t> field = get(number);
      if (test::base_word(field, 6) < 2) continue;
      found.emplace_back(number, test::base_word(field, 6), test::base_word(field, 8), test::base_word(field, 10),
                         test::base_word(field, 12), test::base_word(field, 14), test::base_word(field, 18));
    }
    return found;
  }
};

// Two members of 4 and 6 bytes give a row of 10 bytes, and a frame height of 40 holds four rows at
// 10 each. Occurrence n stands n - 1 rows lower and 10 * (n - 1) bytes further on, so TEXT in
// occurrence 3 is at row 5, offset 4 + 20 = 24.
TEST_F(RepeatGroups, RowsOfOccurrencesFollowTheMembersDownTheFrame) {
  member(3, 1, 100, 4, 0, "AMOUNT");
  member(3, 12, 50, 6, 4, "TEXT");
  ASSERT_EQ(put_group(RepeatDef{0, 3, 1, 300, 40, 4, 0, 1, 0, 0, 0, {1, 2}, {}}), 0);
  EXPECT_EQ(occurrences(), (std::vector<Occurrence>{{3, 2, 1, 4, 1, 10, 3},
                                                    {4, 2, 2, 4, 12, 14, 4},
                                                    {5, 3, 1, 5, 1, 20, 5},
                                                    {6, 3, 2, 5, 12, 24, 6},
                                                    {7, 4, 1, 6, 1, 30, 7},
                                                    {8, 4, 2, 6, 12, 34, 8}}));
  const std::vector<std::uint8_t> fixed = group(1);
  EXPECT_EQ(test::base_word(fixed, 12), 4);  // visible rows
  EXPECT_EQ(test::base_word(fixed, 40), 10);  // row length
  EXPECT_EQ(field_order(), (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(tab_order(), (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(test::base_word(get(1), 40), 1);  // the members carry the group id
  // Four rows of 10 bytes: the made occurrences count towards the program's data length, not just
  // the two members.
  EXPECT_EQ(get_program_length(), 40u);
  EXPECT_TRUE(image_sound());
}

TEST_F(RepeatGroups, ALayoutEndsWhenThePanelHoldsNoMoreFields) {
  // Rows and occurrences across as large as a block can ask: the layout stops at the first
  // occurrence the panel cannot take instead of trying every one of them.
  member(0, 0, 10, 1, 0, "CELL");
  // Width 10 is one column, so 16383 fields across reach only column 16382 and the column limit
  // never comes into play. The field numbers run out within the first row, which is why the
  // visible rows stay at 1.
  ASSERT_EQ(put_group(RepeatDef{0, 0, 0, 32767, 32767, 32767, 0, 32767, 0, 0, 0, {1}, {}}), 0);
  EXPECT_TRUE(image_sound());
  EXPECT_EQ(record_order().size(), 16383u);  // every field number the offset table can hold
  EXPECT_EQ(test::base_word(group(1), 12), 1);  // visible rows: the members' row
}

TEST_F(RepeatGroups, OccurrencesAcrossStopWhereTheirColumnWouldPassSixteenBits) {
  // 100 columns an occurrence: the 328th across would stand at column 32800.
  member(0, 0, 1000, 1, 0, "CELL");
  // Across is 500, but the layout stops earlier. The frame width of 32767 is not what stops it,
  // because 327 further occurrences of width 1000 already go far beyond that; the column has to
  // fit a signed 16-bit word, so 32700 is the last one possible.
  ASSERT_EQ(put_group(RepeatDef{0, 0, 0, 32767, 10, 1, 0, 500, 0, 0, 0, {1}, {}}), 0);
  const std::vector<Occurrence> made = occurrences();
  ASSERT_EQ(made.size(), 327u);
  // The master holds column 0 and is not in the list, so the first entry is at column 100 and the
  // last, index 326, at 32700.
  for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(std::get<4>(made[i]), 100 * static_cast<int>(i + 1));
  EXPECT_EQ(test::base_word(group(1), 12), 1);  // visible rows: the members' row
  EXPECT_TRUE(image_sound());
}

TEST_F(RepeatGroups, AnOccurrenceReadsAsItsMasterWithItsOwnPlace) {
  member(3, 1, 100, 4, 0, "AMOUNT");
  ASSERT_EQ(put_group(RepeatDef{0, 3, 1, 300, 30, 3, 0, 1, 0, 0, 0, {1}, {}}), 0);
  const std::vector<std::uint8_t> master = get(1);
  // With one member, field 3 is occurrence 3: master 1 and row 3 + 2 = 5. Those words differ from
  // the master's, while the words compared in the loop, the group id at 40 among them, must match.
  const std::vector<std::uint8_t> occurrence = get(3);
  EXPECT_EQ(test::base_word(occurrence, 0), 3);
  EXPECT_EQ(test::base_word(occurrence, 6), 3);
  EXPECT_EQ(test::base_word(occurrence, 8), 1);
  EXPECT_EQ(test::base_word(occurrence, 10), 5);
  for (const std::size_t offset : {22, 26, 28, 40}) {
    EXPECT_EQ(test::base_word(occurrence, offset), test::base_word(master, offset)) << offset;
  }
  EXPECT_EQ(test::areas_of(occurrence).character, test::areas_of(master).character);
  EXPECT_EQ(test::texts_of(occurrence), test::texts_of(master));
}

TEST_F(RepeatGroups, AFrameTooShortForEveryRowHasFewerVisibleRows) {
  member(3, 1, 100, 4, 0, "AMOUNT");
  // Five rows are asked for, but a height of 20 holds two at 10 each, so a single occurrence is
  // made. Word 10 keeps the 5 that was asked for and word 12 holds the 2 that fit.
  ASSERT_EQ(put_group(RepeatDef{0, 3, 1, 300, 20, 5, 0, 1, 0, 0, 0, {1}, {}}), 0);
  EXPECT_EQ(occurrences(), (std::vector<Occurrence>{{2, 2, 1, 4, 1, 4, 2}}));
  const std::vector<std::uint8_t> fixed = group(1);
  EXPECT_EQ(test::base_word(fixed, 10), 5);
  EXPECT_EQ(test::base_word(fixed, 12), 2);
}

TEST_F(RepeatGroups, OccurrencesAcrossStandSideBySideWithTheirGap) {
  member(3, 1, 100, 4, 0, "AMOUNT");
  // Gap of 8 eight-pixel columns in 8-pixel cells: an occurrence takes 10 + 8 columns.
  ASSERT_EQ(put_group(RepeatDef{0, 3, 1, 400, 20, 2, 0, 2, 8, 0, 0, {1}, {}}), 0);
  // Numbering goes across before it goes down: occurrence 2 is beside the master at column 1 + 18
  // = 19, and occurrence 3 starts the next row at column 1. Data offsets follow the same order, 4
  // bytes at a time.
  EXPECT_EQ(occurrences(), (std::vector<Occurrence>{{2, 2, 1, 3, 19, 4, 2}, {3, 3, 1, 4, 1, 8, 3}, {4, 4, 1, 4, 19, 12, 4}}));
  EXPECT_EQ(tab_order(), (std::vector<std::int16_t>{1, 2, 3, 4}));
}

TEST_F(RepeatGroups, AMemberBelowTheFirstMakesEachRowTaller) {
  member(3, 1, 100, 4, 0, "TOP");
  member(4, 1, 100, 4, 4, "BELOW");
  // The members span two panel rows, so each repeat row is two high and three of them need a
  // height of 3 * 2 * 10 = 60. Occurrence 2 therefore starts at row 5, not 4, and its second
  // member is at row 6.
  ASSERT_EQ(put_group(RepeatDef{0, 3, 1, 300, 60, 3, 0, 1, 0, 0, 0, {1, 2}, {}}), 0);
  EXPECT_EQ(occurrences(), (std::vector<Occurrence>{{3, 2, 1, 5, 1, 8, 3},
                                                    {4, 2, 2, 6, 1, 12, 4},
                                                    {5, 3, 1, 7, 1, 16, 5},
                                                    {6, 3, 2, 8, 1, 20, 6}}));
  EXPECT_EQ(test::base_word(group(1), 14), 1);  // word 7 raised
}

TEST_F(RepeatGroups, IdsRowsAndOccurrencesAcrossAreKeptInRange) {
  // Leaves id 3 as the gap that the put with id 0 below must fill. The cast is needed because 20 +
  // id is an int, and narrowing it inside braces would not compile.
  for (const std::int16_t id : {std::int16_t{1}, std::int16_t{2}, std::int16_t{4}}) ASSERT_EQ(put_group(RepeatDef{id, static_cast<std::int16_t>(20 + id), 1, 100, 10, 1, 0, 1, 0, 0, 0, {}, {}}), 0);
  // Id 0 asks for the lowest free id, and reading group 3 back proves which one was given. The
  // block asks for 0 rows and 5 across, both of which are stored as 1.
  ASSERT_EQ(put_group(RepeatDef{0, 30, 1, 100, 10, 0, 0, 5, 0, 0, 0, {}, {0xFF, 0xFF, 0, 0}}), 0);
  const std::vector<std::uint8_t> fixed = group(3);
  EXPECT_EQ(test::base_word(fixed, 10), 1);  // rows 0 stored as 1
  EXPECT_EQ(test::base_word(fixed, 22), 1);  // across 1 with the data-file marker
  EXPECT_EQ(put_group(RepeatDef{101, 1, 1, 100, 10, 1, 0, 1, 0, 0, 0, {}, {}}), 1);
  EXPECT_EQ(put_group(RepeatDef{-1, 1, 1, 100, 10, 1, 0, 1, 0, 0, 0, {}, {}}), 1);
  // Ids 1 to 4 are taken by now, so this fills the rest of the range 1 to 100 and leaves nothing
  // for a put with id 0.
  for (std::int16_t id = 5; id <= 100; ++id) ASSERT_EQ(put_group(RepeatDef{id, 1, 1, 10, 10, 1, 0, 1, 0, 0, 0, {}, {}}), 0);
  EXPECT_EQ(put_group(RepeatDef{0, 1, 1, 100, 10, 1, 0, 1, 0, 0, 0, {}, {}}), 1);  // all 100 ids in use
  EXPECT_TRUE(image_sound());
}

// A panel from a file may carry ids the free-id table has no flag for: they take none.
class RepeatGroupIds : public test::FreshRuntime {};

TEST_F(RepeatGroupIds, IdsOfALoadedPanelBeyondTheTableTakeNoFlag) {
  test::PanelSpec spec;
  spec.name = "IDS";
  for (const std::int16_t id : {std::int16_t{150}, std::int16_t{1}, std::int16_t{-3}, std::int16_t{3}}) {
    test::RepeatGroupSpec group;
    group.id = id;
    spec.repeat_groups.push_back(group);
  }
  std::vector<std::uint8_t> list = test::memory_list({{"IDS", test::panel_image(spec)}});
  ASSERT_EQ(dispatch(128, list), 0);
  std::vector<std::uint8_t> load = test::name_block("IDS");
  ASSERT_EQ(dispatch(2, load), 0);
  // Of the loaded ids 150, 1, -3 and 3, only 1 and 3 lie within the table, so 2 is the lowest
  // free. The put with id 0 then takes 2, and since 3 is already used the next free id is 4.
  EXPECT_EQ(lowest_free_repeat_group_id(), 2);
  std::vector<std::uint8_t> block = test::repeat_put_block(RepeatDef{0, 9, 1, 100, 10, 1, 0, 1, 0, 0, 0, {}, {}});
  ASSERT_EQ(dispatch(test::kPutRepeatGroup, block), 0);
  EXPECT_EQ(lowest_free_repeat_group_id(), 4);
}

TEST_F(RepeatGroups, AReplaceKeepsLongerSectionsAndTheOccurrencesOfAGroupWithMembers) {
  member(3, 1, 100, 4, 0, "AMOUNT");
  // The members section is 6 bytes here: 2 for the one listed member and 4 of tables. The
  // replacing block brings only the 2 bytes of the list.
  ASSERT_EQ(put_group(RepeatDef{0, 3, 1, 300, 40, 4, 0, 1, 0, 0, 0, {1}, {0, 0, 0, 0}}), 0);
  const std::vector<Occurrence> before = occurrences();
  ASSERT_EQ(before.size(), 3u);
  // Fewer rows and a shorter members section: the record keeps its lengths and occurrences.
  std::vector<std::uint8_t> block = test::repeat_put_block(RepeatDef{1, 3, 1, 300, 40, 2, 0, 1, 0, 0, 0, {1}, {}});
  ASSERT_EQ(dispatch(test::kPutRepeatGroup, block), 0);
  EXPECT_EQ(occurrences(), before);
  std::vector<std::uint8_t> whole = test::repeat_get_block(1, 64);
  ASSERT_EQ(dispatch(test::kGetRepeatGroup, whole), 0);
  EXPECT_EQ(test::list_word(whole, 3), 6);  // members section as long as before
  EXPECT_EQ(test::list_word(whole, 4), 2);
  // The row count is replaced even though the three occurrences laid out for four rows remain, so
  // after a replace this word need not match the occurrences present.
  EXPECT_EQ(test::base_word(whole, 10), 2);
}

TEST_F(RepeatGroups, GetRepeatGroupCopiesTheListAndTheTablesBehindIt) {
  member(3, 1, 100, 4, 0, "AMOUNT");
  // One member with two initial values of 3 bytes: counts [2], lengths [3], then the values.
  const std::vector<std::uint8_t> tables = {2, 0, 3, 0, 'a', 'b', 'c', 'd', 'e', 'f'};
  ASSERT_EQ(put_group(RepeatDef{0, 3, 1, 300, 10, 1, 0, 1, 0, 0, 0, {1}, tables}), 0);
  // Asks for 8 bytes of the members section, 2 of them for the list. The stored section has 12, so
  // the copy ends after six table bytes, in the middle of the first value.
  std::vector<std::uint8_t> parts = test::repeat_get_block(1, 8, 2);
  ASSERT_EQ(dispatch(test::kGetRepeatGroup, parts), 0);
  const test::BlockAreas got = test::areas_of(parts);
  EXPECT_EQ(get_i16le(got.variable.data()), 1);
  EXPECT_EQ(std::vector<std::uint8_t>(got.variable.begin() + 2, got.variable.end()),
            std::vector<std::uint8_t>(tables.begin(), tables.begin() + 6));
  // The member itself (its first occurrence) takes the first value.
  ASSERT_EQ(select_repeat_group(1), 0);
  ASSERT_EQ(select_field(1), 0);
  std::size_t length = 0;
  const char* value = repeat_initial_value(length);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(std::string(value, length), "abc");
  std::vector<std::uint8_t> missing = test::repeat_get_block(9);
  const std::vector<std::uint8_t> untouched = missing;
  EXPECT_EQ(dispatch(test::kGetRepeatGroup, missing), 1);
  // The first two bytes are left out of the comparison; from there on, a get for an unknown id
  // must leave the caller's block as it was.
  EXPECT_EQ(std::vector<std::uint8_t>(missing.begin() + 2, missing.end()),
            std::vector<std::uint8_t>(untouched.begin() + 2, untouched.end()));
}

// The tables hold two values of 3 bytes for the member, and the group has two rows. Field 1 takes
// the first value and the occurrence made below it the second, here through field_initial_value
// with only the field selected.
TEST_F(RepeatGroups, AMembersInitialValueIsItsRowsValueFromTheGroupsTables) {
  member(3, 1, 100, 3, 0, "AMOUNT");
  const std::vector<std::uint8_t> tables = {2, 0, 3, 0, 'a', 'b', 'c', 'd', 'e', 'f'};
  ASSERT_EQ(put_group(RepeatDef{0, 3, 1, 300, 20, 2, 0, 1, 0, 0, 0, {1}, tables}), 0);
  const std::vector<std::int16_t> numbers = record_order();
  ASSERT_EQ(numbers.size(), 2u);
  std::vector<std::string> values;
  for (const std::int16_t number : numbers) {
    ASSERT_EQ(select_field(number), 0);
    std::size_t length = 0;
    const char* value = field_initial_value(length);
    // A null result becomes a visible text, because building a std::string from a null pointer is
    // undefined; a missing value then shows up in the comparison.
    values.push_back(value != nullptr ? std::string(value, length) : "(none)");
  }
  EXPECT_EQ(values, (std::vector<std::string>{"abc", "def"}));
}

TEST_F(RepeatGroups, DeleteRepeatGroupRemovesTheOccurrencesAndNothingElse) {
  // Puts one field ahead of the members and one after them, plus a static item, so that a delete
  // which removes or disturbs a neighbour shows. The members are therefore fields 2 and 3, and
  // their six occurrences are extra records.
  FieldDef before;
  before.row = 1;
  ASSERT_EQ(put(before), 0);
  member(3, 1, 100, 4, 0, "AMOUNT");
  member(3, 12, 50, 6, 4, "TEXT");
  FieldDef after;
  after.row = 12;
  ASSERT_EQ(put(after), 0);
  std::vector<std::uint8_t> item = test::static_put_block(test::StaticDef{1, 20, 1, 40, 0, 0, 1, 0, 0, 0, "stays"});
  ASSERT_EQ(dispatch(test::kPutStatic, item), 0);
  ASSERT_EQ(put_group(RepeatDef{0, 3, 1, 300, 40, 4, 0, 1, 0, 0, 0, {2, 3}, {}}), 0);
  ASSERT_EQ(occurrences().size(), 6u);

  std::vector<std::uint8_t> remove = test::repeat_get_block(1);
  ASSERT_EQ(dispatch(test::kDeleteRepeatGroup, remove), 0);
  EXPECT_TRUE(occurrences().empty());
  EXPECT_EQ(record_order(), (std::vector<std::int16_t>{1, 2, 3, 4}));
  EXPECT_EQ(field_order(), (std::vector<std::int16_t>{1, 2, 3, 4}));
  EXPECT_EQ(tab_order(), (std::vector<std::int16_t>{1, 2, 3, 4}));
  // The members outlive their group, but their group id goes back to 0.
  EXPECT_EQ(test::base_word(get(2), 40), 0);
  EXPECT_EQ(test::base_word(get(3), 40), 0);
  std::vector<std::uint8_t> missing = test::repeat_get_block(1);
  EXPECT_EQ(dispatch(test::kGetRepeatGroup, missing), 1);
  std::vector<std::uint8_t> kept = test::static_get_block(1, 0, 0);
  EXPECT_EQ(dispatch(test::kGetStatic, kept), 0);
  EXPECT_EQ(dispatch(test::kDeleteRepeatGroup, remove), 0);  // answers 0 either way
  EXPECT_TRUE(image_sound());
}

TEST_F(RepeatGroups, AMemberCountBeyondTheListTakesOnlyTheListedMembers) {
  member(3, 1, 100, 4, 0, "AMOUNT");
  std::vector<std::uint8_t> block = test::repeat_put_block(RepeatDef{0, 3, 1, 300, 20, 2, 0, 1, 0, 0, 0, {1}, {}});
  // Skips 2 leading bytes and the 10 bytes of five list words to reach byte 42 of the fixed part,
  // where the member count is. The list still holds one member, so two rows yield one occurrence.
  put_i16le(block.data() + 2 + 10 + 42, 50);  // 50 members named by a list of one
  ASSERT_EQ(dispatch(test::kPutRepeatGroup, block), 0);
  EXPECT_EQ(occurrences().size(), 1u);
  EXPECT_TRUE(image_sound());
}

// One malformed put block: the five length words in the order they are written to its list, and
// the answer expected. The text only labels a failure.
struct HostileRepeat {
  const char* what;
  std::uint16_t list, fixed, type, members, member_list;
  std::int16_t answer;
};

// Adds the parameter through WithParamInterface because RepeatGroups already derives from the
// gtest base; TestWithParam would bring in a second one.
class HostileRepeatBlock : public RepeatGroups, public ::testing::WithParamInterface<HostileRepeat> {};

TEST_P(HostileRepeatBlock, IsAnsweredWithoutWritingOutsideAnyRecord) {
  ASSERT_EQ(put_group(RepeatDef{0, 3, 1, 300, 10, 1, 0, 1, 0, 0, 0, {}, {}}), 0);
  const HostileRepeat hostile = GetParam();
  // The buffer is exactly as long as the stated lengths add up to, with no slack behind it. Group
  // 1, put beforehand, is there to show whether a bad block damages an existing record.
  std::vector<std::uint8_t> block(2 + hostile.list + hostile.fixed + hostile.type + hostile.members, 0);
  const std::uint16_t words[] = {hostile.list, hostile.fixed, hostile.type, hostile.members, hostile.member_list};
  // Writes only the words that fit in the stated list. With a list of 8 and all other lengths zero
  // the block is 10 bytes, so a fifth word at offset 10 would land past its end.
  for (std::size_t i = 0; i < 5 && 2 + 2 * i + 2 <= 2u + hostile.list; ++i) put_u16le(block.data() + 2 + 2 * i, words[i]);
  EXPECT_EQ(dispatch(test::kPutRepeatGroup, block), hostile.answer) << hostile.what;
  EXPECT_TRUE(image_sound()) << hostile.what;
  std::vector<std::uint8_t> kept = test::repeat_get_block(1);
  EXPECT_EQ(dispatch(test::kGetRepeatGroup, kept), 0) << hostile.what;
}

// The refused cases go past a limit: lists of 6 and 12 bytes, a fixed part over 44, a type part
// over 34, or a member list longer than its section. Shorter parts are accepted, even empty or odd
// ones, so the last two rows expect 0.
INSTANTIATE_TEST_SUITE_P(Lengths, HostileRepeatBlock,
                         ::testing::Values(HostileRepeat{"list too short", 6, 44, 34, 0, 0, 1},
                                           HostileRepeat{"list too long", 12, 44, 34, 0, 0, 1},
                                           HostileRepeat{"fixed part too long", 10, 46, 34, 0, 0, 1},
                                           HostileRepeat{"type part too long", 10, 44, 36, 0, 0, 1},
                                           HostileRepeat{"member list beyond its section", 10, 44, 34, 2, 4, 1},
                                           HostileRepeat{"every length zero", 8, 0, 0, 0, 0, 0},
                                           HostileRepeat{"odd members section", 10, 2, 1, 3, 2, 0}));

}  // namespace
}  // namespace wdx
