// Fields through the function codes: put-field and get-field round trips for every control
// kind, the ordering, replace and move rules, the tab walk, the 32-bit extension, delete-field
// and blocks whose lengths do not fit a field record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

using test::dispatch;
using test::FieldDef;

// A field with every attribute byte a caller sets, every text and the base words.
FieldDef full_field(char kind) {
  FieldDef field;
  field.row = 3;
  field.column = 2;
  field.height = 10;
  field.item_length = 4;
  field.named("CUSTOMER-NAME").kind(kind);
  // Neighbouring bytes get different letters, so an attribute stored one place off shows up in the
  // comparison.
  for (std::size_t i = 30; i < 74; ++i) field.attributes[i] = static_cast<std::uint8_t>('A' + i % 26);
  field.attributes[31] = 'p';
  for (std::size_t i = 33; i <= 36; ++i) field.attributes[i] = 0;  // the run-time control handle
  field.attributes[51] = 0x01;                                      // not the no-tab-stop bit
  field.attributes[52] = 0x03;                                      // not the windowed-static bit
  // The loop above has put a letter here, so the kind is written once more after it.
  field.attributes[69] = static_cast<std::uint8_t>(kind);
  field.attributes[73] = 0x0F;                                      // not the old-style bar bit
  // The nine texts have 57 characters together. The odd sum is wanted: it shows the rounding to an
  // even length when they are read back.
  field.texts = {"X(6)", "Caption", "initial", "CLASS", "1 99", "YN", "The message", "user data", "help-key"};
  // Each pair is a byte offset in the base area and the 16-bit value to store there.
  field.base_words = {{32, 5}, {34, 315}, {36, 6}, {42, 3}};
  return field;
}

class FieldItems : public test::ItemPanel {
 protected:
  std::vector<std::uint8_t> options_block(std::uint8_t wrap) {
    test::PanelSpec spec;
    spec.name = "ITEMS";
    std::vector<std::uint8_t> block = test::put_panel_block(spec);
    block[2 + 30 + 48 + 25] = wrap;
    return block;
  }
  void set_wrap(std::uint8_t wrap) {
    // The wrap letter is a setting of the panel and not of a field, so the panel is put again
    // under the same name with that one byte changed.
    std::vector<std::uint8_t> block = options_block(wrap);
    ASSERT_EQ(dispatch(5, block), 0);
  }
};

class FieldRoundTrip : public FieldItems, public ::testing::WithParamInterface<char> {};

TEST_P(FieldRoundTrip, GetFieldAnswersWhatPutFieldStoredInBothModes) {
  const FieldDef field = full_field(GetParam());
  ASSERT_EQ(put(field), 0);
  // The same block is built a second time only to serve as the expected value; what the runtime
  // answers is compared with its areas.
  const std::vector<std::uint8_t> put_block = test::field_put_block(field);
  const test::BlockAreas sent = test::areas_of(put_block);

  std::vector<std::uint8_t> whole = get(1);
  const test::BlockAreas got = test::areas_of(whole);
  EXPECT_EQ(got.character, sent.character);
  // The base as put, but the number and the positions the runtime keeps.
  std::vector<std::uint8_t> expected_base = sent.binary;
  // The field was put with number 0 and is the only one on the panel, so the runtime gave it
  // number 1 and the first place in both orders, at offsets 16 and 18.
  put_i16le(expected_base.data(), 1);
  put_i16le(expected_base.data() + 16, 1);
  put_i16le(expected_base.data() + 18, 1);
  // The answer's base area can be longer than the one sent, so only the 44 bytes that list word 14
  // reports are compared.
  EXPECT_EQ(std::vector<std::uint8_t>(got.binary.begin(), got.binary.begin() + 44), expected_base);
  EXPECT_EQ(test::texts_of(whole), std::vector<std::string>(field.texts.begin(), field.texts.end()));
  // The stored texts are padded to an even length: 57 bytes are reported as 58.
  EXPECT_EQ(test::list_word(whole, 3), sent.variable.size() + (sent.variable.size() & 1));  // kept even
  EXPECT_EQ(test::list_word(whole, 13), 0xFFFF);
  EXPECT_EQ(test::list_word(whole, 14), 44);

  // Parts mode: each text to the place the caller's lengths give, the lengths left alone.
  std::vector<std::uint16_t> lengths;
  for (const std::string& text : field.texts) lengths.push_back(static_cast<std::uint16_t>(text.size()));
  std::vector<std::uint8_t> parts = test::field_get_block(1, lengths, 256);
  ASSERT_EQ(dispatch(test::kGetField, parts), 0);
  EXPECT_EQ(test::texts_of(parts), std::vector<std::string>(field.texts.begin(), field.texts.end()));
  // The attributes have to come back the same in both modes; only the way the texts are placed
  // differs.
  EXPECT_EQ(test::areas_of(parts).character, sent.character);
  EXPECT_TRUE(image_sound());
}

INSTANTIATE_TEST_SUITE_P(EveryControlKind, FieldRoundTrip,
                         ::testing::Values('\0', 'e', 'p', 'c', 'r', 'l', 'o', 'v', 'h', 'i', 'w'));

TEST_F(FieldItems, PartsModeCutsEachTextToTheShorterLength) {
  ASSERT_EQ(put(full_field('e')), 0);
  std::vector<std::uint8_t> parts = test::field_get_block(1, {2, 3, 20, 0, 0, 1, 0, 4, 0}, 64);
  // The text area is the last 64 bytes of the block. Filling it with stars shows which bytes the
  // answer wrote and which it left alone.
  std::memset(parts.data() + parts.size() - 64, '*', 64);
  ASSERT_EQ(dispatch(test::kGetField, parts), 0);
  const std::vector<std::string> texts = test::texts_of(parts);
  // The caller's lengths 2 and 3 cut "X(6)" to "X(" and "Caption" to "Cap".
  EXPECT_EQ(texts[0], "X(");
  EXPECT_EQ(texts[1], "Cap");
  EXPECT_EQ(texts[2], std::string("initial") + std::string(13, '*'));  // bytes beyond the text keep the caller's
  EXPECT_EQ(texts[5], "Y");
  EXPECT_EQ(texts[7], "user");
  // In parts mode the length word stays the caller's 20 and is not lowered to the 7 characters
  // copied, so the caller cannot read the true length from it.
  EXPECT_EQ(test::list_word(parts, 6), 20);
}

TEST_F(FieldItems, AShortListGetsTheTextsItReaches) {
  ASSERT_EQ(put(full_field('e')), 0);
  // A list of 20 bytes reaches texts 0 to 5; texts 6 to 8 are not answered.
  std::vector<std::uint8_t> whole = test::field_get_block(1, {}, 256, 20);
  ASSERT_EQ(dispatch(test::kGetField, whole), 0);
  // The list starts with four words, 8 bytes, and each text length takes 2 more. That leaves (20 -
  // 8) / 2 = 6 lengths, for texts 0 to 5.
  EXPECT_EQ(test::texts_of(whole), (std::vector<std::string>{"X(6)", "Caption", "initial", "CLASS", "1 99", "YN"}));
  // The whole texts came back even so (57 bytes, kept at an even length).
  EXPECT_EQ(test::list_word(whole, 3), 58);
}

TEST_F(FieldItems, FieldsLieInRowThenColumnOrder) {
  // The fields get numbers 1, 2 and 3 as they are put. Numbers 1 and 3 share row 5, so column 2
  // against column 10 decides between them.
  for (const auto& [row, column] : std::vector<std::pair<std::int16_t, std::int16_t>>{{5, 10}, {2, 3}, {5, 2}}) {
    FieldDef field;
    field.row = row;
    field.column = column;
    ASSERT_EQ(put(field), 0);
  }
  // The order of the records, the display order and the tab order are kept separately, so each is
  // checked; without a requested position they agree.
  EXPECT_EQ(record_order(), (std::vector<std::int16_t>{2, 3, 1}));
  EXPECT_EQ(field_order(), (std::vector<std::int16_t>{2, 3, 1}));
  EXPECT_EQ(tab_order(), (std::vector<std::int16_t>{2, 3, 1}));
  EXPECT_TRUE(image_sound());
}

// Enough fields for the block to grow many times, by more than 32 KB at a time, with records
// and list entries opened in the middle as well as at the ends.
TEST_F(FieldItems, APanelBuiltPastManyGrowthsKeepsItsOrders) {
  constexpr std::int16_t kAppended = 600;
  constexpr std::int16_t kInserted = 100;
  std::map<std::int16_t, std::int16_t> by_row;  // row -> field number
  std::set<std::int16_t> display_only;
  std::int16_t number = 0;
  for (std::int16_t i = 0; i < kAppended + kInserted; ++i) {
    FieldDef field;
    // The first 600 fields take the even rows 0 to 1198 and are appended. The other 100 take the
    // odd rows 1, 13, 25 up to 1189, so each falls between two rows in use and no row is taken
    // twice.
    field.row = i < kAppended ? static_cast<std::int16_t>(2 * i) : static_cast<std::int16_t>(12 * (i - kAppended) + 1);
    // Every third inserted field is display-only and must stay out of the tab order while it still
    // takes its place in the other two.
    if (i >= kAppended && i % 3 == 0) {
      field.protection('y');
      // The number is counted up only after the put, so the field about to be stored is number +
      // 1.
      display_only.insert(static_cast<std::int16_t>(number + 1));
    }
    ASSERT_EQ(put(field), 0);
    // The map sorts by row, which makes it the expected display order without any code of the
    // runtime being used.
    by_row[field.row] = ++number;
  }
  std::vector<std::int16_t> in_rows;
  std::vector<std::int16_t> tab_stops;
  for (const auto& [row, n] : by_row) {
    in_rows.push_back(n);
    if (display_only.count(n) == 0) tab_stops.push_back(n);
  }
  EXPECT_EQ(record_order(), in_rows);
  EXPECT_EQ(field_order(), in_rows);
  EXPECT_EQ(tab_order(), tab_stops);
  EXPECT_TRUE(image_sound());
  // Samples are the first field, the first one inserted between others and the last one put, each
  // found again after the whole block has grown.
  for (const std::int16_t n : {std::int16_t{1}, std::int16_t{kAppended + 1}, number}) {
    EXPECT_NE(field_state_byte(n), nullptr);
    // The map runs from row to number, so the expected row has to be searched for by its number.
    const auto row = std::find_if(by_row.begin(), by_row.end(), [n](const auto& entry) { return entry.second == n; });
    EXPECT_EQ(test::base_word(get(n), 10), row->first);
  }
}

TEST_F(FieldItems, NumberZeroTakesTheLowestFreeNumber) {
  for (std::int16_t row = 1; row <= 3; ++row) {
    FieldDef field;
    field.row = row;
    ASSERT_EQ(put(field), 0);
  }
  // Number 2 becomes free between two numbers in use. The next field put without a number has to
  // take it and not go on to 4.
  std::vector<std::uint8_t> remove = test::field_get_block(2);
  ASSERT_EQ(dispatch(test::kDeleteField, remove), 0);
  FieldDef field;
  field.row = 9;
  ASSERT_EQ(put(field), 0);
  // The reused number says nothing about the place: field 2 now lies on row 9 and comes last.
  EXPECT_EQ(record_order(), (std::vector<std::int16_t>{1, 3, 2}));
  EXPECT_EQ(test::base_word(get(2), 10), 9);
}

TEST_F(FieldItems, DeletingTheHighestNumberDropsTheFreeEntriesBehindIt) {
  for (std::int16_t row = 1; row <= 3; ++row) {
    FieldDef field;
    field.row = row;
    ASSERT_EQ(put(field), 0);
  }
  for (const std::int16_t number : {std::int16_t{2}, std::int16_t{3}}) {
    std::vector<std::uint8_t> remove = test::field_get_block(number);
    ASSERT_EQ(dispatch(test::kDeleteField, remove), 0);
    // The offset table has 4 bytes for each number. Deleting field 2 leaves a free entry in the
    // middle, because field 3 still needs the third: 12 bytes. Deleting field 3 then drops both
    // free entries at the end and 4 bytes remain.
    EXPECT_EQ(runtime_context().panel.offset_table_size, number == 2 ? 12u : 4u);
  }
  EXPECT_EQ(field_order(), (std::vector<std::int16_t>{1}));
  EXPECT_EQ(tab_order(), (std::vector<std::int16_t>{1}));
  std::vector<std::uint8_t> missing = test::field_get_block(2);
  // Number 2 now lies past the end of the shortened table, so the lookup has to check the table's
  // size before it reads an entry.
  EXPECT_EQ(dispatch(test::kGetField, missing), 1);
  EXPECT_EQ(dispatch(test::kDeleteField, missing), 0);  // delete-field answers 0 either way
  EXPECT_TRUE(image_sound());
}

TEST_F(FieldItems, ReplacingAtTheSamePlaceKeepsRecordOrderAndTabPosition) {
  for (std::int16_t row = 1; row <= 3; ++row) {
    FieldDef field;
    field.row = row;
    field.texts[1] = "old";
    ASSERT_EQ(put(field), 0);
  }
  FieldDef replacement;
  replacement.number = 2;
  replacement.row = 2;
  // The longer caption makes the record grow where it stands, so the record of field 3 behind it
  // shifts and its table entry has to follow.
  replacement.texts[1] = "a longer caption than before";
  ASSERT_EQ(put(replacement), 0);
  EXPECT_EQ(record_order(), (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(field_order(), (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(tab_order(), (std::vector<std::int16_t>{1, 2, 3}));
  const std::vector<std::uint8_t> answer = get(2);
  EXPECT_EQ(test::texts_of(answer)[1], "a longer caption than before");
  // The replacement asked for no tab position, so it takes over the second place from the field it
  // replaces.
  EXPECT_EQ(test::base_word(answer, 18), 2);
  EXPECT_TRUE(image_sound());
}

// A field moved from (9,1) to (1,1): with the keep-control bit its record is moved; without it
// the one record of that number is moved too.
class MovedField : public FieldItems, public ::testing::WithParamInterface<bool> {};

TEST_P(MovedField, ItsRecordGoesToItsNewPlace) {
  // The fields become 1 at (1,5), 2 at (5,1) and 3 at (9,1). The new place (1,1) comes before all
  // of them, so the record has to travel over both others.
  for (const auto& [row, column] : std::vector<std::pair<std::int16_t, std::int16_t>>{{1, 5}, {5, 1}, {9, 1}}) {
    FieldDef field;
    field.row = row;
    field.column = column;
    ASSERT_EQ(put(field), 0);
  }
  FieldDef moved;
  moved.number = 3;
  moved.row = 1;
  moved.column = 1;
  // This bit in attribute byte 38 asks for the control to be kept. The expected result is the same
  // with it and without it.
  if (GetParam()) moved.attributes[38] = 0x04;
  ASSERT_EQ(put(moved), 0);
  EXPECT_EQ(record_order(), (std::vector<std::int16_t>{3, 1, 2}));
  EXPECT_EQ(test::base_word(get(3), 10), 1);
  // Field 1 must still be reached through the offset table after the moved record has pushed it
  // back.
  EXPECT_EQ(test::base_word(get(1), 12), 5);
  EXPECT_TRUE(image_sound());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutKeepControl, MovedField, ::testing::Bool());

// A plain block with the number of a 26-byte occurrence record, put elsewhere: the record moves
// and grows every part into a plain field, and the records and free entries behind it keep
// what they held.
TEST_F(FieldItems, AnOccurrencePutAsAPlainFieldElsewhereBecomesOne) {
  // Numbers 3 and 4 stay unused. Number 3 is taken by the occurrence below, while 4 remains a free
  // entry in the middle of the table.
  for (const auto& [number, row] : std::vector<std::pair<std::int16_t, std::int16_t>>{{1, 1}, {2, 5}, {5, 9}}) {
    FieldDef field;
    field.number = number;
    field.row = row;
    // Each caption names its own field, so a record that was overwritten or mixed up with another
    // is noticed at the end.
    field.texts[1] = "caption of field " + std::to_string(number);
    ASSERT_EQ(put(field), 0);
  }
  FieldDef occurrence;
  occurrence.number = 3;
  occurrence.row = 8;
  occurrence.column = 10;
  // The short base of 20 bytes with words 6 and 8 filled makes this the record of an occurrence,
  // which holds much less than that of a plain field.
  occurrence.base_length = 20;
  occurrence.base_words = {{6, 2}, {8, 2}};
  ASSERT_EQ(put(occurrence), 0);
  ASSERT_EQ(record_order(), (std::vector<std::int16_t>{1, 2, 3, 5}));
  // Checks the starting point: the field just put is current and its record really is the small
  // one of 26 bytes. Otherwise the growth tested below would not happen.
  ASSERT_EQ(get_u16le(runtime_context().panel.block + runtime_context().field.record), 26);

  FieldDef plain;
  plain.number = 3;
  plain.row = 3;
  plain.named("NOW-PLAIN");
  plain.texts = {"X(8)", "a plain caption now", "", "", "", "", "", "", ""};
  ASSERT_EQ(put(plain), 0);
  EXPECT_TRUE(image_sound());
  EXPECT_EQ(record_order(), (std::vector<std::int16_t>{1, 3, 2, 5}));
  // Field 5 is still the highest number, so the table keeps 5 entries of 4 bytes.
  EXPECT_EQ(runtime_context().panel.offset_table_size, 20u);
  // Offset 12 is the entry of number 4. Entries of records that moved are adjusted, but a free
  // entry holds 0 and has to stay 0, or number 4 would seem to exist.
  EXPECT_EQ(get_u32le(runtime_context().panel.block + runtime_context().panel.offset_table + 12), 0u);
  const std::vector<std::uint8_t> answer = get(3);
  // Words 6 and 8 are zero again, so nothing of the occurrence is left in the record.
  EXPECT_EQ(test::base_word(answer, 6), 0);
  EXPECT_EQ(test::base_word(answer, 8), 0);
  EXPECT_EQ(test::base_word(answer, 10), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(test::areas_of(answer).character.data()), 9), "NOW-PLAIN");
  EXPECT_EQ(test::texts_of(answer)[0], "X(8)");
  EXPECT_EQ(test::texts_of(answer)[1], "a plain caption now");
  // The other records were shifted by the move and by the growth; their captions show that they
  // arrived whole and are still found by number.
  for (const std::int16_t number : {std::int16_t{1}, std::int16_t{2}, std::int16_t{5}}) {
    EXPECT_EQ(test::texts_of(get(number))[1], "caption of field " + std::to_string(number));
  }
}

TEST_F(FieldItems, ADisplayOnlyFieldMadeEnterableFollowsThePrecedingTabStop) {
  for (std::int16_t row = 1; row <= 3; ++row) {
    FieldDef field;
    field.row = row;
    if (row == 2) field.protection('y');
    ASSERT_EQ(put(field), 0);
  }
  EXPECT_EQ(tab_order(), (std::vector<std::int16_t>{1, 3}));
  // A field outside the tab order reports position 0; places in the list count from 1.
  EXPECT_EQ(test::base_word(get(2), 18), 0);
  FieldDef enterable;
  enterable.number = 2;
  enterable.row = 2;
  ASSERT_EQ(put(enterable), 0);
  // Field 2 lands behind field 1, the nearest tab stop before it on the panel, and is not added at
  // the end of the list.
  EXPECT_EQ(tab_order(), (std::vector<std::int16_t>{1, 2, 3}));
  // And back: display-only leaves the tab order again.
  enterable.protection('y');
  ASSERT_EQ(put(enterable), 0);
  EXPECT_EQ(tab_order(), (std::vector<std::int16_t>{1, 3}));
}

TEST_F(FieldItems, ARequestedTabPositionBeyondTheListLeavesEmptySlots) {
  FieldDef three;
  three.number = 3;
  three.row = 1;
  three.tab_position = 1;
  ASSERT_EQ(put(three), 0);
  FieldDef five;
  five.number = 5;
  five.row = 2;
  // Only one place is taken when position 3 is asked for. Slot 2 is filled with 0, which stands
  // for no field, so that field 5 gets exactly the place it asked for.
  five.tab_position = 3;
  ASSERT_EQ(put(five), 0);
  EXPECT_EQ(tab_order(), (std::vector<std::int16_t>{3, 0, 5}));
}

// One move through the tab list {3, 0, 5}: where it starts, its direction, the panel's wrap
// letter, the field it should reach and the result reported afterwards.
struct TabMove {
  std::int16_t from;
  bool backwards;
  std::uint8_t wrap;
  std::int16_t to;
  // The result is 1 only in the two cases that pass an end of the list under 'r'. Under a blank
  // the move wraps as well but reports 0, and under 'n' it stays where it is.
  int result;
};

class TabWalk : public FieldItems, public ::testing::WithParamInterface<TabMove> {};

TEST_P(TabWalk, MovesOverEmptySlotsAndWrapsAsThePanelSays) {
  const TabMove move = GetParam();
  set_wrap(move.wrap);
  FieldDef three;
  three.number = 3;
  three.row = 1;
  three.tab_position = 1;
  ASSERT_EQ(put(three), 0);
  FieldDef five;
  five.number = 5;
  five.row = 2;
  five.tab_position = 3;
  ASSERT_EQ(put(five), 0);
  // Every case depends on the empty middle slot, so the list is checked before the move is made.
  ASSERT_EQ(tab_order(), (std::vector<std::int16_t>{3, 0, 5}));
  // Field 3 is made current whatever the starting field of the move, so that the last check can
  // tell whether the walk changed the current field.
  ASSERT_EQ(select_field(3), 0);
  const std::uint32_t current = runtime_context().field.record;
  EXPECT_EQ(move.backwards ? previous_tab_field(move.from) : next_tab_field(move.from), move.to);
  EXPECT_EQ(tab_move_result(), move.result);
  EXPECT_EQ(runtime_context().field.record, current);  // the field current before stays current
}

INSTANTIATE_TEST_SUITE_P(
    Moves, TabWalk,
    ::testing::Values(TabMove{3, false, ' ', 5, 0}, TabMove{5, false, 'r', 3, 1}, TabMove{5, false, 'n', 5, 0},
                      TabMove{5, false, ' ', 3, 0}, TabMove{5, true, ' ', 3, 0}, TabMove{3, true, 'r', 5, 1},
                      TabMove{3, true, 'n', 3, 0}, TabMove{4, false, ' ', 3, 0}));

TEST_F(FieldItems, ATabListOfDisplayOnlyFieldsLeavesTheCursorWhereItIs) {
  for (std::int16_t row = 1; row <= 3; ++row) {
    FieldDef field;
    field.row = row;
    // A requested position puts even a display-only field into the list. Without one it would stay
    // out, and the list would be empty.
    field.tab_position = row;
    field.protection('y');
    ASSERT_EQ(put(field), 0);
  }
  ASSERT_EQ(tab_order(), (std::vector<std::int16_t>{1, 2, 3}));
  // No slot can take the cursor, so the walk has to end after one round and answer the field it
  // started from; a loop that waited for a tab stop would never return.
  EXPECT_EQ(next_tab_field(2), 2);
  EXPECT_EQ(previous_tab_field(2), 2);
  EXPECT_EQ(tab_move_result(), 0);
}

TEST_F(FieldItems, MembersOfAGroupStayTogetherInTheTabOrder) {
  // Fields 1 and 2 form group 7; field 3 follows field 1 in display order but is no member.
  FieldDef one;
  one.row = 1;
  one.group = 7;
  ASSERT_EQ(put(one), 0);
  FieldDef two;
  two.row = 5;
  two.group = 7;
  two.tab_position = 2;
  ASSERT_EQ(put(two), 0);
  FieldDef three;
  three.row = 2;
  ASSERT_EQ(put(three), 0);
  // In display order field 3 on row 2 comes between the two members on rows 1 and 5.
  EXPECT_EQ(field_order(), (std::vector<std::int16_t>{1, 3, 2}));
  // Field 3 would normally follow field 1, the tab stop before it. As field 1 belongs to group 7,
  // it is placed behind the group's last member and the group is not split.
  EXPECT_EQ(tab_order(), (std::vector<std::int16_t>{1, 2, 3}));
}

TEST_F(FieldItems, GetFieldByNameFindsAFieldOfAnotherPanelOfTheWindow) {
  FieldDef named;
  named.named("ORDER-NUMBER");
  ASSERT_EQ(put(named), 0);
  test::PanelSpec other;
  other.name = "OTHER";
  std::vector<std::uint8_t> put_other = test::put_panel_block(other);
  // Putting a second panel makes that one current, so the name searched for below is not on the
  // current panel.
  ASSERT_EQ(dispatch(5, put_other), 0);
  // Number 0 leaves the choice of the field to the name.
  std::vector<std::uint8_t> by_name = test::field_get_block(0);
  std::vector<std::uint8_t> name(30, ' ');
  std::memcpy(name.data(), "ORDER-NUMBER", 12);
  // The name is the first 30 bytes of the attribute area, which follows the 2-byte head, the list
  // of 30 bytes and the base of 52.
  std::memcpy(by_name.data() + 2 + 30 + 52, name.data(), 30);
  ASSERT_EQ(dispatch(test::kGetField, by_name), 0);
  EXPECT_EQ(test::base_word(by_name, 0), 1);
  // The search also makes the panel that holds the field the current one, so a caller must not
  // assume that the panel is the same as before.
  EXPECT_EQ(std::memcmp(panel_block::Name::at(runtime_context().panel.block), "ITEMS   ", 8), 0);

  // Number 0 with a blank name asks for nothing and is refused; it must not match a field that has
  // no name.
  std::vector<std::uint8_t> blank = test::field_get_block(0);
  EXPECT_EQ(dispatch(test::kGetField, blank), 1);
  std::memcpy(blank.data() + 2 + 30 + 52, "NO-SUCH-FIELD                 ", 30);
  EXPECT_EQ(dispatch(test::kGetField, blank), 1);
}

// The 32-bit extension: a record loaded from a library (header 26, base 44) is widened once.
class WideValues : public test::FreshRuntime {
 protected:
  void SetUp() override {
    FreshRuntime::SetUp();
    test::PanelSpec spec;
    spec.name = "WIDE";
    test::FieldSpec field;
    field.number = 1;
    field.row = 1;
    field.program_length = 4;
    test::FieldSpec second;
    second.number = 2;
    second.row = 2;
    spec.fields = {field, second};
    // The panel is loaded from a library held in memory and not built with put-field, because the
    // records have to start in the narrow form.
    std::vector<std::uint8_t> list = test::memory_list({{"WIDE", test::panel_image(spec)}});
    ASSERT_EQ(dispatch(128, list), 0);
    std::vector<std::uint8_t> load = test::name_block("WIDE");
    ASSERT_EQ(dispatch(2, load), 0);
    // The helpers below read the record of the current field, so one has to be selected before any
    // test uses them.
    ASSERT_EQ(select_field(1), 0);
  }
  // The helpers look up the block and the record afresh at each call. Widening a record can move
  // both, and a pointer kept from before would be out of date.
  std::uint16_t header_length() { return get_u16le(runtime_context().panel.block + runtime_context().field.record + 2); }
  std::uint16_t base_length() { return get_u16le(runtime_context().panel.block + runtime_context().field.record + 4); }
  std::int16_t word(std::size_t offset) { return get_i16le(runtime_context().panel.block + runtime_context().field.own_base + offset); }
};

TEST_F(WideValues, ADataOffsetOf32768WidensTheRecordOnce) {
  // 32767 is the largest value the signed 16-bit word holds, so the record keeps its form and the
  // call reports 0 bytes of growth.
  EXPECT_EQ(set_field_data_offset(32767), 0u);
  EXPECT_EQ(word(14), 32767);
  EXPECT_EQ(header_length(), 26);
  // The answer is the number of bytes the record grew by: the header goes from 26 to 30 and the
  // base from 44 to 48, which makes 8.
  EXPECT_EQ(set_field_data_offset(32768), 8u);
  EXPECT_EQ(header_length(), 30);
  EXPECT_EQ(base_length(), 48);
  // The marker -1 in the old word says that the real offset is in the 32-bit field, so code that
  // reads the word alone must not take it for an offset.
  EXPECT_EQ(word(14), -1);
  EXPECT_EQ(field_data_offset(), 32768u);
  // The record is wide already and even a larger value needs no more room.
  EXPECT_EQ(set_field_data_offset(100000), 0u);
  EXPECT_EQ(field_data_offset(), 100000u);
  // The field behind it is still found through the table.
  ASSERT_EQ(select_field(2), 0);
  EXPECT_EQ(word(10), 2);
  const CurrentPanel& panel = runtime_context().panel;
  EXPECT_EQ(check_panel_image(panel.block + panel_block::kImageOffset, panel_block::ImageLength::get(panel.block)), nullptr);
}

TEST_F(WideValues, ACallbackNumberOf32768WidensTheBaseTo52) {
  EXPECT_EQ(set_field_callback_index(32767), 0u);
  EXPECT_EQ(field_callback_index(), 32767u);
  // The 32-bit callback number lies behind the 32-bit offset, so the base needs 52 bytes at once:
  // 4 more for the header and 8 for the base give 12.
  EXPECT_EQ(set_field_callback_index(32768), 12u);
  EXPECT_EQ(base_length(), 52);
  EXPECT_EQ(word(20), -1);
  EXPECT_EQ(field_callback_index(), 32768u);
  EXPECT_EQ(set_field_callback_index(50000), 0u);
  EXPECT_EQ(field_callback_index(), 50000u);
}

// An occurrence answers its master's callback number, so a number set on it is the master's.
class OccurrenceNumbers : public WideValues {
 protected:
  void SetUp() override {
    // Calls the set-up of FreshRuntime and passes over that of WideValues, which would load its
    // own panel. No field is selected here, so a test has to select one before it uses the
    // helpers.
    FreshRuntime::SetUp();
    test::PanelSpec spec;
    spec.name = "OCCUR";
    test::FieldSpec master;
    master.number = 1;
    master.row = 1;
    master.repeat_group = 1;
    // An ordinary field stands between the master and its occurrence, to show that a number set
    // through the occurrence reaches no other record.
    test::FieldSpec plain;
    plain.number = 2;
    plain.row = 1;
    plain.column = 20;
    test::FieldSpec occurrence;
    occurrence.number = 3;
    occurrence.row = 2;
    occurrence.occurrence = 2;
    occurrence.master = 1;
    spec.fields = {master, plain, occurrence};
    spec.repeat_groups.push_back(test::RepeatGroupSpec{1, 1, 0, 200, 40, 2, 2, 1, 1, 0, {1}, false});
    std::vector<std::uint8_t> list = test::memory_list({{"OCCUR", test::panel_image(spec)}});
    ASSERT_EQ(dispatch(128, list), 0);
    std::vector<std::uint8_t> load = test::name_block("OCCUR");
    ASSERT_EQ(dispatch(2, load), 0);
  }
  std::uint16_t record_length() { return get_u16le(runtime_context().panel.block + runtime_context().field.record); }
};

TEST_F(OccurrenceNumbers, ANumberSetOnAnOccurrenceIsItsMasters) {
  // 9 fits the 16-bit word, 40000 is the first to need the wide form and 70000 finds it in place.
  // Only the middle one makes a record grow.
  for (const std::uint32_t number : {9u, 40000u, 70000u}) {
    SCOPED_TRACE(number);
    ASSERT_EQ(select_field(3), 0);
    const std::uint32_t growth = set_field_callback_index(number);
    EXPECT_EQ(growth, number == 40000u ? 12u : 0u);  // header 26 to 30, base 44 to 52, once
    // The master's record lies in front and has just grown by up to 12 bytes. The offsets kept for
    // the current field have to move along, or this word would be read from the wrong place.
    EXPECT_EQ(word(0), 3);  // the occurrence is still current
    // The occurrence's own record stays at 26 bytes; all the growth went into the master.
    EXPECT_EQ(record_length(), 26);
    EXPECT_EQ(field_callback_index(), number);
    ASSERT_EQ(select_field(1), 0);
    EXPECT_EQ(field_callback_index(), number);
    ASSERT_EQ(select_field(2), 0);
    EXPECT_EQ(field_callback_index(), 0u);
  }
  ASSERT_EQ(select_field(1), 0);
  EXPECT_EQ(base_length(), 52);
  EXPECT_EQ(word(20), -1);
  const CurrentPanel& panel = runtime_context().panel;
  EXPECT_EQ(check_panel_image(panel.block + panel_block::kImageOffset, panel_block::ImageLength::get(panel.block)), nullptr);
}

TEST_F(FieldItems, WideOffsetsAndNumbersComeBackAndADeleteKeepsTheCountsMarker) {
  FieldDef wide;
  wide.row = 1;
  wide.base_length = 52;
  wide.program_length = 10;
  // Both 16-bit words carry the marker -1, and the real values follow as 32-bit numbers at offsets
  // 44 and 48.
  wide.base_words = {{14, -1}, {20, -1}};
  wide.base_u32 = {{44, 40000}, {48, 70000}};
  ASSERT_EQ(put(wide), 0);
  FieldDef plain;
  plain.row = 2;
  // A small callback number in the narrow form, so that the panel holds records of both kinds and
  // its count still comes from the wide one.
  plain.base_words = {{20, 3}};
  ASSERT_EQ(put(plain), 0);
  const std::vector<std::uint8_t> answer = get(1);
  EXPECT_EQ(test::base_word(answer, 14), -1);
  EXPECT_EQ(get_u32le(answer.data() + 2 + 30 + 44), 40000u);
  EXPECT_EQ(test::base_word(answer, 20), -1);
  EXPECT_EQ(get_u32le(answer.data() + 2 + 30 + 48), 70000u);
  // The program length reaches to the end of the furthest field: offset 40000 plus 10 bytes.
  EXPECT_EQ(get_program_length(), 40010u);
  // The count follows the highest callback number on the panel, not the number of fields, which is
  // 2.
  EXPECT_EQ(get_program_count(), 70000u);
  const std::uint8_t* fixed = runtime_context().panel.block + runtime_context().panel.fixed;
  // A count of 70000 does not fit the 16-bit word, which holds the marker in its place;
  // get_program_count() has to be asked for the value.
  EXPECT_EQ(panel_fixed::ProgramCount::get(fixed), -1);
  EXPECT_EQ(panel_fixed::FieldCount::get(fixed), 2);

  std::vector<std::uint8_t> remove = test::field_get_block(2);
  ASSERT_EQ(dispatch(test::kDeleteField, remove), 0);
  // The address is taken again after the delete, because the block may have moved or its parts may
  // have shifted.
  fixed = runtime_context().panel.block + runtime_context().panel.fixed;
  EXPECT_EQ(panel_fixed::ProgramCount::get(fixed), -1);  // the marker stays
  // The delete takes one off the 32-bit count. Counting down the 16-bit word instead would turn
  // the marker -1 into -2.
  EXPECT_EQ(get_program_count(), 69999u);
  EXPECT_EQ(panel_fixed::FieldCount::get(fixed), 1);
  EXPECT_TRUE(image_sound());
}

// Blocks whose lengths do not fit a field record are refused and change nothing.
struct HostileField {
  const char* what;
  std::uint16_t header, base, attributes;
  std::vector<std::uint16_t> text_lengths;
  // The length of the whole text area, given apart from the single text lengths so that a case can
  // make the two disagree.
  std::uint16_t texts;
  std::int16_t answer;
};

class HostileFieldBlock : public FieldItems, public ::testing::WithParamInterface<HostileField> {};

TEST_P(HostileFieldBlock, IsAnsweredWithoutWritingOutsideAnyRecord) {
  FieldDef existing;
  existing.row = 1;
  ASSERT_EQ(put(existing), 0);
  const HostileField hostile = GetParam();
  // The block holds exactly the bytes its lengths claim.
  std::vector<std::uint16_t> words = {hostile.base, hostile.attributes, hostile.texts};
  words.insert(words.end(), hostile.text_lengths.begin(), hostile.text_lengths.end());
  std::vector<std::uint8_t> block(2 + hostile.header + hostile.base + hostile.attributes + hostile.texts, 'x');
  put_u16le(block.data() + 2, hostile.header);
  // Words are written only as far as the claimed list reaches. A list of 6 bytes has room for the
  // base and attribute lengths behind its own length, and the text area's length is left out.
  for (std::size_t i = 0; i < words.size() && 4 + 2 * i + 2 <= 2u + hostile.header; ++i) {
    put_u16le(block.data() + 4 + 2 * i, words[i]);
  }
  // The block is filled with 'x', so list words that were not set would read as huge lengths. They
  // are cleared so that each case fails or passes for its own reason only.
  for (std::size_t i = 3 + hostile.text_lengths.size(); 4 + 2 * i + 2 <= 2u + hostile.header; ++i) {
    put_u16le(block.data() + 4 + 2 * i, 0);
  }
  // Number 0 asks for a new field, so an accepted block adds a record and does not replace the
  // existing one.
  if (hostile.base >= 2) put_u16le(block.data() + 2 + hostile.header, 0);
  if (hostile.base >= 10) std::memset(block.data() + 2 + hostile.header + 6, 0, 4);  // a plain field
  EXPECT_EQ(dispatch(test::kPutField, block), hostile.answer) << hostile.what;
  EXPECT_TRUE(image_sound()) << hostile.what;
  // An accepted block gives a second record; a refused one must leave the first alone.
  EXPECT_EQ(record_order().size(), hostile.answer == 0 ? 2u : 1u) << hostile.what;
  // The field that was there reads as before.
  EXPECT_EQ(test::base_word(get(1), 10), 1);
}

// The first cases go one step past the largest sections: 32 for a list of 30, 54 for a base of 52
// and 76 for attributes of 74. Two texts of 10 do not fit an area of 12. The last two stand on
// either side of the limit, where 65376 bytes of text are accepted and 65378 are not.
INSTANTIATE_TEST_SUITE_P(
    Lengths, HostileFieldBlock,
    ::testing::Values(HostileField{"list too short", 6, 0, 0, {}, 0, 1},
                      HostileField{"list too long", 32, 44, 74, {}, 0, 1},
                      HostileField{"base too long", 30, 54, 74, {}, 0, 1},
                      HostileField{"attributes too long", 30, 44, 76, {}, 0, 1},
                      HostileField{"texts beyond the variable area", 30, 44, 74, {10, 10}, 12, 1},
                      HostileField{"every length zero", 8, 0, 0, {}, 0, 0},
                      HostileField{"short sections", 24, 4, 3, {1, 0, 2}, 3, 0},
                      HostileField{"texts that just fit a record", 30, 44, 74, {0, 0, 65376}, 65376, 0},
                      HostileField{"texts past a record's 16-bit length", 30, 44, 74, {0, 0, 65378}, 65378, 1}));

// get-field-contents by control kind: a check box or radio button that is not marked gives
// the part of its value list behind the field's length (its off value) as far as the list
// holds it, blank-filled to the field's length; a field longer than the caller's room gives
// an empty result. The room is blank-filled behind the contents either way.
struct ContentsCase {
  const char* what;
  char kind;
  std::int16_t maximum_length;
  std::string values;
  // The room the caller gives for the contents, within a text area of 16 bytes.
  std::uint16_t room;
  std::string expected;
  // The length reported back, which counts the field's length and not the blanks added to fill the
  // room.
  std::uint16_t length;
};

class FieldContents : public FieldItems, public ::testing::WithParamInterface<ContentsCase> {};

TEST_P(FieldContents, AreCopiedAsFarAsTheyReachAndBlankFilled) {
  const ContentsCase c = GetParam();
  FieldDef field;
  field.kind(c.kind).protection('p');
  field.maximum_length = c.maximum_length;
  field.texts[field_text::kValues] = c.values;
  ASSERT_EQ(put(field), 0);
  std::vector<std::uint8_t> block = test::field_get_block(1, {0, 0, c.room}, 16);
  // The stars behind the room show that the blank fill stops at the caller's length and does not
  // run on to the end of the area.
  std::memset(block.data() + block.size() - 16, '*', 16);
  ASSERT_EQ(dispatch(test::kGetFieldContents, block), 0) << c.what;
  // Unlike get-field in parts mode, this function replaces the caller's length by that of the
  // contents.
  EXPECT_EQ(test::list_word(block, 6), c.length) << c.what;
  const std::string text(reinterpret_cast<const char*>(block.data() + block.size() - 16), 16);
  EXPECT_EQ(text, c.expected + std::string(16 - c.room, '*')) << c.what;
  EXPECT_EQ(test::areas_of(block).character[31], 'p') << c.what;
  EXPECT_TRUE(image_sound());
}

INSTANTIATE_TEST_SUITE_P(
    ByKind, FieldContents,
    ::testing::Values(ContentsCase{"check box off value", 'c', 1, "YN", 4, "N   ", 1},
                      ContentsCase{"radio button with a short off value", 'r', 3, "YESN", 5, "N    ", 3},
                      ContentsCase{"check box without an off value", 'c', 1, "Y", 4, "    ", 0},
                      ContentsCase{"check box without a value list", 'c', 1, "", 4, "    ", 0},
                      ContentsCase{"field longer than the room", 'c', 6, "YESNO ", 4, "    ", 0},
                      ContentsCase{"entry field longer than the room", '\0', 20, "", 10, "          ", 0}));

TEST_F(FieldItems, ANumberBeyondTheTablesReachIsRefused) {
  FieldDef far;
  // With 4 bytes for each number, a table reaching 16384 would take 65536 bytes, one more than a
  // 16-bit length can express.
  far.number = 16384;
  EXPECT_EQ(put(far), 1);
  far.number = -5;
  EXPECT_EQ(put(far), 1);
  EXPECT_TRUE(record_order().empty());
}

TEST_F(FieldItems, AMaximumLengthOfMinusOneIsTakenFromTheMask) {
  FieldDef masked;
  masked.maximum_length = -1;
  masked.texts[0] = "9(3).99";
  ASSERT_EQ(put(masked), 0);
  // The mask shows 999.99: three digits from 9(3), the point and two more digits make 6
  // characters.
  EXPECT_EQ(test::base_word(get(1), 26), 6);
  FieldDef list;
  list.row = 2;
  list.kind('l');
  ASSERT_EQ(put(list), 0);
  EXPECT_EQ(test::base_word(get(2), 30), 1);  // an item length of 0 becomes 1
}

TEST_F(FieldItems, ANewFieldIsPlacedByTheWholeWalkAfterAReplaceLeftTheAreaOutOfOrder) {
  for (std::int16_t row = 1; row <= 3; ++row) {
    FieldDef field;
    field.row = row;
    ASSERT_EQ(put(field), 0);
  }
  // Without the keep-control bit a replace keeps the record's place: row 9 stands second.
  FieldDef moved;
  moved.number = 2;
  moved.row = 9;
  ASSERT_EQ(put(moved), 0);
  ASSERT_EQ(record_order(), (std::vector<std::int16_t>{1, 2, 3}));
  FieldDef fresh;
  fresh.row = 5;
  ASSERT_EQ(put(fresh), 0);
  // The walk stops at the first record after row 5: field 2 at row 9.
  EXPECT_EQ(record_order(), (std::vector<std::int16_t>{1, 4, 2, 3}));
  EXPECT_TRUE(image_sound());
}

TEST_F(FieldItems, ARecordNumberedBeyondTheTableIsReplacedAndFoundAgain) {
  // A stored image may hold a record whose number its offset table does not reach yet.
  FieldDef first;
  first.row = 1;
  ASSERT_EQ(put(first), 0);
  FieldDef second;
  second.row = 2;
  ASSERT_EQ(put(second), 0);
  const CurrentPanel& panel = runtime_context().panel;
  // The place is kept relative to the start of the fields, since the block may be at another
  // address after the next put.
  const std::uint32_t second_at = field_record_of(2) - panel.fields;
  // The number is the first word of the base, behind the record's length word and its header of 30
  // bytes.
  put_i16le(panel.block + field_record_of(2) + 2 + 30, 3);  // the second record now carries 3
  // Offset 4 is the entry of number 2. With it cleared, the table reaches only two numbers and
  // neither entry leads to the record that now carries number 3.
  put_u32le(panel.block + panel.offset_table + 4, 0);
  drop_panel_caches();  // as loading such an image would
  ASSERT_TRUE(image_sound());
  FieldDef again;
  again.number = 3;
  again.row = 2;
  again.width = 70;
  ASSERT_EQ(put(again), 0);
  // The put has to find the old record by going through the records themselves. Trusting the table
  // would add a second record with number 3.
  EXPECT_EQ(record_order(), (std::vector<std::int16_t>{1, 3}));
  // The record was replaced where it stood, and the table, now extended to number 3, leads to it.
  EXPECT_EQ(field_record_of(3) - runtime_context().panel.fields, second_at);
  EXPECT_EQ(test::base_word(get(3), 22), 70);
  EXPECT_TRUE(image_sound());
}

}  // namespace
}  // namespace wdx
