// Scrolling a repeat group without windows: the amounts of each scroll direction, the thumbs
// against the first visible row, the row moves over a small tab order (scrolling at the
// edges), and where typed text of a scrolled row lands in the caller's record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/repeat_conversation.h"
#include "runtime/converse/stored_input.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/common/installed.h"
#include "runtime/model/field_display.h"
#include "runtime/model/field_value_display.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_group_rows.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/repeat_scroll_rules.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/converse/loop_panel.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

namespace rs = repeat_scroll;
namespace rf = repeat_fixed;
namespace fb = field_base;
namespace cd = converse_data;

using test::dispatch;

// ---- The amounts ---------------------------------------------------------------------------

struct ScrollCase {
  const char* name;
  // The six numbers are rows, visible rows, page step, rows across, horizontal page (word 15) and
  // characters of the field. A page step of 0 means a page is the visible rows times across: 4
  // with one across, 8 with two.
  RepeatScrollShape shape;
  RepeatScrollPosition from;
  // The two thumbs read different numbers: the horizontal one works out its place from value,
  // while the vertical one takes thumb_first as the new first row and is only held to the range.
  int direction, value, thumb_first;
  RepeatScrollPosition to;
};

// Ten rows, four visible, one across; horizontal page 3 over a field of 12 characters.
constexpr RepeatScrollShape kTen{10, 4, 0, 1, 3, 12};

TEST(RepeatScrollRules, EachDirectionMovesByItsAmountAndStopsAtTheEnds) {
  // The last first row is (rows - visible) * across, so 6 for kTen and 12 with two across; the
  // last character is 12 - 1 = 11. A horizontal thumb at 50 gives 11 * 50 / 100, cut to 5.
  // Direction 0 moves nothing but still brings the position into range, which is how {30000, 500}
  // becomes {6, 11}.
  const ScrollCase cases[] = {
      {"down one", kTen, {0, 0}, rs::kDown, 0, 0, {1, 0}},
      {"down at the last page", kTen, {6, 0}, rs::kDown, 0, 0, {6, 0}},
      {"up at the top", kTen, {0, 0}, rs::kUp, 0, 0, {0, 0}},
      {"page down by the visible rows", kTen, {0, 0}, rs::kPageDown, 0, 0, {4, 0}},
      {"page down near the end stops", kTen, {4, 0}, rs::kPageDown, 0, 0, {6, 0}},
      {"page up near the top stops", kTen, {2, 0}, rs::kPageUp, 0, 0, {0, 0}},
      {"page step of the group", {10, 4, 2, 1, 3, 12}, {1, 0}, rs::kPageDown, 0, 0, {3, 0}},
      {"page of rows times across", {10, 4, 0, 2, 3, 12}, {0, 0}, rs::kPageDown, 0, 0, {8, 0}},
      {"last page with across", {10, 4, 0, 2, 3, 12}, {10, 0}, rs::kPageDown, 0, 0, {12, 0}},
      {"right one character", kTen, {0, 0}, rs::kRight, 0, 0, {0, 1}},
      {"left at the start", kTen, {0, 0}, rs::kLeft, 0, 0, {0, 0}},
      {"page right by word 15", kTen, {0, 1}, rs::kPageRight, 0, 0, {0, 4}},
      {"page right stops at the last character", kTen, {0, 10}, rs::kPageRight, 0, 0, {0, 11}},
      {"page right of 5 when word 15 is negative", {10, 4, 0, 1, -1, 12}, {0, 0}, rs::kPageRight, 0, 0, {0, 5}},
      {"word 15 of 0 ignores page right", {10, 4, 0, 1, 0, 12}, {0, 0}, rs::kPageRight, 0, 0, {0, 0}},
      {"word 15 of -2 ignores page left", {10, 4, 0, 1, -2, 12}, {0, 3}, rs::kPageLeft, 0, 0, {0, 3}},
      {"vertical thumb", kTen, {0, 0}, rs::kVerticalThumb, 50, 3, {3, 0}},
      {"vertical thumb when all rows show", {4, 4, 0, 1, 3, 12}, {0, 0}, rs::kVerticalThumb, 50, 3, {0, 0}},
      {"horizontal thumb", kTen, {0, 0}, rs::kHorizontalThumb, 50, 0, {0, 5}},
      {"horizontal thumb at 100", kTen, {0, 0}, rs::kHorizontalThumb, 100, 0, {0, 11}},
      {"a position beyond the group is brought back", kTen, {30000, 500}, 0, 0, 0, {6, 11}},
      {"a group with more visible than rows", {3, 5, 0, 1, 3, 1}, {0, 0}, rs::kDown, 0, 0, {0, 0}},
  };
  for (const ScrollCase& c : cases) {
    EXPECT_EQ(scrolled_position(c.shape, c.from, c.direction, c.value, c.thumb_first), c.to) << c.name;
  }
}

TEST(RepeatScrollRules, ThumbsAndRowsMapBothWays) {
  struct Case {
    // The thumb is a percentage of the scroll range (rows - visible) * across, and the result is
    // cut, not rounded: 33 on ten rows with four visible is 33 * 6 / 100 = 1.98, so row 1.
    int position, rows, visible, across, first;
  };
  // A thumb dropped at 100 on a group of 50 rows with 10 visible shows occurrences 41 to 50.
  const Case cases[] = {{0, 50, 10, 1, 0}, {100, 50, 10, 1, 40}, {50, 50, 10, 1, 20}, {100, 10, 4, 2, 12},
                        {33, 10, 4, 1, 1}, {100, 4, 4, 1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(first_visible_of_thumb(c.position, c.rows, c.visible, c.across), c.first) << c.position << "/" << c.rows;
  }
  // The way back divides by the same range: row 40 of a range of 40 is 100, and row 20 is 50.
  EXPECT_EQ(vertical_thumb_of(40, 50, 10, 1), 100);
  EXPECT_EQ(vertical_thumb_of(20, 50, 10, 1), 50);
  EXPECT_EQ(vertical_thumb_of(0, 4, 4, 1), 0);  // no range: no division by zero
  // With no range the divisor is 1, and the result is not held to 100: 3 * 100 / 1 = 300.
  EXPECT_EQ(vertical_thumb_of(3, 4, 4, 1), 300);
  EXPECT_EQ(horizontal_thumb_of(11, 12), 100);
  // The horizontal thumb treats a missing range differently from the vertical one: a single
  // character gives 0 whatever the position is.
  EXPECT_EQ(horizontal_thumb_of(5, 1), 0);
  EXPECT_TRUE(horizontal_scrolling_on(3));
  EXPECT_FALSE(horizontal_scrolling_on(0));
  EXPECT_FALSE(horizontal_scrolling_on(-2));
}

// ---- A group of two members, six rows, four visible -----------------------------------------

constexpr std::int16_t kGroup = 1;

// A field of the group as member and on-screen row. Both stay 0 when the field number could not be
// selected, so such a place equals no expected one.
struct Place {
  std::int16_t member = 0, row = 0;
  bool operator==(const Place&) const = default;
};
// gtest finds this operator through the namespace of Place and uses it to print a failed
// comparison in words.
std::ostream& operator<<(std::ostream& out, const Place& p) { return out << "member " << p.member << " row " << p.row; }
// With four rows visible, the first visible row runs from 0 to 2; the edge cases below depend on
// that limit.
constexpr std::int16_t kRows = 6;
constexpr std::int16_t kRowLength = 10;  // two members of 5

// Members 1 and 2 take tab positions 1 and 2 and an ordinary field 3 follows them, so moves can be
// checked both inside the group and against a field outside it.
class RepeatRows : public test::ItemPanel {
 protected:
  void SetUp() override {
    test::ItemPanel::SetUp();
    put_member(1, 4, 1, ' ');
    put_member(2, 10, 2, ' ');
    test::FieldDef after;
    after.number = 3;
    after.row = 11;
    after.column = 4;
    after.tab_position = 3;
    after.named("AFTER");
    // 100 lies beyond the 60 characters that six rows of ten take, so this field does not share
    // data with the group.
    after.base_words = {{14, 100}};
    ASSERT_EQ(put(after), 0);
    test::RepeatDef group;
    group.id = kGroup;
    group.row = 2;
    group.column = 3;
    group.width = 200;
    group.height = 50;
    group.rows = kRows;
    group.members = {1, 2};
    std::vector<std::uint8_t> block = test::repeat_put_block(group);
    // The members are put before the group because the group names them by number. The group is
    // then selected, since word() and set_word() work on the selected group's record.
    ASSERT_EQ(dispatch(test::kPutRepeatGroup, block), 0);
    ASSERT_EQ(select_repeat_group(kGroup), 0);
    // These two numbers come from the group's measures and its members, not from the test. If they
    // change, the expected rows and record offsets below no longer hold.
    ASSERT_EQ(word<rf::VisibleRows>(), 4);
    ASSERT_EQ(word<rf::RowLength>(), kRowLength);
    // Zeroed so that each test starts with both working positions at 0.
    data_.fill(0);
    runtime_context().converse.data = data_.data();
    runtime_context().converse.data_length = static_cast<std::uint16_t>(data_.size());
  }
  void TearDown() override {
    // The runtime context holds a bare pointer into data_, which goes away with the fixture, so it
    // is cleared before the base tears down.
    runtime_context().converse.data = nullptr;
    runtime_context().converse.data_length = 0;
    test::ItemPanel::TearDown();
  }
  void put_member(std::int16_t number, std::int16_t column, std::int16_t tab, char protection) {
    test::FieldDef f;
    f.number = number;
    f.row = 3;
    f.column = column;
    f.width = 50;
    f.maximum_length = 5;
    f.program_length = 5;
    f.tab_position = tab;
    f.named("MEMBER" + std::to_string(number));
    f.protection(protection);
    // The place of the member's text within a row: 0 for member 1 and 5 for member 2, so the two
    // fill the ten characters without overlapping.
    f.base_words = {{14, static_cast<std::int16_t>(5 * (number - 1))}};
    ASSERT_EQ(put(f), 0);
  }
  template <typename Word>
  std::int16_t word() {
    return wdx::get<Word>(record_place(runtime_context().repeat_group.record).s1);
  }
  template <typename Word>
  void set_word(std::int16_t value) {
    wdx::put<Word>(record_place(runtime_context().repeat_group.record).s1, value);
  }
  // Member m of on-screen row r made current.
  void at(std::int16_t member, std::int16_t row) {
    // The row is the one on screen, 1 to 4, whatever the first visible row is. A failed ASSERT
    // only leaves this helper, so callers that must stop wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(select_repeat_group(kGroup), 0);
    ASSERT_EQ(select_repeat_field_occurrence(member, member, row, 1), 0) << member << "/" << row;
  }
  static Place place_of(std::int16_t number) {
    // Looking up a place has to select the field, so the current field is kept and put back; the
    // tests check afterwards that a move left it alone.
    const CurrentField kept = runtime_context().field;
    Place p;
    if (select_field(number) == 0) {
      const FieldPlace place = current_field_place();
      // An occurrence names its member through Master, while a member's own field is its first
      // row. The row is raised to at least 1 so that both kinds count from 1.
      p.member = place.is_occurrence() ? wdx::get<fb::Master>(place.own.s1) : number;
      p.row = std::max<std::int16_t>(wdx::get<fb::Occurrence>(place.own.s1), 1);
    }
    runtime_context().field = kept;
    return p;
  }
  std::array<std::uint8_t, cd::kSize> data_{};
};

TEST_F(RepeatRows, RowMovesFollowTheTabOrderAndScrollAtTheEdges) {
  struct Case {
    const char* name;
    std::int16_t member, row, first_visible;
    int step, mode;
    Place to;
    std::int16_t first_after;
  };
  // The modes choose the landing field: 0 the first field of the row, 1 the first field met in the
  // direction of the move, 2 the same member. At an edge the on-screen row stays and the first
  // visible row changes: down from row 4 with first 0 gives row 4 with first 1, until first
  // reaches 2.
  const Case cases[] = {
      {"down to the first field of the next row", 2, 1, 0, 1, 0, {1, 2}, 0},
      {"down to the same member", 2, 1, 0, 1, 2, {2, 2}, 0},
      {"up to the first field of the row above", 2, 3, 0, -1, 0, {1, 2}, 0},
      {"up to the first field met", 1, 3, 0, -1, 1, {2, 2}, 0},
      {"down on the last visible row scrolls and stays on that row", 1, 4, 0, 1, 0, {1, 4}, 1},
      {"down with the same member on the last row", 2, 4, 1, 1, 2, {2, 4}, 2},
      {"down on the last row of the last page stays", 1, 4, 2, 1, 0, {1, 4}, 2},
      {"up on the first row scrolls back", 2, 1, 2, -1, 0, {1, 1}, 1},
      {"up on the first row at the top stays", 1, 1, 0, -1, 0, {1, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(at(c.member, c.row));
    // Set after at(), which selects the group whose record this writes to.
    set_word<rf::FirstVisible>(c.first_visible);
    const std::int16_t start = wdx::get<fb::Number>(current_field_place().own.s1);
    const std::int16_t target = move_repeat_row(c.step, c.mode);
    EXPECT_EQ(place_of(target), c.to);
    // Unlike scroll_repeat_group, a row move changes the group's own word at once.
    EXPECT_EQ(word<rf::FirstVisible>(), c.first_after);
    EXPECT_EQ(wdx::get<fb::Number>(current_field_place().own.s1), start) << "the field moved from stays current";
    // The working position is compared only after a scroll, because data_ is not reset between
    // cases: the last case starts at 0 while the case before it left 1 there.
    if (c.first_after != c.first_visible) {
      EXPECT_EQ(cd::FirstVisible::get(data_.data()), c.first_after);
    }
  }
}

TEST_F(RepeatRows, ADisplayOnlyMemberIsPassedOverByEveryMove) {
  ASSERT_EQ(select_field(1), 0);
  // Set on member 1 alone, yet it holds for the later rows too: the move down from row 1 in mode 0
  // lands on {2, 2}, where it would otherwise be {1, 2}.
  wdx::put<field_attributes::Protection>(current_field_place().definition.s2, 'y');
  ASSERT_NO_FATAL_FAILURE(at(2, 1));
  EXPECT_EQ(place_of(move_repeat_row(1, 0)), (Place{2, 2}));
  ASSERT_NO_FATAL_FAILURE(at(2, 4));
  EXPECT_EQ(place_of(move_repeat_row(1, 2)), (Place{2, 4}));
  // The move from row 4 scrolled by one, so the same on-screen row now shows the fifth row of the
  // group.
  EXPECT_EQ(word<rf::FirstVisible>(), 1);
}

TEST_F(RepeatRows, TheTabRunsOfTheGroupEndAtItsFirstAndLastFields) {
  ASSERT_NO_FATAL_FAILURE(at(2, 2));
  EXPECT_EQ(place_of(last_group_field_in_tab_run()), (Place{2, 4}));
  EXPECT_EQ(place_of(first_group_field_in_tab_run()), (Place{1, 1}));
  const int index = tab_order_index(wdx::get<fb::Number>(current_field_place().own.s1)) - 1;
  // The two fields of row 2 are neighbours in the tab order, so the row's run begins one index
  // before member 2 and ends at member 2.
  EXPECT_EQ(first_index_of_occurrence_run(index), index - 1);
  EXPECT_EQ(last_index_of_occurrence_run(index - 1), index);
}

TEST_F(RepeatRows, ScrollingMovesTheWorkingPositionAndLeavesTheGroupsWordForTheStepsEnd) {
  ASSERT_NO_FATAL_FAILURE(at(1, 1));
  struct Step {
    int direction, value;
    std::int16_t first;
  };
  // Each step goes on from the position the one before it left. Page down from 1 would reach 5 and
  // stops at 2; a thumb at 50 gives 2 * 50 / 100 = 1.
  const Step steps[] = {{rs::kDown, 0, 1}, {rs::kPageDown, 0, 2}, {rs::kPageUp, 0, 0},
                        {rs::kVerticalThumb, 100, 2}, {rs::kVerticalThumb, 50, 1}, {rs::kUp, 0, 0}};
  for (const Step& step : steps) {
    ASSERT_EQ(scroll_repeat_group(step.direction, step.value, 0), 0);
    EXPECT_EQ(cd::FirstVisible::get(data_.data()), step.first) << step.direction << " " << step.value;
    // Still 0 after every step, so the next step can only have started from the working position
    // in the converse data.
    EXPECT_EQ(word<rf::FirstVisible>(), 0);
  }
  EXPECT_EQ(repeat_row_from_thumb(100), 2);
  // Thumb positions outside 0 to 100 are held to the range instead of being carried on: -40 gives
  // the first row and 1000 the last first row, 2.
  EXPECT_EQ(repeat_row_from_thumb(-40), 0);
  EXPECT_EQ(repeat_row_from_thumb(1000), 2);
}

// The caller's record: rows of two members of five characters.
class RepeatRecord : public RepeatRows {
 protected:
  void SetUp() override {
    RepeatRows::SetUp();
    // States a record of 60 characters, enough for all six rows. A field that passes the end of
    // the stated record is neither shown from it nor written into it.
    panel_fixed::ProgramLength::put(runtime_context().panel.block + runtime_context().panel.fixed,
                                    static_cast<std::int16_t>(kRows * kRowLength));
    record_.assign(128, '.');
    // Set-data-pointer takes the record as its block: its answer lands in the first word.
    dispatch(13, reinterpret_cast<std::uint8_t*>(record_.data()));
    // Filled only after the pointer is set, because the answer written into the first word would
    // otherwise spoil the text of row 1.
    for (int r = 0; r < kRows; ++r) {
      const std::string row = "R" + std::to_string(r + 1) + "A  R" + std::to_string(r + 1) + "B  ";
      std::memcpy(record_.data() + r * kRowLength, row.data(), kRowLength);
    }
  }
  std::string shown(std::int16_t member, std::int16_t row) {
    // The value comes with a length because the rows lie end to end in the record with no NUL
    // between them. A missing value gives an empty string, which matches no expected text.
    at(member, row);
    std::size_t length = 0;
    char source = 0;
    const char* value = get_field_value(length, source);
    return value != nullptr ? std::string(value, length) : std::string();
  }
  // The runtime keeps the address of these characters, so the vector must not grow or be assigned
  // again once SetUp has bound it.
  std::vector<char> record_;
};

TEST_F(RepeatRecord, AScrolledGroupShowsTheRowsBelowTheFirstVisibleOne) {
  EXPECT_EQ(shown(1, 1), "R1A  ");
  EXPECT_EQ(shown(2, 4), "R4B  ");
  // The record row is the on-screen row plus the first visible one: row 1 now shows row 3, and row
  // 4 shows row 6.
  set_word<rf::FirstVisible>(2);
  EXPECT_EQ(shown(1, 1), "R3A  ");
  EXPECT_EQ(shown(2, 4), "R6B  ");
}

TEST_F(RepeatRecord, TextTypedIntoAScrolledRowLandsInThatRow) {
  set_word<rf::FirstVisible>(1);
  ASSERT_NO_FATAL_FAILURE(at(2, 2));
  ASSERT_EQ(store_field_input("XY   "), 0);
  // On-screen row 2 with first visible 1 is the third row, at 2 * 10 = 20, and member 2 begins
  // five characters further on. The row above is checked because ignoring the scroll would write
  // there.
  EXPECT_EQ(std::string(record_.data() + 2 * kRowLength, kRowLength), "R3A  XY   ");
  EXPECT_EQ(std::string(record_.data() + 1 * kRowLength, kRowLength), "R2A  R2B  ");
}

// Text being typed when the rows scroll is stored into the row it was typed in, even when the
// scroll comes from the group's bar while the bar is the current field.
TEST_F(RepeatRecord, TheTextBeingTypedIsStoredInItsRowBeforeTheRowsMove) {
  ASSERT_NO_FATAL_FAILURE(at(2, 1));
  // Remembered now, because field 3 is made current before the scroll and the edited field must
  // then be found through the edit state alone.
  const std::int16_t edited = wdx::get<fb::Number>(current_field_place().own.s1);
  char buffer[] = "TYPED";
  bool modified = true;
  EntryEditState& pass = converse_layer_state().entry_edit;
  pass.buffer = buffer;
  pass.length = 5;
  pass.modified = &modified;
  pass.field = edited;
  ASSERT_EQ(select_field(3), 0);
  ASSERT_EQ(scroll_repeat_group(rs::kDown, 0, 0), 0);
  // The edit state outlives this test, while buffer and modified are locals, so it is emptied
  // before they go.
  pass = EntryEditState{};
  EXPECT_EQ(std::string(record_.data(), kRowLength), "R1A  TYPED");
  EXPECT_EQ(cd::FirstVisible::get(data_.data()), 1);
  EXPECT_EQ(wdx::get<fb::Number>(current_field_place().own.s1), 3) << "the current field stays";
  // Kept by the caller: nothing is stored.
  cd::FirstVisible::put(data_.data(), 0);
  std::memcpy(buffer, "OTHER", 5);
  pass.buffer = buffer;
  pass.length = 5;
  pass.field = edited;
  ASSERT_EQ(scroll_repeat_group(rs::kDown, 0, 1), 0);
  pass = EntryEditState{};
  EXPECT_EQ(std::string(record_.data(), kRowLength), "R1A  TYPED");
}

// ---- The texts of a group scrolled sideways ---------------------------------------------------

// What the model asks to be shown: the field and the first character of its text.
class ShownStarts final : public FieldValueDisplay {
 public:
  struct Shown {
    std::int16_t field = 0;
    std::size_t first = 0;
    std::string text;  // from the first character on
    bool operator==(const Shown&) const = default;
  };
  explicit ShownStarts(FieldValueDisplay& real) : real_(real) {}
  int show_field_value(const char* text, std::size_t length, std::size_t first, std::uint8_t, std::size_t,
                       char) override {
    // A start beyond the text is cut to its length, which gives an empty text instead of reading
    // past the end; the start that was asked for is recorded uncut.
    const std::size_t from = std::min(first, length);
    // The request carries no field number, so the current field is read: the model has to make a
    // field current before it shows it.
    shown.push_back({wdx::get<fb::Number>(current_field_place().own.s1), first, std::string(text + from, length - from)});
    return 0;
  }
  const char* edited_text(std::size_t& length) override { return real_.edited_text(length); }
  std::size_t edited_first_visible() override { return real_.edited_first_visible(); }
  std::size_t first_of(std::int16_t field) const {
    for (const Shown& s : shown) {
      if (s.field == field) return s.first;
    }
    // No text here is that long, so a field that was never shown fails the comparison instead of
    // passing as start 0.
    return 99;
  }
  std::vector<Shown> shown;

 private:
  FieldValueDisplay& real_;
};

class ShiftedRecord : public RepeatRecord {
 protected:
  void SetUp() override {
    RepeatRecord::SetUp();
    // The real display is taken before the replacement goes in, both to pass questions on to it
    // and to put it back in TearDown.
    saved_ = installed<FieldValueDisplay>();
    shown_ = std::make_unique<ShownStarts>(*saved_);
    install<FieldValueDisplay>(*shown_);
    ASSERT_EQ(select_repeat_group(kGroup), 0);
  }
  void TearDown() override {
    // Put back before shown_ is destroyed, so that the base's tear-down and later tests do not
    // reach a display that is gone.
    installed<FieldValueDisplay>() = saved_;
    RepeatRecord::TearDown();
  }
  // The fields of the group in record order: two members, then two occurrences per row.
  std::vector<std::int16_t> group_fields() {
    std::vector<std::int16_t> fields;
    for (std::int16_t row = 1; row <= 4; ++row) {
      for (std::int16_t member : {std::int16_t{1}, std::int16_t{2}}) {
        // Selecting is the only way to learn the numbers, so this changes the current field and
        // leaves member 2 of row 4 current.
        at(member, row);
        fields.push_back(wdx::get<fb::Number>(current_field_place().own.s1));
      }
    }
    return fields;
  }
  FieldValueDisplay* saved_ = nullptr;
  std::unique_ptr<ShownStarts> shown_;
};

TEST_F(ShiftedRecord, EveryFieldOfAGroupScrolledSidewaysShowsItsTextFromTheGroupsPosition) {
  struct Case {
    const char* name;
    std::int16_t step, position;
    std::size_t first;
  };
  // The position counts only where the step lets the group scroll sideways: 3 and -1 do, while 0
  // and -2 show the text from its start even though the position is 2.
  const Case cases[] = {
      {"a page step", 3, 2, 2},
      {"horizontal scroll of step 5", -1, 2, 2},
      {"horizontal scrolling off", 0, 2, 0},
      {"the grid's no horizontal scroll", -2, 2, 0},
      {"at the start", 3, 0, 0},
  };
  const std::vector<std::int16_t> fields = group_fields();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(select_repeat_group(kGroup), 0);
    set_word<rf::HorizontalStep>(c.step);
    set_word<rf::HorizontalPosition>(c.position);
    // Emptied for each case so that the size checks a single repaint: four rows of two members,
    // each field shown once.
    shown_->shown.clear();
    ASSERT_EQ(repaint_repeat_rows(), 0);
    ASSERT_EQ(shown_->shown.size(), fields.size());
    for (const std::int16_t field : fields) EXPECT_EQ(shown_->first_of(field), c.first) << "field " << field;
  }
  // What the second member of the first row shows: "R1B  " from its third character.
  set_word<rf::HorizontalStep>(3);
  set_word<rf::HorizontalPosition>(2);
  shown_->shown.clear();
  // refresh_field shows the current field alone, so the field is chosen first and exactly one
  // entry is expected.
  at(2, 1);
  ASSERT_EQ(refresh_field(), 0);
  ASSERT_EQ(shown_->shown.size(), 1u);
  EXPECT_EQ(shown_->shown[0].text, "B  ");
}

TEST_F(ShiftedRecord, AFieldOutsideTheGroupShowsItsWholeText) {
  set_word<rf::HorizontalStep>(3);
  set_word<rf::HorizontalPosition>(2);
  ASSERT_EQ(select_field(3), 0);
  ASSERT_EQ(refresh_field(), 0);
  ASSERT_EQ(shown_->shown.size(), 1u);
  // The group's position of 2 must not shift a field that is not part of the group, even while
  // that group is the selected one.
  EXPECT_EQ(shown_->shown[0].first, 0u);
}

// The view follows the working position (word 18 of the converse data) and leaves the group's
// own word for the step's end; scrolling right by the bar moves the working position.
TEST_F(ShiftedRecord, TheViewShowsTheWorkingPositionAndScrollingRightMovesIt) {
  set_word<rf::HorizontalStep>(3);
  // Only the working position is set and the group's own word stays 0, so a start of 4 can have
  // come from nowhere else.
  cd::HorizontalPosition::put(data_.data(), 4);
  ASSERT_EQ(refresh_repeat_group_view(), 0);
  for (const std::int16_t field : group_fields()) EXPECT_EQ(shown_->first_of(field), 4u) << "field " << field;
  EXPECT_EQ(word<rf::HorizontalPosition>(), 0);

  cd::HorizontalPosition::put(data_.data(), 0);
  at(1, 1);
  // Members are five characters long, so the last position is 4. Page right by 3 from 1 reaches 4
  // and then stays there; the thumb at 50 gives 4 * 50 / 100 = 2, and page left from 2 stops at 0.
  const struct {
    int direction, value;
    std::int16_t position;
  } steps[] = {{rs::kRight, 0, 1}, {rs::kPageRight, 0, 4}, {rs::kPageRight, 0, 4}, {rs::kLeft, 0, 3},
               {rs::kHorizontalThumb, 50, 2}, {rs::kPageLeft, 0, 0}};
  for (const auto& step : steps) {
    shown_->shown.clear();
    ASSERT_EQ(scroll_repeat_group(step.direction, step.value, 1), 0);
    EXPECT_EQ(cd::HorizontalPosition::get(data_.data()), step.position) << step.direction;
    // A step that leaves the position as it was, such as the second page right, may show nothing,
    // so the start is checked only when something was shown.
    if (!shown_->shown.empty()) {
      EXPECT_EQ(shown_->shown.back().first, static_cast<std::size_t>(step.position));
    }
  }
}

// A window repainted while a field is edited shows the edited text from where the pass has
// scrolled it, not from its first character.
TEST_F(ShiftedRecord, TheTextBeingEditedIsRepaintedFromItsFirstVisibleCharacter) {
  at(1, 2);
  char buffer[] = "ABCDE";
  // The group's horizontal position is 0 here, so a start of 3, which leaves "DE" of "ABCDE", can
  // only come from the edit state.
  int first_visible = 3;
  bool modified = false;
  EntryEditState& pass = converse_layer_state().entry_edit;
  pass.buffer = buffer;
  pass.length = 5;
  pass.modified = &modified;
  pass.first_visible = &first_visible;
  pass.field = wdx::get<fb::Number>(current_field_place().own.s1);
  ASSERT_EQ(show_field_state(), 0);
  pass = EntryEditState{};
  ASSERT_EQ(shown_->shown.size(), 1u);
  EXPECT_EQ(shown_->shown[0].first, 3u);
  EXPECT_EQ(shown_->shown[0].text, "DE");
}

// ---- Whole conversations with queued keys ----------------------------------------------------

// One member of ten characters on rows 3 to 6 (six rows, four visible) and a field after it.
class RepeatLoop : public test::LoopPanel {
 protected:
  void open_group() {
    test::LoopPanelSpec spec;
    test::FieldDef member = test::loop_field(1, 3, 4);
    member.tab_position = 1;
    test::FieldDef after = test::loop_field(2, 9, 4);
    after.tab_position = 2;
    after.base_words = {{14, 100}};
    spec.fields = {member, after};
    // The panel has to be open before the group is put, because the group refers to its field 1.
    open(spec);
    test::RepeatDef group;
    group.id = kGroup;
    group.row = 2;
    group.column = 3;
    group.width = 120;
    group.height = 50;
    group.rows = kRows;
    group.members = {1};
    std::vector<std::uint8_t> block = test::repeat_put_block(group);
    ASSERT_EQ(dispatch(test::kPutRepeatGroup, block), 0);
  }
  std::int16_t group_word(std::size_t offset) {
    // Asks for the group again through the runtime's own get call, so it shows what the
    // conversation left in the group. The group's words begin 12 bytes into the answer block.
    std::vector<std::uint8_t> block = test::repeat_get_block(kGroup);
    EXPECT_EQ(dispatch(test::kGetRepeatGroup, block), 0);
    return get_i16le(block.data() + 12 + offset);
  }
};

TEST_F(RepeatLoop, DownPastTheLastVisibleRowScrollsAndTheEndingReportsTheOccurrence) {
  ASSERT_NO_FATAL_FAILURE(open_group());
  // Three downs go from row 1 to row 4, and the other two scroll the group by one each.
  converse({test::kDown, test::kDown, test::kDown, test::kDown, test::kDown, test::kEnter});
  EXPECT_EQ(w<cd::EndingKey>(), test::kEnter);
  EXPECT_EQ(w<cd::EndField>(), 1) << "a later occurrence reports its member";
  // Two rows scrolled, the cursor on the fourth row on screen: the sixth occurrence.
  EXPECT_EQ(w<cd::EndOccurrence>(), 6);
  EXPECT_EQ(w<cd::InputFirstVisible>(), 2);
  EXPECT_EQ(group_word(rf::FirstVisible::offset), 2);
  // The group keeps the row on screen, 4, while the conversation reports 4 + 2 = 6.
  EXPECT_EQ(group_word(rf::CurrentOccurrence::offset), 4);
}

TEST_F(RepeatLoop, UpFromTheFirstRowScrollsBackUntilTheTop) {
  ASSERT_NO_FATAL_FAILURE(open_group());
  set<cd::StartOccurrence>(6);
  // Five ups lead from occurrence 6 to 1; the sixth shows that up at the top changes nothing.
  converse({test::kUp, test::kUp, test::kUp, test::kUp, test::kUp, test::kUp, test::kEnter});
  EXPECT_EQ(w<cd::EndOccurrence>(), 1);
  EXPECT_EQ(group_word(rf::FirstVisible::offset), 0);
}

// Tab in a plain group leaves it for the field after it, and that field is not passed over:
// from a middle row through the end of the group's tab run, from the last row directly.
TEST_F(RepeatLoop, TabLeavesAPlainGroupForTheNextFieldInTabOrder) {
  for (const int downs : {1, 3}) {
    SCOPED_TRACE(downs);
    // gtest prepares the fixture once per test, so the second turn tears down and sets up by hand
    // to begin with a fresh panel.
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(open_group());
    // One down ends on row 2, a middle row; three end on row 4, the last visible one.
    std::vector<std::int16_t> keys(static_cast<std::size_t>(downs), test::kDown);
    keys.push_back(test::kTab);
    keys.push_back(test::kEnter);
    converse(keys);
    EXPECT_EQ(w<cd::EndField>(), 2);
    // Field 2 is outside the group, so no occurrence is reported for it.
    EXPECT_EQ(w<cd::EndOccurrence>(), 0);
  }
}

}  // namespace
}  // namespace wdx
