// Fields, groups and repeat groups anchored to the window's edges, after the window's cells
// changed: through the view the window layer installs, on a panel built in memory.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/model/field_records.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/panel_resize_plan.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

using test::dispatch;

// Takes the block by value so that a block just built can be passed directly. Only the return code
// is kept; what the call writes into the block is lost, so the reading helpers below call dispatch
// on a block of their own.
std::int16_t put_block(std::int16_t code, std::vector<std::uint8_t> block) { return dispatch(code, block); }
using test::FieldDef;
using test::GroupDef;
using test::RepeatDef;

namespace fx = window_fixed;

// Row and column are whole cells, width and height tenths of a cell, so a width of 100 is ten
// columns. The name is left as GroupDef has it; a test with a second group gives that one its own.
GroupDef group_at(std::int16_t id, std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height,
                  std::vector<std::int16_t> members, std::uint8_t anchor) {
  GroupDef group;
  group.id = id;
  group.row = row;
  group.column = column;
  group.width = width;
  group.height = height;
  group.members = std::move(members);
  group.anchor = anchor;
  return group;
}

// An item's position in cells and its size in tenths of a cell, comparable as a whole. A field
// height of 0 stands for a one-row entry.
struct Place {
  std::int16_t row, column, width, height;
  bool operator==(const Place&) const = default;
};

// GoogleTest finds this function through the argument's namespace and prints a failed comparison
// in words instead of raw bytes.
void PrintTo(const Place& p, std::ostream* out) {
  *out << "row " << p.row << " column " << p.column << " width " << p.width << " height " << p.height;
}

// The tests put their items into a panel in memory, change the window's cells with
// resize_window_to and then read the items back through the get calls. They compare what a program
// would be told, not the records themselves.
class AnchoredItems : public test::ItemPanel {
 protected:
  std::int16_t field(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height,
                     std::uint8_t anchor, const std::string& name) {
    FieldDef f;
    f.row = row;
    f.column = column;
    f.width = width;
    f.height = height;
    // The anchor travels in the field's attribute bytes, at index 50.
    f.attributes[50] = anchor;
    f.named(name);
    EXPECT_EQ(put(f), 0);
    // The number of the new field is the count of records after the put. This holds as long as a
    // test only adds fields.
    return static_cast<std::int16_t>(record_order().size());
  }
  Place field_place(std::int16_t number) {
    const std::vector<std::uint8_t> block = get(number);
    // The words at byte offsets 10, 12, 22 and 24 of the block read back are row, column, width
    // and height, in the order of Place.
    return {test::base_word(block, 10), test::base_word(block, 12), test::base_word(block, 22),
            test::base_word(block, 24)};
  }
  // The fixed part is returned as bytes to be read with word: 1 to 4 are row, column, width and
  // height, 5 the number of members.
  std::vector<std::uint8_t> group_fixed(std::int16_t id) {
    std::vector<std::uint8_t> block = test::group_get_block(id);
    EXPECT_EQ(dispatch(test::kGetGroup, block), 0);
    return test::areas_of(block).binary;
  }
  // Same reading for a repeat group, whose words differ behind the place: 4 is the height, 5 the
  // row count, 6 the visible rows and 8 the first visible row.
  std::vector<std::uint8_t> repeat_fixed(std::int16_t id) {
    std::vector<std::uint8_t> block = test::repeat_get_block(id);
    EXPECT_EQ(dispatch(test::kGetRepeatGroup, block), 0);
    return test::areas_of(block).binary;
  }
  static std::int16_t word(const std::vector<std::uint8_t>& part, std::size_t n) { return get_i16le(part.data() + 2 * n); }
  // The window's cells become columns x rows; the items follow from 80 x 25.
  void resize_window_to(std::int16_t columns, std::int16_t rows) {
    select_panel();
    // The new cells must be in the window before the call, which is told only the old size and
    // takes the difference itself. With 85 columns against 80, items anchored for it get 5 columns
    // or 50 tenths.
    fx::VisibleColumns::put(runtime_context().window.fixed, columns);
    fx::VisibleRows::put(runtime_context().window.fixed, rows);
    EXPECT_EQ(adjust_fields_to_window_size(80, 25), 0);
  }
  void select_panel() {
    // The name is padded with blanks to eight characters. A failed ASSERT leaves only this helper,
    // not the test that called it.
    ASSERT_EQ(find_window_by_name(reinterpret_cast<const std::uint8_t*>("ITEMS   ")), 1);
  }
};

struct FieldCase {
  std::uint8_t anchor;
  Place before, after;  // the window grows by 5 columns and 3 rows
};

TEST_F(AnchoredItems, FieldsWidenMoveOrStayByTheirAnchors) {
  // Bits 0x01 and 0x02 alone change the size, 0x05 and 0x0A change the position instead. The
  // height 0 of the fourth case counts as 10 and grows by 3 rows to 40, while 20 becomes 50.
  const FieldCase cases[] = {
      {0x01, {2, 10, 100, 0}, {2, 10, 150, 0}},   // widens by ten tenths a column
      {0x05, {3, 30, 80, 0}, {3, 35, 80, 0}},     // moves right
      {0x04, {4, 10, 100, 0}, {4, 10, 100, 0}},   // 4 alone: stays
      {0x02, {6, 5, 100, 0}, {6, 5, 100, 40}},    // a one-row entry counts as ten tenths first
      {0x02, {9, 5, 100, 20}, {9, 5, 100, 50}},
      {0x0A, {12, 70, 60, 0}, {15, 70, 60, 0}},   // moves down
      {0x0F, {14, 1, 60, 0}, {17, 6, 60, 0}},     // moves both ways
  };
  std::vector<std::int16_t> numbers;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Place& p = cases[i].before;
    // All fields are put before the one resize, and their numbers are kept in the order of the
    // cases for reading them back.
    numbers.push_back(field(p.row, p.column, p.width, p.height, cases[i].anchor, "F" + std::to_string(i)));
  }
  resize_window_to(85, 28);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(field_place(numbers[i]), cases[i].after) << "anchor " << int{cases[i].anchor};
  }
  EXPECT_TRUE(image_sound());
}

TEST_F(AnchoredItems, AMovedFieldKeepsTheFieldOrderByRowAndColumn) {
  const std::int16_t moving = field(2, 1, 50, 0, 0x0A, "MOVES");   // row 2 goes below row 4
  const std::int16_t staying = field(4, 1, 50, 0, 0x00, "STAYS");
  ASSERT_EQ(field_order(), (std::vector<std::int16_t>{moving, staying}));
  // Three more rows take the first field from row 2 to row 5, past the one that stays on row 4.
  // Its record number does not change, only its position in the field order, so moving still names
  // the same field.
  resize_window_to(80, 28);
  EXPECT_EQ(field_place(moving).row, 5);
  EXPECT_EQ(field_order(), (std::vector<std::int16_t>{staying, moving}));
  EXPECT_TRUE(image_sound());
}

TEST_F(AnchoredItems, AWindowNarrowerThanAFieldKeepsItOneColumnWide) {
  const std::int16_t number = field(2, 60, 100, 0, 0x01, "WIDE");
  // Fifty columns fewer would take 500 tenths from a width of 100; the result is held at 10, one
  // column, instead of going negative.
  resize_window_to(30, 25);
  EXPECT_EQ(field_place(number).width, 10);
}

TEST_F(AnchoredItems, GroupsGrowOrMoveByTheirAnchors) {
  const std::int16_t member = field(2, 2, 50, 0, 0x00, "MEMBER");
  const GroupDef grows = group_at(1, 1, 1, 200, 50, {member}, 0x02);
  ASSERT_EQ(put_block(test::kPutGroup, test::group_put_block(grows)), 0);
  GroupDef moves = group_at(2, 10, 20, 100, 30, {}, 0x05);
  moves.name = "MOVES";
  ASSERT_EQ(put_block(test::kPutGroup, test::group_put_block(moves)), 0);
  // Four columns and three rows are added. The first group only grows in height, from 50 to 80,
  // and keeps its width; the second only moves right, from column 20 to 24, and keeps its row.
  resize_window_to(84, 28);
  const std::vector<std::uint8_t> first = group_fixed(1);
  EXPECT_EQ((Place{word(first, 1), word(first, 2), word(first, 3), word(first, 4)}), (Place{1, 1, 200, 80}));
  EXPECT_EQ(word(first, 5), 1);  // still holds its member
  const std::vector<std::uint8_t> second = group_fixed(2);
  EXPECT_EQ((Place{word(second, 1), word(second, 2), word(second, 3), word(second, 4)}), (Place{10, 24, 100, 30}));
  EXPECT_TRUE(image_sound());
}

TEST_F(AnchoredItems, ARepeatGroupGrowsAndKeepsItsRows) {
  const std::int16_t member = field(3, 1, 100, 0, 0x00, "ROW");
  RepeatDef group{0, 3, 1, 300, 40, 4, 0, 1, 0, 0, 0, {member}, {}};
  group.anchor = 0x02;
  ASSERT_EQ(put_block(test::kPutRepeatGroup, test::repeat_put_block(group)), 0);
  resize_window_to(80, 29);
  const std::vector<std::uint8_t> fixed = repeat_fixed(1);
  // Four more rows add 40 tenths to the height of 40. The row count stays 4 although the height
  // doubled.
  EXPECT_EQ(word(fixed, 4), 80);
  EXPECT_EQ(word(fixed, 5), 4);
  EXPECT_TRUE(image_sound());
}

// The occurrence capacity divides by the old height: a group of height 0 keeps its rows.
TEST_F(AnchoredItems, ARepeatGroupWithoutHeightGrowsWithoutScalingItsRows) {
  const std::int16_t member = field(3, 1, 100, 0, 0x00, "ROW");
  RepeatDef group{0, 3, 1, 300, 0, 3, 0, 1, 0, 0, 0, {member}, {}};
  group.anchor = 0x02;
  ASSERT_EQ(put_block(test::kPutRepeatGroup, test::repeat_put_block(group)), 0);
  resize_window_to(80, 27);
  const std::vector<std::uint8_t> fixed = repeat_fixed(1);
  // The two added rows give exactly 20: unlike a one-row field, a repeat group of height 0 does
  // not count as ten tenths first.
  EXPECT_EQ(word(fixed, 4), 20);
  EXPECT_EQ(word(fixed, 5), 3);
  EXPECT_TRUE(image_sound());
}

// The rows a program loaded for a group: set-repeat-data with its own rows, the first visible
// row and the row count.
void load_program_rows(std::int16_t id, std::int16_t first_visible, std::int16_t first_loaded, std::int16_t loaded,
                       std::int16_t rows, const void* buffer) {
  const std::int16_t words[9] = {id, 0, 1, first_visible, 1, first_loaded, loaded, 1, rows};
  // The block is 2 bytes in front, eight area lengths in 16 bytes, nine words in 18 and three
  // pointers in 24, 60 bytes together. The words therefore start at offset 18 and the pointers at
  // 36.
  std::vector<std::uint8_t> block(2 + 16 + sizeof words + 24, 0);
  const std::uint16_t lengths[8] = {16, sizeof words, 0, 24, 0, 0, 0, 0};
  for (std::size_t i = 0; i < 8; ++i) put_u16le(block.data() + 2 + 2 * i, lengths[i]);
  for (std::size_t i = 0; i < 9; ++i) put_u16le(block.data() + 18 + 2 * i, static_cast<std::uint16_t>(words[i]));
  // Only the address goes into the block, three times over, so the caller must keep the buffer
  // alive while the group uses it.
  for (std::size_t i = 0; i < 3; ++i) put_u64le(block.data() + 36 + 8 * i, reinterpret_cast<std::uintptr_t>(buffer));
  ASSERT_EQ(dispatch(57, block), 0);
}

// A group showing rows the program loaded keeps its view inside them when it grows: the first
// shown row moves up so that the view ends with the last loaded row, and the conversation's
// working first row follows when it is in the group; rows too few for the view are asked for.
TEST_F(AnchoredItems, AGrownGroupOfLoadedRowsKeepsItsViewInsideThem) {
  struct Case {
    const char* name;
    std::int16_t first_visible, first_loaded, loaded;
    std::int16_t first_after;
    bool rows_asked;
  };
  // The group grows from 4 to 7 visible rows. With rows 0 to 9 loaded the last start that fills
  // the view is 10 - 7 = 3, so 6 moves to 3 while 2 stays. In the last case 5 loaded rows cannot
  // fill 7, so the start stays and a page change is asked for.
  const Case cases[] = {
      {"the view moves up to the last loaded rows", 6, 0, 10, 3, false},
      {"the view fits the loaded rows as it is", 2, 0, 10, 2, false},
      {"too few rows loaded", 6, 5, 5, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty panel, so the fixture is taken down and set up again inside the
    // loop. GoogleTest's own SetUp before the body and TearDown after it keep the calls in pairs.
    TearDown();
    SetUp();
    const std::int16_t member = field(3, 1, 100, 0, 0x00, "ROW");
    RepeatDef group{1, 3, 1, 300, 40, 4, 0, 1, 0, 0, 0, {member}, {}};
    group.anchor = 0x02;
    ASSERT_EQ(put_block(test::kPutRepeatGroup, test::repeat_put_block(group)), 0);
    std::vector<char> rows(1000, ' ');
    ASSERT_NO_FATAL_FAILURE(load_program_rows(1, c.first_visible, c.first_loaded, c.loaded, 20, rows.data()));
    std::array<std::uint8_t, converse_data::kSize> data{};
    // The conversation's first row starts equal to the group's, so that the checks below can see
    // whether it follows.
    converse_data::FirstVisible::put(data.data(), c.first_visible);
    converse_wait_state().key = 0;
    select_panel();
    // The working row follows only while the current field belongs to the group, so its member is
    // selected, after the panel and before the resize.
    ASSERT_EQ(select_field(member), 0);
    runtime_context().converse.data = data.data();
    runtime_context().converse.data_length = static_cast<std::uint16_t>(data.size());
    fx::VisibleRows::put(runtime_context().window.fixed, 28);
    EXPECT_EQ(adjust_fields_to_window_size(80, 25), 0);
    // The context points at the local array, which ends with this pass of the loop; the pointer
    // must be gone before that.
    runtime_context().converse.data = nullptr;
    runtime_context().converse.data_length = 0;
    const std::vector<std::uint8_t> fixed = repeat_fixed(1);
    EXPECT_EQ(word(fixed, 6), 7);
    // The row count is the 20 given when loading; growing the view does not scale it.
    EXPECT_EQ(word(fixed, 5), 20);
    EXPECT_EQ(word(fixed, 8), c.first_after);
    EXPECT_EQ(converse_data::FirstVisible::get(data.data()), c.first_after);
    EXPECT_EQ(converse_wait_state().key, c.rows_asked ? converse_key::kPageChange : 0);
    converse_wait_state().key = 0;
  }
}

// The first shown row by itself: kept, moved up to end with the last loaded row, or none.
TEST(LoadedRowsView, TheFirstShownRowStaysMovesUpOrAsksForRows) {
  EXPECT_EQ(first_shown_in_loaded_rows(2, 7, 0, 10), 2);
  // The view of 7 must end at the last loaded row: 0 + 10 - 7 = 3, and with rows loaded from 100
  // on, 103. Exactly 7 loaded rows are enough for a start at 0; 5 give no answer.
  EXPECT_EQ(first_shown_in_loaded_rows(6, 7, 0, 10), 3);
  EXPECT_EQ(first_shown_in_loaded_rows(106, 7, 100, 10), 103);
  EXPECT_EQ(first_shown_in_loaded_rows(6, 7, 5, 5), std::nullopt);
  EXPECT_EQ(first_shown_in_loaded_rows(0, 7, 0, 7), 0);
}

TEST_F(AnchoredItems, NoChangeOfCellsLeavesEverythingAlone) {
  // The anchor has all four bits set, so a difference in either direction would show in the
  // position.
  const std::int16_t number = field(2, 10, 100, 0, 0x0F, "ALL");
  resize_window_to(80, 25);
  EXPECT_EQ(field_place(number), (Place{2, 10, 100, 0}));
}

}  // namespace
}  // namespace wdx
