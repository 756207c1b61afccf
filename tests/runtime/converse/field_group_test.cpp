// Field groups in the conversation without windows: the rules of the arrow moves and of the
// colouring band as tables, then conversations driven by keys from the keyboard buffer over a
// panel of a field, a group of three and a field, with what the marks and the recorded fills
// show afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "runtime/common/installed.h"
#include "runtime/converse/choice_marks.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/field_groups.h"
#include "runtime/model/field_colours.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_conversation.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/converse/loop_panel.h"

namespace wdx {
namespace {

namespace ca = converse_action;
namespace cd = converse_data;
namespace fa = field_attributes;

// Checks how arrow keys, Tab, marks and colours behave when fields belong to a group. The rule
// tests pass table rows straight to functions that need no panel. The conversation tests open a
// panel, send the group definition through the dispatcher, set StartField, run a list of keys and
// read back EndField, EndingKey and the marks. They share the runtime's current field and current
// group, which select_field and find_group change, so a selection has to come right before the
// call that relies on it. Band fills reach a recorder that stands in for the installed item
// display while a test runs.
constexpr std::int16_t kSpace = 32, kPressed = -2;

// The walk starts beside the current index and wraps round the list. From 0 forward with members 0
// and 2 enterable, 1 is asked and refused, then 2 is taken. An index outside the list, such as 7
// of 3, still finds an enterable member, and comes back unchanged if there is none. An empty list
// gives -1.
TEST(GroupArrowRules, TheArrowsReachTheNextMemberTakingEntryAndStayWhenNoneDoesWithinOneRound) {
  struct Case {
    const char* what;
    int index, count;
    bool forward;
    std::set<int> enterable;
    int expected;
  };
  const Case cases[] = {
      {"forward to the next", 0, 3, true, {0, 1, 2}, 1},
      {"forward wraps to the first", 2, 3, true, {0, 1, 2}, 0},
      {"backward wraps to the last", 0, 3, false, {0, 1, 2}, 2},
      {"a display-only member is stepped over", 0, 3, true, {0, 2}, 2},
      {"only the field itself takes entry", 1, 3, false, {1}, 1},
      {"no member takes entry: the field stays", 1, 3, true, {}, 1},
      {"a field missing from the list, none enterable: it stays", 7, 3, true, {}, 7},
      {"a field missing from the list finds a member", 7, 3, false, {0}, 0},
      {"no members", 0, 0, true, {}, -1},
  };
  for (const Case& c : cases) {
    int asked = 0;
    // The predicate counts its calls, so the table checks the length of the walk as well as its
    // result.
    const int reached = arrow_member_index(c.index, c.count, c.forward, [&](int i) {
      ++asked;
      return c.enterable.count(i) != 0;
    });
    EXPECT_EQ(reached, c.expected) << c.what;
    // The limit is on the total number of questions: three members allow three calls, and with no
    // members the predicate may not be called at all.
    EXPECT_LE(asked, c.count) << c.what << ": every member is asked at most once";
  }
}

TEST(GroupArrowRules, UpAndDownStayInAGroupTabbedWithinUnlessThePanelMovesByPositionOverNoBorder) {
  struct Case {
    const char* what;
    std::uint16_t action;
    std::uint8_t tab_within;
    bool repeat;
    std::uint8_t movement, border;
    bool stays;
  };
  // The rows that expect false differ in one input from a row that stays, so a failure points at a
  // single condition. Vertical movement 'v' without a border releases the arrow, for example,
  // while the same row with border 'l' keeps it in the group.
  const Case cases[] = {
      {"down, tabbed within 'n'", 0x204, 'n', false, 0, 0, true},
      {"up, tab and arrow", 0x203, 'a', false, 0, 0, true},
      {"down, tab within yes", 0x204, 0, false, 0, 0, false},
      {"down in a repeat group", 0x204, 'n', true, 0, 0, false},
      {"down, vertical movement, no border", 0x204, 'n', false, 'v', 0, false},
      {"down, vertical movement, a border", 0x204, 'n', false, 'v', 'l', true},
      {"Tab is no arrow", 0x205, 'a', false, 0, 0, false},
      {"a cursor move is no field move", 0x104, 'a', false, 0, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(arrow_stays_in_group(c.action, c.tab_within, c.repeat, c.movement, c.border), c.stays) << c.what;
  }
}

// Select types 'c', 't' and 'h' pass the colour on, with 0 replaced by 2. The other types give 0
// even when a colour is set: 'a' with colour 7 gives 0.
TEST(GroupColourRules, OnlyTheColouringSelectTypesGiveTheCurrentColourAndColourTwoStandsForNone) {
  struct Case {
    std::uint8_t select, colour, expected;
  };
  const Case cases[] = {{'c', 0, 2}, {'t', 7, 7}, {'h', 3, 3}, {'a', 7, 0}, {'s', 0, 0}, {0, 5, 0}, {'m', 5, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(group_current_colour(c.select, c.colour), c.expected) << "select " << c.select;
  }
}

TEST(GroupBandRules, TheBandPitchFollowsTheFirstMemberAndTheRepeatGroupsRowGap) {
  struct Case {
    const char* what;
    GroupBandInput input;
    GroupBandPitch expected;
  };
  // The inputs are filled by position, and a gap of -1 means no gap word, which gives the same
  // result as a plain one-row member. The last flag tells a gap in lines from one in rows: a gap
  // of 2 expects 3 and 1 in lines but 1 and 3 in rows. A member height of 0 takes a default that
  // depends on the cell: 10 tenths for a cell of 16, but 20 for a cell of 8.
  const Case cases[] = {
      {"plain one-row member", {0, 16, false, -1, false}, {10, 0, 1}},
      {"plain two-row member", {20, 16, false, -1, false}, {20, 1, 1}},
      {"repeat group, gap of 2 lines", {10, 16, true, 2, true}, {10, 3, 1}},
      {"repeat group, gap of 2 rows", {10, 16, true, 2, false}, {10, 1, 3}},
      {"repeat group without a gap word", {10, 16, true, -1, false}, {10, 0, 1}},
      {"a small cell", {0, 8, false, -1, false}, {20, 1, 1}},
  };
  for (const Case& c : cases) {
    const GroupBandPitch band = group_band_pitch(c.input);
    EXPECT_EQ(band.height, c.expected.height) << c.what;
    EXPECT_EQ(band.step, c.expected.step) << c.what;
    EXPECT_EQ(band.pitch, c.expected.pitch) << c.what;
  }
  // A member two rows below the band's row, one row high, after 10 tenths were filled.
  EXPECT_EQ(member_band_height(2, 0, 16, 10), 20);
  // One row below and two rows high: the member ends at 10 + 20 = 30 tenths, and less the 10
  // already filled 20 remain.
  EXPECT_EQ(member_band_height(1, 20, 16, 10), 20);
}

// Erases recorded by the window layer's place.
class RecordedFills final : public ItemDisplay {
 public:
  // One call's arguments in the order they were passed. The offset counts tenths of a row down
  // from row, so a member one row below the group's first row is recorded with offset 10.
  struct Fill {
    std::int16_t row, offset, column, width, height;
    std::uint8_t colour;
  };
  // Draws nothing, which lets the fill tests run without a window, and reports 0 to the caller.
  int erase_field_rect(std::int16_t row, std::int16_t offset, std::int16_t column, std::int16_t width,
                       std::int16_t height, std::uint8_t colour) override {
    fills.push_back({row, offset, column, width, height, colour});
    return 0;
  }
  // Keeps the calls in order and is not cleared between conversations, so a test sees the fills of
  // its whole run. GoogleTest builds a new fixture for each test, so the list starts empty.
  std::vector<Fill> fills;
};

// Field 1 at row 2; the group's members 2, 3 and 4 at rows 4, 5 and 6; field 5 at row 9.
class FieldGroupConversation : public test::LoopPanel {
 protected:
  // The earlier display is saved before the recorder replaces it, so that TearDown can put it
  // back.
  void SetUp() override {
    LoopPanel::SetUp();
    display_before_ = installed<ItemDisplay>();
    installed<ItemDisplay>() = &fills_;
  }
  // The installed pointer refers to a member of this fixture, so it has to be put back before the
  // fixture is destroyed. The steps undo SetUp in reverse order.
  void TearDown() override {
    installed<ItemDisplay>() = display_before_;
    LoopPanel::TearDown();
  }
  // Opens the panel first and then sends the group as a put block. Fields 1 and 5 are added around
  // the given members, so a move out of the group has a field to land on in both directions. The
  // movement value becomes the panel's cursor movement, which is 0 unless a test passes another.
  void open_group(const test::GroupDef& group, std::vector<test::FieldDef> members, std::uint8_t movement = 0) {
    test::LoopPanelSpec spec;
    spec.cursor_movement = movement;
    spec.fields.push_back(test::loop_field(1, 2, 5));
    for (test::FieldDef& member : members) spec.fields.push_back(member);
    spec.fields.push_back(test::loop_field(5, 9, 5));
    open(spec);
    std::vector<std::uint8_t> block = test::group_put_block(group);
    ASSERT_EQ(test::dispatch(test::kPutGroup, block), 0);
  }
  // Sizes are in tenths of a cell: a width of 200 is 20 columns and a height of 50 is 5 rows,
  // counted from row 4. A select of 0 leaves the group without a select type.
  static test::GroupDef group_of_three(std::uint8_t tab_within, std::uint8_t select = 0) {
    test::GroupDef group;
    group.id = 1;
    group.row = 4;
    group.column = 4;
    group.width = 200;
    group.height = 50;
    group.members = {2, 3, 4};
    group.tab_within = tab_within;
    group.select = select;
    return group;
  }
  static std::vector<test::FieldDef> three_entries() {
    return {test::loop_field(2, 4, 5), test::loop_field(3, 5, 5), test::loop_field(4, 6, 5)};
  }
  static std::vector<test::FieldDef> three_choices(char kind) {
    std::vector<test::FieldDef> members = three_entries();
    for (test::FieldDef& member : members) member.kind(kind);
    return members;
  }
  // Makes the field current as a side effect, so a test that needs another current field must
  // select it again afterwards. A field that cannot be selected counts as unmarked.
  static bool marked(std::int16_t field) { return select_field(field) == 0 && field_item_marked() != 0; }

  RecordedFills fills_;

 private:
  ItemDisplay* display_before_ = nullptr;
};

// The keys leave out the closing Escape, which the test body adds. The text in what also becomes
// part of the test's name.
struct MoveCase {
  const char* what;
  std::uint8_t tab_within;
  std::int16_t start;
  std::vector<std::int16_t> keys;
  std::int16_t ended_in;  // the field the conversation ended in
};

// GoogleTest finds this operator through the parameter's namespace and prints the case by its name
// instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const MoveCase& c) { return out << c.what; }

class GroupMoves : public FieldGroupConversation, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(GroupMoves, TabAndTheArrowsMoveWithinAndOutOfTheGroupAsItsTabWithinSays) {
  const MoveCase& c = GetParam();
  open_group(group_of_three(c.tab_within), three_entries());
  set<cd::StartField>(c.start);
  std::vector<std::int16_t> keys = c.keys;
  keys.push_back(test::kEscape);
  converse(keys);
  EXPECT_EQ(w<cd::EndingKey>(), test::kEscape);
  EXPECT_EQ(w<cd::EndField>(), c.ended_in);
  // The conversation writes the field it ended in back to StartField, so a second converse carries
  // on there unless the test sets another start.
  EXPECT_EQ(w<cd::StartField>(), c.ended_in);
}

// GoogleTest accepts only letters, digits and underscores in generated names, and they must be
// unique, which is why the case texts are run together. In TabAndArrowUpWalksBack the first Up
// goes from 3 to 2 and the second wraps from 2 to 4.
INSTANTIATE_TEST_SUITE_P(
    EveryTabWithin, GroupMoves,
    ::testing::Values(MoveCase{"NoTabDownGoesToTheNextMember", 'n', 2, {test::kDown}, 3},
                      MoveCase{"NoTabDownFromTheLastWrapsToTheFirst", 'n', 4, {test::kDown}, 2},
                      MoveCase{"NoTabUpFromTheFirstWrapsToTheLast", 'n', 2, {test::kUp}, 4},
                      MoveCase{"NoTabTabFromAnyMemberLeavesAfterTheRun", 'n', 2, {test::kTab}, 5},
                      MoveCase{"NoTabShiftTabLeavesBeforeTheFirstMember", 'n', 4, {test::kShiftTab}, 1},
                      MoveCase{"TabAndArrowTabGoesThroughTheMembers", 'a', 2, {test::kTab, test::kTab}, 4},
                      MoveCase{"TabAndArrowTabLeavesAfterTheLast", 'a', 4, {test::kTab}, 5},
                      MoveCase{"TabAndArrowUpWalksBack", 'a', 3, {test::kUp, test::kUp}, 4},
                      MoveCase{"TabWithinYesTakesNoArrows", 0, 3, {test::kDown}, 3},
                      MoveCase{"TabWithinYesTabsThroughAndOut", 0, 3, {test::kTab, test::kTab}, 5},
                      MoveCase{"ArrowsThenTabOut", 'n', 2, {test::kDown, test::kDown, test::kTab}, 5}),
    [](const ::testing::TestParamInfo<MoveCase>& move) { return std::string(move.param.what); });

TEST_F(FieldGroupConversation, TheArrowsStepOverADisplayOnlyMember) {
  std::vector<test::FieldDef> members = three_entries();
  members[1] = test::loop_field(3, 5, 5, 100, 'y');
  open_group(group_of_three('n'), members);
  set<cd::StartField>(2);
  converse({test::kDown, test::kEscape});
  EXPECT_EQ(w<cd::EndField>(), 4);
  // StartField is not set again: this run starts in 4, where the last one ended, and Up passes
  // over 3 to reach 2.
  converse({test::kUp, test::kEscape});
  EXPECT_EQ(w<cd::EndField>(), 2);
}

TEST_F(FieldGroupConversation, AnArrowOnAFieldTheListDoesNotHoldAmongDisplayOnlyMembersStaysAndTheConversationGoesOn) {
  // The list names 2 and 3, both display-only; field 4 carries the group's id without being listed.
  std::vector<test::FieldDef> members = three_entries();
  members[0] = test::loop_field(2, 4, 5, 100, 'y');
  members[1] = test::loop_field(3, 5, 5, 100, 'y');
  // Sets the group's id on the field itself, so the field belongs to the group although the member
  // list below leaves it out.
  members[2].group = 1;
  test::GroupDef group = group_of_three('a');
  group.members = {2, 3};
  open_group(group, members);
  set<cd::StartField>(4);
  // Both directions search the list in vain and leave the focus on 4. That Escape is still the
  // ending key shows that the keys after the first arrow were read.
  converse({test::kDown, test::kUp, test::kEscape});
  EXPECT_EQ(w<cd::EndingKey>(), test::kEscape);
  EXPECT_EQ(w<cd::EndField>(), 4);
}

TEST_F(FieldGroupConversation, InAnAutoSelectGroupOfRadioButtonsTheMarkFollowsTheFocus) {
  open_group(group_of_three('a', 'a'), three_choices('r'));
  set<cd::StartField>(2);
  converse({test::kRight, test::kEscape});
  EXPECT_EQ(w<cd::EndField>(), 3);
  EXPECT_FALSE(marked(2));
  EXPECT_TRUE(marked(3));
  EXPECT_FALSE(marked(4));
  // Entering again puts the focus on the marked member.
  set<cd::StartField>(2);
  converse({test::kEscape});
  EXPECT_EQ(w<cd::EndField>(), 3);
}

TEST_F(FieldGroupConversation, AnAutoSelectMemberThatReturnsIfSelectedEndsAsAPressedButton) {
  std::vector<test::FieldDef> members = three_choices('r');
  // With this setting, taking the mark ends the conversation. Down moves to field 3 and marks it,
  // so the ending key is kPressed and the Escape behind it is not what ends the run.
  members[1].attributes[fa::ProgramControl::offset] = 's';
  open_group(group_of_three('a', 'a'), members);
  set<cd::StartField>(2);
  const std::int16_t action = converse({test::kDown, test::kEscape});
  EXPECT_NE(action & ca::kEnds, 0) << std::hex << action;
  EXPECT_EQ(w<cd::EndingKey>(), kPressed);
  EXPECT_EQ(w<cd::EndField>(), 3);
  EXPECT_TRUE(marked(3));
}

TEST_F(FieldGroupConversation, AnAutoSelectGroupWhoseMarkedMemberIsDisplayOnlyMarksTheEnteredMember) {
  std::vector<test::FieldDef> members = three_choices('r');
  // Field 4 will hold the mark but cannot take the focus, so entry cannot follow the mark as it
  // does in a group whose marked member is enterable.
  members[2].protection('y');
  open_group(group_of_three('a', 'a'), members);
  ASSERT_EQ(select_field(4), 0);
  // Acts on the current field, so the select_field above must come first.
  set_item_marked(kMarkItem, 0);
  set<cd::StartField>(2);
  converse({test::kEscape});
  EXPECT_EQ(w<cd::EndField>(), 2);
  EXPECT_TRUE(marked(2));
  EXPECT_FALSE(marked(4));
}

TEST_F(FieldGroupConversation, PressingAMemberOfASingleSelectGroupUnmarksTheOthers) {
  open_group(group_of_three('a', 's'), three_choices('c'));
  ASSERT_EQ(select_field(2), 0);
  // Fields 2 and 4 are marked directly, on either side of the one pressed, so the test covers
  // unmarking both before and after it in the list.
  set_item_marked(kMarkItem, 0);
  ASSERT_EQ(select_field(4), 0);
  set_item_marked(kMarkItem, 0);
  set<cd::StartField>(3);
  converse({kSpace, test::kEscape});
  EXPECT_EQ(w<cd::EndField>(), 3);
  EXPECT_FALSE(marked(2));
  EXPECT_TRUE(marked(3));
  EXPECT_FALSE(marked(4));
}

TEST_F(FieldGroupConversation, AMnemonicTypedInACheckBoxOfTheGroupMovesToItsMemberAndPressesIt) {
  std::vector<test::FieldDef> members = three_choices('c');
  // The mnemonic is a capital and the key typed below is a small letter, so the match must ignore
  // case.
  members[2].attributes[fa::Mnemonic::offset] = 'Z';
  open_group(group_of_three('a'), members);
  set<cd::StartField>(2);
  converse({'z', test::kEscape});
  EXPECT_EQ(w<cd::EndField>(), 4);
  EXPECT_TRUE(marked(4)) << "pressed";
  EXPECT_FALSE(marked(2));
  // A letter no member has changes nothing.
  set<cd::StartField>(2);
  converse({'q', test::kEscape});
  EXPECT_EQ(w<cd::EndField>(), 2);
}

TEST_F(FieldGroupConversation, AContiguousGroupFillsItsBandInTheCurrentColourWhileInsideAndInThePanelColourAfter) {
  test::GroupDef group = group_of_three('n', 't');
  open_group(group, three_entries());
  set<cd::StartField>(2);
  // Entering at 2 fills the band, Down to 3 stays inside and adds no fill, Tab leaves to 5 and
  // fills it again in the panel's colour. Two passes over three members make the six fills
  // expected below.
  converse({test::kDown, test::kTab, test::kEscape});
  EXPECT_EQ(w<cd::EndField>(), 5);
  // Entered once, left once: three rows filled each time.
  ASSERT_EQ(fills_.fills.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const RecordedFills::Fill& fill = fills_.fills[i];
    EXPECT_EQ(fill.colour == 2, i < 3) << i << ": colour 2 (none set) while inside, the panel's once left";
    EXPECT_EQ(fill.row, 4) << i;
    EXPECT_EQ(fill.column, 4) << i;
    EXPECT_EQ(fill.width, 200) << i;
    // The index starts over with the second pass: fill 4 is the middle member again, at offset 10.
    EXPECT_EQ(fill.offset, 10 * static_cast<std::int16_t>(i % 3)) << i << ": each member's row below the last";
    EXPECT_EQ(fill.height, 10) << i;
  }
  // Makes the group current, since the next line reads the record through the runtime context.
  ASSERT_EQ(find_group(1), 0);
  EXPECT_EQ(wdx::get<group_attributes::ActiveOccurrence>(record_place(runtime_context().group.record).s2), 0);
}

TEST_F(FieldGroupConversation, TheGroupColourGoesToTheMembersOnlyForTheRedrawAndTheFieldReportsIt) {
  test::GroupDef group = group_of_three('n', 'c');
  group.current_colour = 6;
  std::vector<test::FieldDef> members = three_entries();
  // The members' own colour differs from the group's 6, so a group colour left behind in a
  // definition would show up in the check after the redraw.
  for (test::FieldDef& member : members) member.attributes[fa::ColourId::offset] = 3;
  open_group(group, members);
  ASSERT_EQ(find_group(1), 0);
  ASSERT_EQ(select_field(3), 0);
  EXPECT_EQ(group_colour_for_field(), 6);
  // The answer depends on the current field, so selecting field 1 is enough to change it from 6 to
  // 0.
  ASSERT_EQ(select_field(1), 0);
  EXPECT_EQ(group_colour_for_field(), 0) << "a field outside the group";
  ASSERT_EQ(select_field(3), 0);
  ASSERT_EQ(find_group(1), 0);
  // Called with 1 it shows the group as active and sets ActiveOccurrence to 1; the later call with
  // 0 sets it back.
  show_group_members(1, 0);
  EXPECT_EQ(wdx::get<group_attributes::ActiveOccurrence>(record_place(runtime_context().group.record).s2), 1);
  for (std::int16_t member = 2; member <= 4; ++member) {
    ASSERT_EQ(select_field(member), 0);
    // The definition holds 3 again even though the group is still active, so the group colour is
    // not stored in the members.
    EXPECT_EQ(wdx::get<fa::ColourId>(current_field_place().definition.s2), 3) << "member " << member;
  }
  // The loop above left field 4 current, so a member is chosen again before the group is shown as
  // left.
  ASSERT_EQ(select_field(3), 0);
  EXPECT_EQ(show_group_members(0, 0), 0);
  EXPECT_EQ(wdx::get<group_attributes::ActiveOccurrence>(record_place(runtime_context().group.record).s2), 0);
  EXPECT_TRUE(fills_.fills.empty()) << "'c' fills no band";
}

TEST_F(FieldGroupConversation, TheLastFieldOfTheRunAndTheFirstEnterableMember) {
  std::vector<test::FieldDef> members = three_entries();
  members[0] = test::loop_field(2, 4, 5, 100, 'y');
  open_group(group_of_three('n'), members);
  ASSERT_EQ(find_group(1), 0);
  ASSERT_EQ(select_field(3), 0);
  // The walk moves the current field: it starts at 3, returns 4 and leaves field 5 current, so
  // callers must select again if they need the field they came from.
  EXPECT_EQ(last_field_of_group_run(), 4);
  EXPECT_EQ(get<field_base::Number>(current_field_place().own.s1), 5) << "the field after the run";
  ASSERT_EQ(select_field(4), 0);
  // Starts from the last member and still gives 3, because field 2 is display-only and the search
  // begins at the front of the group.
  EXPECT_EQ(first_enterable_group_member(), 3);
  ASSERT_EQ(select_field(1), 0);
  EXPECT_EQ(last_field_of_group_run(), 0) << "outside the group";
}

}  // namespace
}  // namespace wdx
