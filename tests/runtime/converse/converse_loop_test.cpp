// The conversation on a panel of entry fields, driven by keys from the keyboard buffer: the
// moves between fields, the ending words and names, the start field, position only, cursor
// mode, and the fields found under cells and above and below the cursor.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/field_finding.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "tests/runtime/converse/loop_panel.h"

namespace wdx {
namespace {

namespace cd = converse_data;
namespace cn = converse_names;
using test::loop_field;

// Four fields down the panel, the third display-only.
test::LoopPanelSpec four_fields() {
  test::LoopPanelSpec spec;
  // The fourth argument of loop_field is a width of which 10 make one column, and 'y' after it
  // makes the field display-only. Its tab stops are therefore fields 1, 2 and 4, so tab position 3
  // means field 4.
  spec.fields = {loop_field(1, 2, 5), loop_field(2, 4, 5), loop_field(3, 6, 5, 100, 'y'), loop_field(4, 8, 5)};
  return spec;
}

// Adds nothing to the panel fixture but a name for these tests. Each test opens its own panel
// first, then sets the words and names of the block, then calls converse with the keys to be
// taken; what the conversation answers is read from the same block.
class ConverseLoop : public test::LoopPanel {};

TEST_F(ConverseLoop, TabMovesPastADisplayOnlyFieldAndTheEndingDescribesBothFields) {
  open(four_fields());
  // No start field is set, so the conversation begins on field 1; the first Tab goes to 2, the
  // second passes 3 and lands on 4, where Escape ends it.
  const std::int16_t action = converse({test::kTab, test::kTab, test::kEscape});
  EXPECT_NE(action & converse_action::kEnds, 0) << std::hex << action;
  EXPECT_EQ(w<cd::EndingKey>(), test::kEscape);
  EXPECT_EQ(w<cd::StartField>(), 4);
  EXPECT_EQ(w<cd::StartFieldNumber>(), 4);
  EXPECT_EQ(w<cd::StartTabPosition>(), 3) << "a display-only field is no tab stop";
  EXPECT_EQ(w<cd::StartOccurrence>(), 0);
  EXPECT_EQ(w<cd::EndField>(), 4);
  EXPECT_EQ(w<cd::EndFieldNumber>(), 4);
  EXPECT_EQ(w<cd::EndTabPosition>(), 3);
  EXPECT_EQ(w<cd::EndOccurrence>(), 0);
  EXPECT_EQ(w<cd::EndingValue>(), 0);
  EXPECT_EQ(w<cd::CursorRow>(), 8);
  EXPECT_EQ(w<cd::CursorColumn>(), 5);
  EXPECT_EQ(w<cd::FieldRow>(), 8);
  EXPECT_EQ(w<cd::FieldColumn>(), 5);
  EXPECT_EQ(name_at(cn::StartFieldName::offset), "FIELD4");
  EXPECT_EQ(name_at(cn::EndFieldName::offset), "FIELD4");
  EXPECT_EQ(converse_layer_state().engine.no_auto_scroll, 0);
}

TEST_F(ConverseLoop, ShiftTabGoesBackAndTheEndingFieldIsTheOneLeft) {
  open(four_fields());
  // Shift-Tab from 4 has to pass the display-only field 3 as well, which gives 2. Enter is pressed
  // there, so start and end field agree.
  set<cd::StartField>(4);
  converse({test::kShiftTab, test::kEnter});
  EXPECT_EQ(w<cd::EndingKey>(), test::kEnter);
  EXPECT_EQ(w<cd::StartField>(), 2);
  EXPECT_EQ(w<cd::EndField>(), 2);
  EXPECT_EQ(name_at(cn::EndFieldName::offset), "FIELD2");
}

TEST_F(ConverseLoop, TabFromTheLastFieldWithReportedWrapReturnsOnFieldExit) {
  test::LoopPanelSpec spec = four_fields();
  // With 'r' the step from the last tab stop to the first is handed to the program: the
  // conversation ends at the Tab, before Escape has its turn. The ending key is then -4 and the
  // key pressed moves to the ending value.
  spec.cursor_wrap = 'r';
  open(spec);
  set<cd::StartField>(4);
  const std::int16_t action = converse({test::kTab, test::kEscape});
  EXPECT_NE(action & converse_action::kReturnOnFieldExit, 0) << std::hex << action;
  EXPECT_EQ(w<cd::EndingKey>(), -4);
  EXPECT_EQ(w<cd::EndingValue>(), test::kTab);
  // The two fields differ here: the start field is where the Tab leads, ready for the next
  // converse, and the end field is the one left. The cursor row already belongs to field 1.
  EXPECT_EQ(w<cd::StartField>(), 1);
  EXPECT_EQ(w<cd::EndField>(), 4);
  EXPECT_EQ(w<cd::CursorRow>(), 2);
}

TEST_F(ConverseLoop, UpAndDownMoveByPositionWithVerticalCursorMovement) {
  test::LoopPanelSpec spec;
  // Down from (2,30) finds columns 10 and 28 on row 5 and takes 28, the rightmost not beyond 30.
  // Up from (5,28) cannot take column 30 on row 2 and falls to column 5, so the way back does not
  // lead to the field it came from.
  spec.cursor_movement = 'v';
  spec.fields = {loop_field(1, 2, 5), loop_field(2, 2, 30), loop_field(3, 5, 10), loop_field(4, 5, 28)};
  open(spec);
  set<cd::StartField>(2);
  converse({test::kDown, test::kEscape});
  EXPECT_EQ(w<cd::StartField>(), 4);
  // Starts from field 4, because the first conversation left that number in the start field word.
  converse({test::kUp, test::kEscape});
  EXPECT_EQ(w<cd::StartField>(), 1);
}

// One way of naming the start field: w1 is the start field word, w2 the field number and w3 the
// tab position. Zero or an empty name leaves the choice to the next source.
struct StartCase {
  const char* what;
  std::int16_t w1, w2, w3;
  const char* name;
  std::int16_t expected;
};

TEST_F(ConverseLoop, TheStartFieldComesFromWordOneThenTabPositionThenFieldNumberThenName) {
  open(four_fields());
  // Sources that lose name another field than the one expected, so a wrong order shows: in the
  // second row tab position 2 wins over field number 1. The last row asks for position 9 where
  // there are three tab stops and gets the first field.
  const StartCase cases[] = {
      {"w1", 2, 1, 1, "FIELD1", 2},
      {"w3 before w2", 0, 1, 2, "FIELD1", 2},
      {"w2", 0, 4, 0, "FIELD1", 4},
      {"name", 0, 0, 0, "FIELD2", 2},
      {"display-only w1 out of the tab order: the first", 3, 0, 0, "", 1},
      {"nothing: the first", 0, 0, 0, "", 1},
      {"w3 beyond the list", 0, 0, 9, "", 1},
  };
  for (const StartCase& c : cases) {
    // All four sources are set again in each round, since converse writes the field it chose back
    // into the start field word and that word would win the next round.
    set<cd::StartField>(c.w1);
    set<cd::StartFieldNumber>(c.w2);
    set<cd::StartTabPosition>(c.w3);
    set_name(cn::StartFieldName::offset, c.name);
    // Position only returns 0 without waiting for a key, so the choice of the start field can be
    // seen alone.
    names()[cn::WaitMode::offset] = converse_wait_mode::kPositionOnly;
    EXPECT_EQ(converse(), 0) << c.what;
    EXPECT_EQ(w<cd::StartField>(), c.expected) << c.what;
  }
}

TEST_F(ConverseLoop, AStartFieldMadeDisplayOnlyGivesWayToTheNextTabStop) {
  open(four_fields());
  // Field 2 has to be current before its protection is changed, because current_field_place gives
  // the record of the current field. The change comes after the panel is open, so the tab order
  // must be judged by the record as it stands at converse.
  ASSERT_EQ(select_field(2), 0);
  put<field_attributes::Protection>(current_field_place().definition.s2, 'y');
  set<cd::StartField>(2);
  names()[cn::WaitMode::offset] = converse_wait_mode::kPositionOnly;
  converse();
  // Field 3 is display-only too, so the next tab stop after 2 is 4.
  EXPECT_EQ(w<cd::StartField>(), 4);
}

TEST_F(ConverseLoop, PositionOnlyWritesOnlyTheStartField) {
  open(four_fields());
  // Every word of the data area, which starts at byte 8 of the block, gets a value that no answer
  // here would give, so a word still holding 77 was not written.
  for (std::size_t offset = 0; offset < cd::kSize; offset += 2) put_i16le(block_.data() + 8 + offset, 77);
  // These words are read as requests and must not keep 77. The start field number may keep it,
  // since tab position 2 is looked at before it.
  set<cd::StartField>(0);
  set<cd::StartTabPosition>(2);
  set<cd::ModeFlags>(0);
  set<cd::ScrollRequest>(0);
  names()[cn::WaitMode::offset] = converse_wait_mode::kPositionOnly;
  EXPECT_EQ(converse({test::kTab}), 0);
  EXPECT_EQ(w<cd::StartField>(), 2);
  EXPECT_EQ(w<cd::EndingKey>(), 77);
  EXPECT_EQ(w<cd::EndField>(), 77);
  EXPECT_EQ(w<cd::EndingValue>(), 77);
  EXPECT_EQ(w<cd::CursorRow>(), 77);
  EXPECT_EQ(w<cd::InputHorizontalPosition>(), 77);
}

TEST_F(ConverseLoop, APanelWithoutControlKeysOnlyPositionsInTheNormalWait) {
  test::LoopPanelSpec spec = four_fields();
  // Without control keys the normal wait behaves like position only: the Tab does not move the
  // field, and the ending key keeps the 55 set beforehand.
  spec.control_keys = false;
  open(spec);
  names()[cn::WaitMode::offset] = converse_wait_mode::kNormal;
  set<cd::StartField>(2);
  set<cd::EndingKey>(55);
  EXPECT_EQ(converse({test::kTab}), 0);
  EXPECT_EQ(w<cd::StartField>(), 2);
  EXPECT_EQ(w<cd::EndingKey>(), 55);
}

TEST_F(ConverseLoop, ThePanelOriginIsAddedToTheCursorCellThatChoosesTheStartField) {
  test::LoopPanelSpec spec;
  spec.origin_row = 2;
  spec.origin_column = 3;
  spec.fields = {loop_field(1, 1, 1, 50), loop_field(2, 1, 10, 30)};
  open(spec);
  // The cell (1,11) is given in panel terms and lies in field 2, which covers columns 10 to 12 of
  // row 1. In window terms it is (3,14); taken as a window cell without the origin, (1,11) would
  // lie above both fields.
  set<cd::ModeFlags>(cd::kStartAtCursorCell);
  set<cd::CursorRow>(1);
  set<cd::CursorColumn>(11);
  names()[cn::WaitMode::offset] = converse_wait_mode::kPositionOnly;
  converse();
  EXPECT_EQ(w<cd::StartField>(), 2);
}

TEST_F(ConverseLoop, WithoutAnEnterableFieldTheKeysMoveTheCursorCell) {
  test::LoopPanelSpec spec;
  spec.fields = {loop_field(1, 2, 5, 100, 'y'), loop_field(2, 4, 5, 100, 'y')};
  open(spec);
  // From (0,0) the two Rights give column 2, Down gives row 1 and Left gives column 1. With no
  // field to stand in, the start field is answered as 0.
  const std::int16_t action = converse({test::kRight, test::kRight, test::kDown, test::kLeft, test::kEscape});
  EXPECT_NE(action & converse_action::kEnds, 0);
  EXPECT_EQ(w<cd::EndingKey>(), test::kEscape);
  EXPECT_EQ(w<cd::StartField>(), 0);
  EXPECT_EQ(w<cd::CursorRow>(), 1);
  EXPECT_EQ(w<cd::CursorColumn>(), 1);
}

TEST_F(ConverseLoop, AClickAtANegativePixelInCursorModeRoundsTheCellDown) {
  test::LoopPanelSpec spec;
  spec.origin_row = 2;
  spec.origin_column = 3;
  spec.fields = {loop_field(1, 2, 5, 100, 'y')};
  open(spec);
  names()[cn::ClickEnds::offset] = 'y';
  // Negative pixels lie left of and above the window's first cell. Rounding down makes them column
  // -1 and row -2, where division toward zero would give column 0; the origin (2,3) is then taken
  // off, leaving (-4,-4).
  converse_layer_state().engine.mouse_x = -1;
  converse_layer_state().engine.mouse_y = -17;
  const std::int16_t action = converse({-10});
  EXPECT_NE(action & converse_action::kEnds, 0) << std::hex << action;
  EXPECT_EQ(w<cd::EndingKey>(), -10);
  EXPECT_EQ(w<cd::CursorRow>(), -2 - 2);
  EXPECT_EQ(w<cd::CursorColumn>(), -1 - 3);
}

TEST_F(ConverseLoop, AFieldThatReturnsOnEntryEndsAtOnceAndTakesKeysTheNextTime) {
  test::LoopPanelSpec spec = four_fields();
  // Index 1 is field 2, the one the Tab from field 1 enters.
  spec.fields[1].attributes[field_attributes::Flags52::offset] = field_attributes::kReturnOnEntry;
  open(spec);
  set<cd::StartField>(1);
  std::int16_t action = converse({test::kTab});
  // The whole word is compared, so no other bit may be set beside the return on field exit.
  EXPECT_EQ(action, static_cast<std::int16_t>(converse_action::kReturnOnFieldExit)) << std::hex << action;
  EXPECT_EQ(w<cd::EndingKey>(), -31);
  EXPECT_EQ(w<cd::EndingValue>(), 0);
  EXPECT_EQ(w<cd::StartField>(), 2);
  EXPECT_EQ(w<cd::EndField>(), 2);
  // The start field word now names field 2 itself. Starting there does not count as entering it
  // again, otherwise the program could never get past the field.
  action = converse({test::kEscape});
  EXPECT_NE(action & converse_action::kEnds, 0) << std::hex << action;
  EXPECT_EQ(w<cd::EndingKey>(), test::kEscape);
  EXPECT_EQ(w<cd::StartField>(), 2);
}

TEST_F(ConverseLoop, TheFirstVisibleFieldIsTheCurrentOneWhenWhollyInViewElseTheFirstInView) {
  test::LoopPanelSpec spec;
  spec.fields = {loop_field(1, 2, 5), loop_field(2, 6, 5, 100, 'y'), loop_field(3, 7, 5), loop_field(4, 8, 50, 200),
                 loop_field(5, 9, 5)};
  open(spec, 'x');
  std::uint8_t* fixed = runtime_context().window.fixed;
  // The view holds ten rows from row 5 and columns 0 to 59. Field 1 on row 2 is outside it, field
  // 2 is inside but display-only, and field 4 runs from column 50 for twenty columns.
  window_fixed::FirstRow::put(fixed, 5);
  window_fixed::VisibleRows::put(fixed, 10);
  window_fixed::FirstColumn::put(fixed, 0);
  window_fixed::VisibleColumns::put(fixed, 60);
  struct Case {
    std::int16_t current, expected;
  };
  // Field 4 starts in view but ends beyond column 60.
  const Case cases[] = {{1, 3}, {5, 5}, {4, 3}, {2, 3}};
  for (const Case& c : cases) {
    // Cleared in each round so that the answer of the round before cannot pass for a new one.
    converse_wait_state().next_field = 0;
    ASSERT_EQ(select_field(c.current), 0);
    find_first_visible_field();
    EXPECT_EQ(converse_wait_state().next_field, c.expected) << "from " << c.current;
    // The search may visit other fields, but the current field must be the same afterwards.
    EXPECT_EQ(get<field_base::Number>(current_field_place().own.s1), c.current);
  }
  window_fixed::FirstRow::put(fixed, 40);
  converse_wait_state().next_field = 7;
  find_first_visible_field();
  EXPECT_EQ(converse_wait_state().next_field, 7) << "none in view leaves the pending field";
}

TEST_F(ConverseLoop, OnAGridPanelAReleasedFrameNeverEndsTheConversation) {
  open(four_fields());
  const CurrentPanel& panel = runtime_context().panel;
  // The grid mark is set straight in the open panel's options, so one panel can be tried with it
  // and without it.
  panel.block[panel.options + panel_options::Flags69::offset] |= panel_options::kGridPanel;
  converse_wait_state().event_value = 3;
  // On the grid panel -32 is passed over and Escape becomes the ending key. Once the mark is
  // cleared, the same -32 ends the conversation and brings the event value 3 along.
  converse({-32, test::kEscape});
  EXPECT_EQ(w<cd::EndingKey>(), test::kEscape);
  panel.block[panel.options + panel_options::Flags69::offset] = 0;
  converse({-32});
  EXPECT_EQ(w<cd::EndingKey>(), -32) << "elsewhere it ends";
  EXPECT_EQ(w<cd::EndingValue>(), 3);
}

// Fields at (1,1) five columns wide, (1,10) three wide, and (3,0) ten wide and two rows high, on
// a panel whose origin is (2,3).
class FieldFinding : public test::LoopPanel {
 protected:
  // A height of 20 is two rows, as a width of 100 is ten columns. The cell size of 8 by 16 pixels
  // is set by hand because the mouse tests measure fractions of a cell against it.
  void SetUp() override {
    test::LoopPanel::SetUp();
    test::LoopPanelSpec spec;
    spec.origin_row = 2;
    spec.origin_column = 3;
    test::FieldDef tall = loop_field(3, 3, 0, 100);
    tall.height = 20;
    spec.fields = {loop_field(1, 1, 1, 50), loop_field(2, 1, 10, 30), tall};
    open(spec, 'x');
    std::uint8_t* fixed = runtime_context().window.fixed;
    window_fixed::CellWidth::put(fixed, 8);
    window_fixed::CellHeight::put(fixed, 16);
  }
};

TEST_F(FieldFinding, TheFieldUnderAWindowCellCountsThePanelOrigin) {
  struct Case {
    std::int16_t row, column, expected;
  };
  // With the origin added, field 1 covers columns 4 to 8 of row 3, field 2 columns 13 to 15 of the
  // same row, and field 3 columns 3 to 12 of rows 5 and 6. The cases take the edges and the cells
  // just outside them.
  const Case cases[] = {
      {3, 4, 1}, {3, 8, 1}, {3, 9, 0}, {3, 13, 2}, {3, 15, 2}, {3, 16, 0},
      {5, 3, 3}, {6, 12, 3}, {6, 13, 0}, {7, 3, 0}, {1, 4, 0}, {3, 3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_field_at(c.row, c.column, 0), c.expected) << c.row << "," << c.column;
    // A hit also makes the found field current, which callers can rely on.
    if (c.expected != 0) {
      EXPECT_EQ(get<field_base::Number>(current_field_place().own.s1), c.expected);
    }
  }
}

TEST_F(FieldFinding, APreciseCellLooksAtTheMouseWithinIt) {
  // The question is asked of the current field, and its cells are panel cells here, without the
  // origin.
  ASSERT_EQ(select_field(1), 0);
  struct Case {
    std::int16_t row, column, mouse_x, mouse_y;
    int expected;
  };
  // Column 5 is the last of field 1; the mouse's fraction of the cell counts on top of it.
  const Case cases[] = {
      {1, 5, 0, 0, 1}, {1, 5, 7, 15, 1}, {1, 1, 0, 0, 1}, {2, 1, 0, 0, 0}, {1, 6, 0, 0, 0}, {0, 1, 0, 15, 0},
  };
  for (const Case& c : cases) {
    converse_layer_state().engine.mouse_x = c.mouse_x;
    converse_layer_state().engine.mouse_y = c.mouse_y;
    EXPECT_EQ(field_contains_cell(c.row, c.column, 1), c.expected) << c.row << "," << c.column;
  }
}

// Rows 2: A(5) B(20); 4: C(10, display-only) D(30); 6: E(0) F(15).
class NearestField : public test::LoopPanel {
 protected:
  // The wrap byte decides what happens past the outermost rows: 0 goes round to the other end, 'n'
  // stays.
  void open_rows(std::uint8_t wrap) {
    test::LoopPanelSpec spec;
    spec.cursor_wrap = wrap;
    spec.fields = {loop_field(1, 2, 5, 50),  loop_field(2, 2, 20, 50),  loop_field(3, 4, 10, 50, 'y'),
                   loop_field(4, 4, 30, 50), loop_field(5, 6, 0, 50), loop_field(6, 6, 15, 50)};
    open(spec, 'x');
  }
};

TEST_F(NearestField, BelowAndAboveTakeTheRightmostFieldAtOrLeftOfTheCursorInTheNearestRow) {
  open_rows(0);
  ASSERT_EQ(select_field(2), 0);
  struct Case {
    bool down;
    std::int16_t row, column, expected;
  };
  // Below (2,18) row 4 offers only D at 30, as C is display-only, and D is taken although it lies
  // to the right. Below (6,5) wraps to row 2 and finds A, and above (2,0) wraps to row 6 and finds
  // E.
  const Case cases[] = {
      {true, 2, 18, 4},  {true, 4, 16, 6}, {true, 4, -1, 5}, {true, 6, 5, 1},  {true, 0, 25, 2},
      {false, 6, 16, 4}, {false, 4, 25, 2}, {false, 2, 0, 5}, {false, 9, 40, 6},
  };
  for (const Case& c : cases) {
    const std::int16_t found = c.down ? nearest_field_below(c.row, c.column) : nearest_field_above(c.row, c.column);
    EXPECT_EQ(found, c.expected) << (c.down ? "below " : "above ") << c.row << "," << c.column;
    EXPECT_EQ(get<field_base::Number>(current_field_place().own.s1), 2) << "the current field stays";
  }
}

TEST_F(NearestField, WithoutWrapTheCurrentFieldStays) {
  open_rows('n');
  ASSERT_EQ(select_field(2), 0);
  // With wrap these two calls would give 1 and 5; without it both answer the current field.
  EXPECT_EQ(nearest_field_below(6, 5), 2);
  EXPECT_EQ(nearest_field_above(2, 0), 2);
}

}  // namespace
}  // namespace wdx
