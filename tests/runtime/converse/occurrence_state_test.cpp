// The occurrence items of a loaded panel: their sizes by kind of field, finding them again by
// master field and absolute occurrence, growing them in place, and walks and growths that stop
// where the list's lengths would lie.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/converse/occurrence_state.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_record.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/converse/converse_panel.h"

namespace wdx {
namespace {

namespace oi = occurrence_item;
namespace fb = field_base;

using test::dispatch;
using test::ListedItem;

test::FieldSpec field(std::int16_t number, char kind, std::int16_t length, std::int16_t column) {
  test::FieldSpec f;
  f.number = number;
  f.row = 1;
  f.column = column;
  f.kind = kind;
  f.program_length = length;
  f.name = "F" + std::to_string(number);
  return f;
}

class OccurrenceItems : public test::ConversePanelTest {
 protected:
  void load_fields(const std::vector<test::FieldSpec>& fields) {
    test::PanelSpec spec;
    spec.name = "ITEMS";
    spec.fields = fields;
    load(spec);
  }
};

TEST_F(OccurrenceItems, AValueItemHoldsTheValueSizeOfItsKindPlusNineRoundedToEven) {
  struct Case {
    char kind;
    std::int16_t maximum, program, item;
    std::int16_t size;
  };
  // The size is the value size plus 9, rounded up to even: 20 + 9 = 29 gives 30, and 21 + 9 = 30
  // stays. The list box has 7 + 2 + 9 = 18 and the combo box 7 + 9 = 16. Scroll bars come to 12
  // whether their lengths are 20 or 0.
  const Case cases[] = {
      {'e', 20, 0, 0, 30},  // a 20-character field
      {'e', 5, 21, 0, 30},  // the program length when it is the larger
      {'v', 20, 20, 0, 12}, {'h', 0, 0, 0, 12},  // scroll bars
      {'l', 20, 20, 7, 18},                      // list box: item length + 2
      {'o', 20, 20, 7, 16},                      // combo box: item length
  };
  std::vector<test::FieldSpec> fields;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    fields.push_back(field(static_cast<std::int16_t>(i + 1), cases[i].kind, 1, static_cast<std::int16_t>(2 * i)));
  }
  load_fields(fields);
  std::vector<ListedItem> expected;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const auto number = static_cast<std::int16_t>(i + 1);
    select(number);
    // The fields were loaded with a length of 1, so the expected sizes come out only if the
    // lengths are read from the field's record when the item is made.
    set_base<fb::MaximumLength>(c.maximum);
    set_base<fb::ProgramLength>(c.program);
    set_base<fb::ItemLength>(c.item);
    // A search does not create an item; that is left to make_occurrence_item, which also sets the
    // bit in the field's state byte checked below.
    EXPECT_EQ(find_occurrence_item(oi::kValueKind, 1), nullptr);
    EXPECT_NE(make_occurrence_item(oi::kValueKind, 1), nullptr) << c.kind;
    EXPECT_EQ(state_byte(number) & panel_runtime::kValueItems, panel_runtime::kValueItems);
    expected.push_back({c.size, number, 1, oi::kValueStored});
  }
  EXPECT_EQ(listed_items(), expected);
}

TEST_F(OccurrenceItems, EachOccurrenceHasItsOwnItemAndOccurrenceZeroIsTheFirst) {
  load_fields({field(1, 'e', 6, 0)});
  select(1);
  std::uint8_t* first = make_occurrence_item(oi::kValueKind, 1);
  ASSERT_NE(first, nullptr);
  std::memcpy(first, "FIRST ", 6);
  // Occurrence 0 and occurrence 1 have to lead to the same item, not to two equal ones, so the
  // pointers are compared.
  EXPECT_EQ(find_occurrence_item(oi::kValueKind, 0), find_occurrence_item(oi::kValueKind, 1));
  EXPECT_EQ(find_occurrence_item(oi::kValueKind, 2), nullptr);
  std::uint8_t* second = make_occurrence_item(oi::kValueKind, 2);
  ASSERT_NE(second, nullptr);
  std::memcpy(second, "SECOND", 6);
  EXPECT_EQ(std::memcmp(find_occurrence_item(oi::kValueKind, 1), "FIRST ", 6), 0);
  EXPECT_EQ(std::memcmp(find_occurrence_item(oi::kValueKind, 2), "SECOND", 6), 0);
  // A flag item is a new item of its own, even where a value item stands.
  EXPECT_NE(make_occurrence_item(oi::kFlagKind, 3), nullptr);
  // A value of 6 characters takes 6 + 9 = 15, rounded to 16, while a flag item takes 10. The items
  // stand in the order in which they were made.
  EXPECT_EQ(listed_items(), (std::vector<ListedItem>{{16, 1, 1, 1}, {16, 1, 2, 1}, {10, 1, 3, 0}}));
  EXPECT_EQ(state_byte(1) & (panel_runtime::kValueItems | panel_runtime::kFlagItems),
            panel_runtime::kValueItems | panel_runtime::kFlagItems);
}

TEST_F(OccurrenceItems, ARepeatGroupScrolledByFiveKeepsVisibleRowTwoAsOccurrenceSeven) {
  test::PanelSpec spec;
  spec.name = "ROWS";
  test::FieldSpec member = field(1, 'e', 4, 0);
  member.repeat_group = 1;
  spec.fields = {member};
  test::RepeatGroupSpec group;
  group.id = 1;
  group.rows = 10;
  group.visible_rows = 3;
  group.members = {1};
  spec.repeat_groups = {group};
  load(spec);
  scroll_repeat_group(1, 5);
  select(1);
  // Visible row 2 with five rows scrolled off is occurrence 5 + 2 = 7. The item stores this
  // absolute number, so after scrolling back it is found as 7 and no longer as 2.
  std::uint8_t* value = make_occurrence_item(oi::kValueKind, 2);
  ASSERT_NE(value, nullptr);
  std::memcpy(value, "ROW7", 4);
  EXPECT_EQ(listed_items().at(0).occurrence, 7);
  scroll_repeat_group(1, 0);
  EXPECT_EQ(find_occurrence_item(oi::kValueKind, 2), nullptr);
  ASSERT_NE(find_occurrence_item(oi::kValueKind, 7), nullptr);
  EXPECT_EQ(std::memcmp(find_occurrence_item(oi::kValueKind, 7), "ROW7", 4), 0);

  // With the program's data bound in a save mode, value items keep the occurrence given; flag
  // items still count from the group's first row.
  std::vector<std::uint8_t> record(16, ' ');
  dispatch(13, record.data());
  converse_state().save_mode = 2;
  scroll_repeat_group(1, 5);
  select(1);
  // Both calls ask for row 3 with the group scrolled by 5. The value item is stored as 3, the flag
  // item as 5 + 3 = 8.
  ASSERT_NE(make_occurrence_item(oi::kValueKind, 3), nullptr);
  ASSERT_NE(make_occurrence_item(oi::kFlagKind, 3), nullptr);
  EXPECT_EQ(listed_items().at(1).occurrence, 3);
  EXPECT_EQ(listed_items().at(2).occurrence, 8);
}

// All occurrences of a list box share one flag item. A search with another positive occurrence
// returns that item and rewrites its occurrence, so here even a search changes the list.
TEST_F(OccurrenceItems, AListBoxKeepsOneFlagItemThatFollowsItsOccurrence) {
  load_fields({field(1, 'l', 8, 0)});
  select(1);
  std::uint8_t* flags = make_occurrence_item(oi::kFlagKind, 3);
  ASSERT_NE(flags, nullptr);
  *flags = oi::kMarked;
  EXPECT_EQ(find_occurrence_item(oi::kFlagKind, 5), find_occurrence_item(oi::kFlagKind, 3));
  // The order in which the two searches above are evaluated is not fixed, so this one, coming
  // last, settles the item on occurrence 5 for the check below.
  EXPECT_EQ(find_occurrence_item(oi::kFlagKind, 5)[0], oi::kMarked);
  EXPECT_EQ(listed_items(), (std::vector<ListedItem>{{10, 1, 5, oi::kMarked}}));
  find_occurrence_item(oi::kFlagKind, -1);  // asks without moving it
  EXPECT_EQ(listed_items().at(0).occurrence, 5);
}

TEST_F(OccurrenceItems, AValueItemTooShortForItsFieldGrowsInPlaceAndTheItemsBehindMoveUp) {
  load_fields({field(1, 'e', 4, 0), field(2, 'e', 6, 10)});
  select(1);
  std::memcpy(make_occurrence_item(oi::kValueKind, 1), "AAAA", 4);
  select(2);
  std::memcpy(make_occurrence_item(oi::kValueKind, 1), "BBBBBB", 6);
  select(1);
  // The item was made for 4 characters, 4 + 9 rounded to 14 bytes. With 20 it needs 30, so growing
  // it pushes the item of field 2 back by 16 bytes. Both texts have to survive, which is why they
  // are compared again, and field 2's item is searched for anew because its address has changed.
  set_base<fb::MaximumLength>(20);
  EXPECT_EQ(find_occurrence_item(oi::kValueKind, 1), nullptr);  // too short for 20
  std::uint8_t* grown = make_occurrence_item(oi::kValueKind, 1);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(std::memcmp(grown, "AAAA", 4), 0);
  EXPECT_EQ(listed_items(), (std::vector<ListedItem>{{30, 1, 1, 1}, {16, 2, 1, 1}}));
  select(2);
  EXPECT_EQ(std::memcmp(find_occurrence_item(oi::kValueKind, 1), "BBBBBB", 6), 0);
}

TEST_F(OccurrenceItems, ItemsThatWouldPassSixteenBitsAreNotMade) {
  load_fields({field(1, 'e', 1, 0), field(2, 'e', 1, 10)});
  select(1);
  set_base<fb::MaximumLength>(32767);  // 32767 + 9: beyond a signed item length
  EXPECT_EQ(make_occurrence_item(oi::kValueKind, 1), nullptr);
  EXPECT_TRUE(item_list().empty());
  select(2);
  // Each item takes 30000 + 9, rounded to 30010 bytes. Two make 60020 and still fit into a 16-bit
  // size; a third would make 90030.
  set_base<fb::MaximumLength>(30000);
  ASSERT_NE(make_occurrence_item(oi::kValueKind, 1), nullptr);
  ASSERT_NE(make_occurrence_item(oi::kValueKind, 2), nullptr);
  const std::size_t two = item_list().size();
  // A third item would carry the run-time area past 65535 bytes.
  EXPECT_EQ(make_occurrence_item(oi::kValueKind, 3), nullptr);
  EXPECT_EQ(item_list().size(), two);
  // The area's size is kept in the panel block and again in the run-time area. A refused item must
  // leave the two equal.
  EXPECT_EQ(panel_block::RuntimeSize::get(runtime_context().panel.block),
            panel_runtime::Size::get(runtime_context().panel.block + runtime_context().panel.runtime_area));
}

// A list whose lengths do not hold together ends the walk where they stop holding.
TEST(OccurrenceWalk, AWalkStopsAtALengthOfZeroOddNegativeOrPastTheList) {
  struct Case {
    const char* what;
    std::vector<std::int16_t> lengths;  // of the items, laid out one after another
    std::uint32_t list_length;
    std::size_t walked;
  };
  // Each list starts with a sound item of 10 bytes, so a walk that ends at the second item counts
  // 1. In "past the list" the second item would reach 10 + 30 = 40 in a list of 36 bytes. In the
  // last case it starts at 10 and would end at 20, beyond 16.
  const Case cases[] = {
      {"sound", {10, 12, 10}, 32, 3},
      {"zero", {10, 0, 10}, 30, 1},
      {"odd", {10, 11, 10}, 31, 1},
      {"below a header", {10, 6, 10}, 26, 1},
      {"negative", {10, -2, 10}, 30, 1},
      {"past the list", {10, 30}, 36, 1},
      {"a header cut by the end", {10, 10}, 16, 1},
  };
  for (const Case& c : cases) {
    // The eight spare bytes keep the writing of the lengths inside the vector even where an item
    // runs past the stated list length.
    std::vector<std::uint8_t> list(c.list_length + 8, 0);
    std::uint32_t at = 0;
    for (const std::int16_t length : c.lengths) {
      if (at + 2 > list.size()) break;
      put_i16le(list.data() + at, length);
      // A length of zero or below cannot move the position forward, so the next length is written
      // just behind it.
      at += length > 0 ? static_cast<std::uint32_t>(length) : 2u;
    }
    std::size_t walked = 0;
    // A returned length of 0 is the only end of the walk, also at the end of a sound list. Each
    // step advances by the length just returned.
    for (std::uint32_t offset = 0, length = 0; (length = occurrence_item_length(list.data(), c.list_length, offset)) != 0;
         offset += length) {
      ++walked;
      // Ends the test if the walk finds more items than were laid out, so a faulty length cannot
      // keep the loop running.
      ASSERT_LE(walked, c.lengths.size()) << c.what;
    }
    EXPECT_EQ(walked, c.walked) << c.what;
  }
}

TEST_F(OccurrenceItems, AnItemOfLengthZeroInTheListEndsTheSearchAndNewItemsStillFollowTheList) {
  load_fields({field(1, 'e', 4, 0), field(2, 'e', 4, 10)});
  select(1);
  ASSERT_NE(make_occurrence_item(oi::kValueKind, 1), nullptr);
  select(2);
  ASSERT_NE(make_occurrence_item(oi::kValueKind, 1), nullptr);
  const CurrentPanel& panel = runtime_context().panel;
  // With a first length of 0 the walk ends at once, so even the intact item of field 2 behind it
  // is not found.
  put_i16le(panel.block + panel.runtime_end, 0);  // the first item's length
  EXPECT_EQ(find_occurrence_item(oi::kValueKind, 1), nullptr);
  std::uint8_t* made = make_occurrence_item(oi::kValueKind, 1);
  ASSERT_NE(made, nullptr);
  // Each item has 4 + 9, rounded to 14 bytes. The new one stands behind the two old ones, at 2 *
  // 14, so its place comes from the list's size and not from a walk. The pointer returned is to
  // the value, kValueOffset bytes into the item.
  EXPECT_EQ(item_list().size(), 3u * 14u);
  EXPECT_EQ(made, panel.block + panel.runtime_end + 2 * 14 + oi::kValueOffset);
}

}  // namespace
}  // namespace wdx
