// Static items and field groups through the function codes, and the get-next walkers over
// fields, static items and groups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

using test::dispatch;
using test::FieldDef;
using test::GroupDef;
using test::StaticDef;

// Shared by the static item tests here and, through Groups, by the group tests. Its helpers build
// a parameter block, send it through dispatch and hand back the answer code, so a test can expect
// a refusal as easily as a success.
class StaticItems : public test::ItemPanel {
 protected:
  // Returns the answer code instead of asserting on it, because the callers decide whether 0 is
  // the right answer.
  std::int16_t put_static(const StaticDef& item) {
    std::vector<std::uint8_t> block = test::static_put_block(item);
    return dispatch(test::kPutStatic, block);
  }
  // The statics in area order as (id, row, column).
  std::vector<std::array<std::int16_t, 3>> statics() {
    // One block serves the whole walk: each call answers into it and finds its place through it. A
    // fresh block with -1 in front would begin again at the first item.
    std::vector<std::array<std::int16_t, 3>> items;
    std::vector<std::uint8_t> block = test::static_get_block(0, 0, 0);
    // 0xFFFF is -1 as a signed word and asks for the first item. Without it the walk would begin
    // from the id 0 the block was built with.
    put_u16le(block.data(), 0xFFFF);
    while (dispatch(test::kGetNextStatic, block) == 0) {
      items.push_back({test::base_word(block, 0), test::base_word(block, 2), test::base_word(block, 4)});
    }
    return items;
  }
};

// The items are put as third, first, second, so neither insertion order nor its reverse gives the
// expected list. All three have id 0, which leaves row and column as the only things that tell
// them apart.
TEST_F(StaticItems, PutStaticInsertsInRowAndColumnOrderAndReplacesByPlace) {
  ASSERT_EQ(put_static(StaticDef{0, 5, 10, 40, 0, 0, 1, 0, 0, 0, "third"}), 0);
  ASSERT_EQ(put_static(StaticDef{0, 2, 3, 40, 0, 0, 1, 0, 0, 0, "first"}), 0);
  ASSERT_EQ(put_static(StaticDef{0, 5, 2, 40, 0, 0, 1, 0, 0, 0, "second"}), 0);
  using Item = std::array<std::int16_t, 3>;
  EXPECT_EQ(statics(), (std::vector<Item>{{0, 2, 3}, {0, 5, 2}, {0, 5, 10}}));
  // The row and column of an item that is there: that item is replaced.
  ASSERT_EQ(put_static(StaticDef{0, 5, 2, 40, 0, 0, 1, 0, 0, 0, "second, now longer"}), 0);
  // Still three items: the second put at row 5, column 2 took the place of the old item. Its text
  // grew from 6 to 18 characters in the middle of the area, with the item at column 10 behind it.
  EXPECT_EQ(statics().size(), 3u);
  std::vector<std::uint8_t> block = test::static_get_block(0, 5, 2);
  ASSERT_EQ(dispatch(test::kGetStatic, block), 0);
  // The answered text length bounds the string, since the variable area is not trimmed to the text
  // in every answer.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(test::areas_of(block).variable.data()), test::list_word(block, 4)),
            "second, now longer");
  EXPECT_TRUE(image_sound());
}

// Every type of static item comes back as it was put.
class StaticRoundTrip : public StaticItems, public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(StaticRoundTrip, GetStaticAnswersWhatPutStaticStored) {
  // Nearly every value is distinct and nonzero, so two swapped fields would show up in the
  // comparison. Type 'l' gets a text of one byte, the others one of six characters.
  const StaticDef item{7, 3, 4, 123, 20, 2, 9, GetParam(), 'c', 0x05, GetParam() == 'l' ? "\xC4" : "A text"};
  ASSERT_EQ(put_static(item), 0);
  // The areas of the put block are the expectation: a get block has the same binary and character
  // parts, so they can be compared byte for byte.
  const test::BlockAreas sent = test::areas_of(test::static_put_block(item));
  // The first pass gives text length 0, which asks for the whole text; the second gives the exact
  // length. Both must answer the same text, but only the first is checked for an adjusted room.
  for (const bool whole : {true, false}) {
    std::vector<std::uint8_t> block =
        test::static_get_block(7, 0, 0, 16, whole ? std::uint16_t{0} : static_cast<std::uint16_t>(item.text.size()));
    ASSERT_EQ(dispatch(test::kGetStatic, block), 0);
    const test::BlockAreas got = test::areas_of(block);
    EXPECT_EQ(got.binary, sent.binary);
    EXPECT_EQ(got.character, sent.character);
    EXPECT_EQ(test::list_word(block, 4), item.text.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.variable.data()), item.text.size()), item.text);
    if (whole) {
      EXPECT_EQ(test::list_word(block, 3), sent.variable.size());  // the room lowered to the text area
    }
  }
}

// The mixed int and char values are converted to the std::uint8_t parameter, giving one run of the
// test for each type.
INSTANTIATE_TEST_SUITE_P(EveryType, StaticRoundTrip, ::testing::Values(0, 'a', 'm', 'l'));

TEST_F(StaticItems, TheFlagBitOfAnIdIsKeptAndIgnored) {
  StaticDef item{0, 1, 1, 40, 0, 0, 1, 0, 0, 0, "flagged"};
  // 0x8003 is id 3 with the top bit set. It does not fit a positive std::int16_t, hence the cast;
  // read as signed it is -32765, so code that compares ids has to drop the bit first.
  item.id = static_cast<std::int16_t>(0x8003);
  ASSERT_EQ(put_static(item), 0);
  // The search uses plain 3 and must find the item stored as 0x8003.
  std::vector<std::uint8_t> block = test::static_get_block(3, 0, 0);
  ASSERT_EQ(dispatch(test::kGetStatic, block), 0);
  EXPECT_EQ(test::base_word(block, 0), 3);
  // Stored as given.
  const CurrentPanel& panel = runtime_context().panel;
  // panel.statics is an offset into the panel block. With a single item in the panel, its id word
  // lies 12 bytes past that offset, and reading it there bypasses the get call, which drops the
  // flag bit.
  EXPECT_EQ(get_u16le(panel.block + panel.statics + 12), 0x8003);
  EXPECT_EQ(statics(), (std::vector<std::array<std::int16_t, 3>>{{3, 1, 1}}));
}

TEST_F(StaticItems, AGivenTextLengthCutsTheTextAndIsKept) {
  ASSERT_EQ(put_static(StaticDef{1, 1, 1, 40, 0, 0, 1, 0, 0, 0, "a long text"}), 0);
  // Room for 16 bytes but a text length of 6, against a stored text of 11 characters.
  std::vector<std::uint8_t> block = test::static_get_block(1, 0, 0, 16, 6);
  // The text room is the last 16 bytes of the block. Filling it with stars makes any byte written
  // past the requested length visible.
  std::memset(block.data() + block.size() - 16, '*', 16);
  ASSERT_EQ(dispatch(test::kGetStatic, block), 0);
  // The caller's 6 stays in the list; it is not raised to the full length of 11.
  EXPECT_EQ(test::list_word(block, 4), 6);
  // Reading 8 bytes takes in two beyond the cut: "a long" is copied, and the two stars show that
  // neither padding nor a terminator follows it.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(test::areas_of(block).variable.data()), 8), "a long**");
}

// The same block is used for two deletes and a get. The first delete finds id 1, after which both
// calls answer 1 for the missing item, and the other item must come through untouched.
TEST_F(StaticItems, DeleteStaticRemovesTheItemAndAnswersOneForAMissingOne) {
  ASSERT_EQ(put_static(StaticDef{1, 1, 1, 40, 0, 0, 1, 0, 0, 0, "one"}), 0);
  ASSERT_EQ(put_static(StaticDef{2, 2, 1, 40, 0, 0, 1, 0, 0, 0, "two"}), 0);
  std::vector<std::uint8_t> block = test::static_get_block(1, 0, 0);
  EXPECT_EQ(dispatch(test::kDeleteStatic, block), 0);
  EXPECT_EQ(dispatch(test::kDeleteStatic, block), 1);
  EXPECT_EQ(dispatch(test::kGetStatic, block), 1);
  EXPECT_EQ(statics(), (std::vector<std::array<std::int16_t, 3>>{{2, 2, 1}}));
  EXPECT_TRUE(image_sound());
}

// The five lengths are written into the block's length list as they stand. The first four also set
// how large the block really is; text_length sizes nothing, so it can claim more text than the
// text area holds.
struct HostileStatic {
  const char* what;
  std::uint16_t list, fixed, type, text_area, text_length;
  std::int16_t answer;
};

// Derives from StaticItems so that each case starts with a valid item whose survival can be
// checked.
class HostileStaticBlock : public StaticItems, public ::testing::WithParamInterface<HostileStatic> {};

TEST_P(HostileStaticBlock, IsAnsweredWithoutWritingOutsideAnyRecord) {
  ASSERT_EQ(put_static(StaticDef{1, 1, 1, 40, 0, 0, 1, 0, 0, 0, "kept"}), 0);
  const HostileStatic hostile = GetParam();
  // The block is exactly as long as its parts: "short parts" gives 2 + 10 + 6 + 1 + 2 = 21 bytes.
  // Zero filling gives every word not written below a known value.
  std::vector<std::uint8_t> block(2 + hostile.list + hostile.fixed + hostile.type + hostile.text_area, 0);
  const std::uint16_t words[] = {hostile.list, hostile.fixed, hostile.type, hostile.text_area, hostile.text_length};
  // Writes only the length words that fit the list: three for a list of 6, four for 8, five for 10
  // or 12. Going on regardless would overwrite the part behind the list.
  for (std::size_t i = 0; i < 5 && 2 + 2 * i + 2 <= 2u + hostile.list; ++i) put_u16le(block.data() + 2 + 2 * i, words[i]);
  // The row is the second word of the fixed part, after the id and before the column, so it is
  // written only when the part has room for all three.
  if (hostile.fixed >= 6) put_i16le(block.data() + 2 + hostile.list + 2, 9);  // row 9: a new item
  EXPECT_EQ(dispatch(test::kPutStatic, block), hostile.answer) << hostile.what;
  EXPECT_TRUE(image_sound()) << hostile.what;
  // Read back after refused and accepted blocks alike: neither may disturb the item that was there
  // before.
  std::vector<std::uint8_t> kept = test::static_get_block(1, 0, 0);
  ASSERT_EQ(dispatch(test::kGetStatic, kept), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(test::areas_of(kept).variable.data()), 4), "kept");
}

// The refused cases go over a limit or use a list of an unsupported length: a fixed part of 14
// where 12 is accepted, a type part of 6 where 4 is, 9 bytes of text in an area of 4. Parts
// shorter than full size, even empty ones, are accepted.
INSTANTIATE_TEST_SUITE_P(Lengths, HostileStaticBlock,
                         ::testing::Values(HostileStatic{"list too short", 6, 12, 4, 0, 0, 1},
                                           HostileStatic{"list too long", 12, 12, 4, 0, 0, 1},
                                           HostileStatic{"fixed part too long", 10, 14, 4, 0, 0, 1},
                                           HostileStatic{"type part too long", 10, 12, 6, 0, 0, 1},
                                           HostileStatic{"text beyond its area", 10, 12, 4, 4, 9, 1},
                                           HostileStatic{"every length zero", 8, 0, 0, 0, 0, 0},
                                           HostileStatic{"short parts", 10, 6, 1, 2, 2, 0}));

// The column is the same for every group made here, so the row alone decides their order.
GroupDef group_def(std::int16_t id, std::int16_t row, std::vector<std::int16_t> members) {
  GroupDef group;
  group.id = id;
  group.row = row;
  group.column = 1;
  group.width = 300;
  group.height = 50;
  group.members = std::move(members);
  return group;
}

// Adds fields and groups to the static item fixture; a group's effects are read from the group
// walk, the tab order and the group id kept in each field.
class Groups : public StaticItems {
 protected:
  // One field per row from 1 to n. The tests count on an empty panel, where the field in row k
  // also gets number k.
  void fields(int n) {
    for (std::int16_t row = 1; row <= n; ++row) {
      FieldDef field;
      field.row = row;
      ASSERT_EQ(put(field), 0);
    }
  }
  std::int16_t put_group(const GroupDef& group) {
    std::vector<std::uint8_t> block = test::group_put_block(group);
    return dispatch(test::kPutGroup, block);
  }
  // Ids in the order of the group area, which is by place and not by id.
  std::vector<std::int16_t> group_ids() {
    std::vector<std::int16_t> ids;
    std::vector<std::uint8_t> block = test::group_get_block(0);
    put_u16le(block.data(), 0xFFFF);
    while (dispatch(test::kGetNextGroup, block) == 0) ids.push_back(test::base_word(block, 0));
    return ids;
  }
  // The word at byte 38 of a field's fixed part holds the id of its group, or 0 when it belongs to
  // none.
  std::int16_t group_of(std::int16_t field) { return test::base_word(get(field), 38); }
};

// Each explicit id doubles as its row. The group put with id 0 goes to row 9 and gets 3, the first
// gap in 1, 2, 4, so it is walked between 4 and 700. With 1 to 4 taken, the next free id is 5.
TEST_F(Groups, IdZeroTakesTheLowestFreeIdAndIdsBeyond500TakeNone) {
  for (const std::int16_t id : {std::int16_t{1}, std::int16_t{2}, std::int16_t{4}, std::int16_t{700}}) {
    ASSERT_EQ(put_group(group_def(id, id, {})), 0);
  }
  ASSERT_EQ(put_group(group_def(0, 9, {})), 0);
  EXPECT_EQ(group_ids(), (std::vector<std::int16_t>{1, 2, 4, 3, 700}));  // in row order
  EXPECT_EQ(lowest_free_group_id(), 5);
}

// The higher id has the lower row, so a list sorted by id would fail here.
TEST_F(Groups, AnExplicitIdThatNoGroupHasMakesAGroupInRowAndColumnOrder) {
  ASSERT_EQ(put_group(group_def(5, 8, {})), 0);
  ASSERT_EQ(put_group(group_def(9, 2, {})), 0);
  EXPECT_EQ(group_ids(), (std::vector<std::int16_t>{9, 5}));
}

TEST_F(Groups, ANewGroupLinksItsMembersAndPutsThemTogetherInTheTabOrder) {
  fields(8);
  // Members in member-list order at tab positions 3, 7 and 5.
  ASSERT_EQ(put_group(group_def(1, 3, {3, 7, 5})), 0);
  // The members gather at the place of field 3 in list order; 4 and 6, which stood between them,
  // move behind the group and keep their own order.
  EXPECT_EQ(tab_order(), (std::vector<std::int16_t>{1, 2, 3, 7, 5, 4, 6, 8}));
  for (const std::int16_t member : {std::int16_t{3}, std::int16_t{7}, std::int16_t{5}}) EXPECT_EQ(group_of(member), 1);
  // Field 4 was moved in the tab order but is no member, so it must not be linked.
  EXPECT_EQ(group_of(4), 0);
  // A change of name only leaves the members' tab order alone.
  GroupDef renamed = group_def(1, 3, {3, 7, 5});
  renamed.name = "RENAMED";
  // Taken after the first put, so the comparison is with the regrouped order and not with 1 to 8.
  std::vector<std::int16_t> before = tab_order();
  ASSERT_EQ(put_group(renamed), 0);
  EXPECT_EQ(tab_order(), before);
  EXPECT_TRUE(image_sound());
}

// Protected field 2 is not in the tab order, which starts as 1, 3, 4. The members gather at the
// first one listed, field 4, and not at the earliest in the tab order: 1 moves behind 4, giving 3,
// 4, 1.
TEST_F(Groups, DisplayOnlyMembersKeepTheirPlace) {
  for (std::int16_t row = 1; row <= 4; ++row) {
    FieldDef field;
    field.row = row;
    if (row == 2) field.protection('y');
    ASSERT_EQ(put(field), 0);
  }
  ASSERT_EQ(put_group(group_def(1, 1, {4, 2, 1})), 0);
  EXPECT_EQ(tab_order(), (std::vector<std::int16_t>{3, 4, 1}));
  // Being outside the tab order does not keep a field out of the group: the link is still set.
  EXPECT_EQ(group_of(2), 1);
}

TEST_F(Groups, GetGroupAnswersInOnePieceOrInParts) {
  fields(2);
  // Id 0 lets the call choose; in a panel without groups that is 1, the id used in the gets below.
  GroupDef group = group_def(0, 1, {1, 2});
  group.title = "Address";
  group.select = 'a';
  group.border_type = 'l';
  ASSERT_EQ(put_group(group), 0);
  const test::BlockAreas sent = test::areas_of(test::group_put_block(group));

  // A list of 8: the member list and title in one piece.
  std::vector<std::uint8_t> short_list = test::group_get_block(1, 8, 32);
  ASSERT_EQ(dispatch(test::kGetGroup, short_list), 0);
  const test::BlockAreas got = test::areas_of(short_list);
  // The first two bytes are the id, 0 in the block sent and 1 in the answer, so the comparison
  // starts behind them.
  EXPECT_EQ(std::vector<std::uint8_t>(got.binary.begin() + 2, got.binary.end()),
            std::vector<std::uint8_t>(sent.binary.begin() + 2, sent.binary.end()));
  EXPECT_EQ(got.character, sent.character);
  // Two members of 2 bytes and 7 characters of title make 11, rounded up to 12.
  EXPECT_EQ(test::list_word(short_list, 3), 12);  // 4 bytes of members, 7 of title, kept even
  // The title starts right behind the member list, at byte 4.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.variable.data()) + 4, 7), "Address");
  // A list of 12 also answers the member list length and the title length.
  std::vector<std::uint8_t> whole = test::group_get_block(1, 12, 32);
  ASSERT_EQ(dispatch(test::kGetGroup, whole), 0);
  EXPECT_EQ(test::list_word(whole, 4), 4);
  EXPECT_EQ(test::list_word(whole, 5), 7);
  // Parts: each piece to the place the caller's lengths give.
  std::vector<std::uint8_t> parts = test::group_get_block(1, 12, 16, 6, 3);
  ASSERT_EQ(dispatch(test::kGetGroup, parts), 0);
  const test::BlockAreas part_areas = test::areas_of(parts);
  EXPECT_EQ(get_i16le(part_areas.variable.data()), 1);
  EXPECT_EQ(get_i16le(part_areas.variable.data() + 2), 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(part_areas.variable.data()) + 6, 3), "Add");
  // The caller's length stays, although the members need only 4 bytes.
  EXPECT_EQ(test::list_word(parts, 4), 6);
  std::vector<std::uint8_t> missing = test::group_get_block(9);
  EXPECT_EQ(dispatch(test::kGetGroup, missing), 1);
}

// Deleting a group must unlink its fields, or they would go on naming group 4 after it is gone.
TEST_F(Groups, DeleteGroupClearsTheMembersGroupIds) {
  fields(3);
  ASSERT_EQ(put_group(group_def(4, 1, {1, 3})), 0);
  std::vector<std::uint8_t> block = test::group_get_block(4);
  ASSERT_EQ(dispatch(test::kDeleteGroup, block), 0);
  EXPECT_EQ(group_of(1), 0);
  EXPECT_EQ(group_of(3), 0);
  EXPECT_TRUE(group_ids().empty());
  EXPECT_EQ(dispatch(test::kDeleteGroup, block), 0);  // delete-group answers 0 either way
  EXPECT_TRUE(image_sound());
}

// The first four lengths size the block; member_list and title divide up the variable part and can
// claim more than it has.
struct HostileGroup {
  const char* what;
  std::uint16_t list, fixed, attributes, variable, member_list, title;
  std::int16_t answer;
};

class HostileGroupBlock : public Groups, public ::testing::WithParamInterface<HostileGroup> {};

TEST_P(HostileGroupBlock, IsAnsweredWithoutWritingOutsideAnyRecord) {
  ASSERT_EQ(put_group(group_def(1, 1, {})), 0);
  const HostileGroup hostile = GetParam();
  std::vector<std::uint8_t> block(2 + hostile.list + hostile.fixed + hostile.attributes + hostile.variable, 0);
  const std::uint16_t words[] = {hostile.list,     hostile.fixed,       hostile.attributes,
                                 hostile.variable, hostile.member_list, hostile.title};
  // As in the static test, the words stop at the end of the list: a list of 6 takes three, one of
  // 8 takes four.
  for (std::size_t i = 0; i < 6 && 2 + 2 * i + 2 <= 2u + hostile.list; ++i) put_u16le(block.data() + 2 + 2 * i, words[i]);
  EXPECT_EQ(dispatch(test::kPutGroup, block), hostile.answer) << hostile.what;
  EXPECT_TRUE(image_sound()) << hostile.what;
  // The id in the block is zero, so an accepted put makes a second group beside group 1, while a
  // refused one must leave the count at one.
  EXPECT_EQ(group_ids().size(), hostile.answer == 0 ? 2u : 1u) << hostile.what;
}

// "members and title beyond" claims 4 + 4 = 8 bytes in a variable part of 6 and is refused. "odd
// variable part" claims 2 + 3 = 5 of 5, an exact fit, and is accepted despite its odd lengths.
INSTANTIATE_TEST_SUITE_P(Lengths, HostileGroupBlock,
                         ::testing::Values(HostileGroup{"list too short", 6, 14, 48, 0, 0, 0, 1},
                                           HostileGroup{"list too long", 14, 14, 48, 0, 0, 0, 1},
                                           HostileGroup{"fixed part too long", 12, 16, 48, 0, 0, 0, 1},
                                           HostileGroup{"attributes too long", 12, 14, 50, 0, 0, 0, 1},
                                           HostileGroup{"members and title beyond", 12, 14, 48, 6, 4, 4, 1},
                                           HostileGroup{"every length zero", 8, 0, 0, 0, 0, 0, 0},
                                           HostileGroup{"odd variable part", 12, 4, 3, 5, 2, 3, 0}));

// The walkers: bounded, restarted by -1, correct after the panel changed.
TEST_F(Groups, GetNextFieldWalksTheRecordsAndRestartsOnMinusOne) {
  fields(3);
  std::vector<std::uint8_t> block = test::field_get_block(0);
  put_u16le(block.data(), 0xFFFF);
  std::vector<std::int16_t> walked;
  while (dispatch(test::kGetNextField, block) == 0) walked.push_back(test::base_word(block, 0));
  EXPECT_EQ(walked, (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(dispatch(test::kGetNextField, block), 1);  // the end stays the end

  // A walk that has reached its end can be started again with the same block.
  put_u16le(block.data(), 0xFFFF);
  ASSERT_EQ(dispatch(test::kGetNextField, block), 0);
  EXPECT_EQ(test::base_word(block, 0), 1);
  // A field put in front: the walk goes on behind the old byte offset, at a record.
  FieldDef front;
  // Row 0 sorts before the existing rows, so the new record shifts all the others while the walk
  // is standing on the first one.
  front.row = 0;
  front.texts[1] = "a caption that makes the record longer than the others";
  ASSERT_EQ(put(front), 0);
  ASSERT_EQ(dispatch(test::kGetNextField, block), 0);
  const std::int16_t next = test::base_word(block, 0);
  // Which old field comes next depends on the record lengths, so any of the three will do. Field 4
  // would mean the walk had gone back to the front.
  EXPECT_TRUE(next == 1 || next == 2 || next == 3) << next;
  put_u16le(block.data(), 0xFFFF);
  ASSERT_EQ(dispatch(test::kGetNextField, block), 0);
  // The new field is first in the area but has number 4, the next one free: the walk follows
  // position, not number.
  EXPECT_EQ(test::base_word(block, 0), 4);
}

// Three steps leave the walk at the last record. Deleting fields 2 and 3 then pulls the end of the
// area below that place, and the next call has to answer 1 instead of reading on past the end.
TEST_F(Groups, AWalkThatLostItsPlaceEndsWhenItsAreaShrankBelowIt) {
  fields(3);
  std::vector<std::uint8_t> block = test::field_get_block(0);
  put_u16le(block.data(), 0xFFFF);
  ASSERT_EQ(dispatch(test::kGetNextField, block), 0);
  ASSERT_EQ(dispatch(test::kGetNextField, block), 0);
  ASSERT_EQ(dispatch(test::kGetNextField, block), 0);
  // Each delete uses its own block, because the walk's block must keep its old place.
  for (const std::int16_t number : {std::int16_t{2}, std::int16_t{3}}) {
    std::vector<std::uint8_t> remove = test::field_get_block(number);
    ASSERT_EQ(dispatch(test::kDeleteField, remove), 0);
  }
  EXPECT_EQ(dispatch(test::kGetNextField, block), 1);
}

}  // namespace
}  // namespace wdx
