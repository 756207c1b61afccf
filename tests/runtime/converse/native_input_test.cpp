// The input of native fields in a conversation without windows: keys from the keyboard buffer,
// the list control's selection from a stand-in display, and what the program data, the
// callback byte and the converse block hold afterwards.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/converse_block.h"
#include "runtime/common/installed.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_split.h"
#include "runtime/converse/native_input.h"
#include "runtime/converse/occurrence_state.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_display.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/key_buffer.h"
#include "tests/runtime/converse/loop_panel.h"

namespace wdx {
namespace {

namespace cd = converse_data;
namespace cn = converse_names;
namespace ca = converse_action;
namespace fa = field_attributes;

constexpr std::int16_t kSpace = 32, kF1 = 315, kF2 = 316, kSetDataPointer = 13, kSetCallbackArea = 43;

// The list control's selection as the window layer would read it.
class ListSelection final : public ItemDisplay {
 public:
  // Copies the text without a terminating zero and returns its length. Each request's kind is
  // recorded too, so a test can check both what was asked for and how often.
  std::size_t get_list_selection(char* buffer, std::size_t capacity, int kind) override {
    kinds.push_back(kind);
    const std::size_t n = std::min(capacity, text.size());
    std::memcpy(buffer, text.data(), n);
    return n;
  }
  std::string text;
  std::vector<int> kinds;
};

// Field 1 of a kind at row 2 with its data at the start of the record, an entry field 2 below it.
test::FieldDef native(char kind, std::int16_t program_length, std::int16_t item_length = 0) {
  test::FieldDef f = test::loop_field(1, 2, 5);
  f.kind(kind);
  f.program_length = program_length;
  // The maximum has to hold the longer of the two lengths: a program length of 4 with an item
  // length of 8 gives 8. This replaces the 10 that loop_field derived from its width.
  f.maximum_length = std::max<std::int16_t>(program_length, item_length);
  f.item_length = item_length;
  f.named("NATIVE");
  return f;
}

class NativeInput : public test::LoopPanel {
 protected:
  void SetUp() override {
    LoopPanel::SetUp();
    display_before_ = installed<ItemDisplay>();
    installed<ItemDisplay>() = &list_;
    // The filler shows how far a write went: a byte that still reads '#' was not touched.
    record_.fill('#');
  }
  void TearDown() override {
    // The earlier display goes back before the panel is torn down, so the pointer does not outlast
    // list_, which is a member of this fixture.
    installed<ItemDisplay>() = display_before_;
    LoopPanel::TearDown();
  }
  void open_with(const test::FieldDef& field) {
    test::LoopPanelSpec spec;
    spec.control_keys = {test::kEnter, test::kEscape, kF1, kF2};
    spec.fields = {field, test::loop_field(2, 6, 5)};
    open(spec);
    // Both areas are handed over by address, so they are fixture members that live as long as the
    // conversation. The start field is set last because open zeroes the converse block.
    ASSERT_EQ(test::dispatch(kSetDataPointer, record_.data()), 0);
    ASSERT_EQ(test::dispatch(kSetCallbackArea, callbacks_.data()), 0);
    set<cd::StartField>(1);
  }
  // One input routine on field 1 with the keys queued; its action.
  std::uint16_t input(std::uint16_t (*routine)(), const std::vector<std::int16_t>& keys) {
    std::vector<std::uint16_t> words(keys.begin(), keys.end());
    if (!words.empty()) send_keystrokes(words.data(), 2 * words.size());
    split_converse_block(block_.data());
    // A failed selection is only reported and the routine still runs: the ASSERT macros return
    // without a value and cannot be used in a function that returns one.
    EXPECT_EQ(select_field(1), 0);
    return routine();
  }
  std::string data(std::size_t n) const { return std::string(record_.begin(), record_.begin() + n); }
  // The field's value item, made for it as a list's display would keep the path shown.
  void keep_value(const std::string& text) {
    ASSERT_EQ(select_field(1), 0);
    std::uint8_t* item = make_occurrence_item(occurrence_item::kValueKind, 0);
    ASSERT_NE(item, nullptr);
    // The whole value is zeroed first, so a text shorter than the value ends in a zero. The text
    // must not be longer than the value size.
    std::memset(item, 0, occurrence_value_size());
    std::memcpy(item, text.data(), text.size());
  }

  ListSelection list_;
  std::array<std::uint8_t, 64> record_{};
  std::array<std::uint8_t, 8> callbacks_{};

 private:
  ItemDisplay* display_before_ = nullptr;
};

struct ListCase {
  const char* name;
  std::int16_t program_length, item_length;
  std::string selection;
  std::vector<std::int16_t> keys;
  std::string data;  // the record's first bytes afterwards
};

// The record is written up to the smaller of the two lengths, and a shorter selection is filled
// with blanks. With 8 and 5, "LONGITEM" gives "LONGI" and the last three '#' stay. With 6 and 6,
// "BETA" gets two blanks and bytes 7 and 8 stay. The key -2 reports a choice in the list; it takes
// the item but the conversation goes on to Escape.
TEST_F(NativeInput, AListBoxTakesItsSelectionCutToTheProgramAndItemLengths) {
  const ListCase cases[] = {
      {"Enter takes the item", 6, 6, "BETA", {test::kEnter}, "BETA  ##"},
      {"a choice takes the item and stays", 6, 6, "GAMMA", {-2, test::kEscape}, "GAMMA ##"},
      {"longer than the program length", 4, 8, "LONGITEM", {test::kEnter}, "LONG####"},
      {"longer than the item length", 8, 5, "LONGITEM", {test::kEnter}, "LONGI###"},
      {"no item selected", 6, 6, "", {test::kEnter}, "      ##"},
      {"leaving takes nothing", 6, 6, "BETA", {test::kTab, test::kEscape}, "########"},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    record_.fill('#');
    list_.text = c.selection;
    open_with(native('l', c.program_length, c.item_length));
    converse(c.keys);
    EXPECT_EQ(data(8), c.data);
    EXPECT_EQ(w<cd::EndingKey>(), c.keys.back());
    // Each case gets a fresh panel. The SetUp that follows leaves the fixture ready for the next
    // case, or for the TearDown that the test framework runs at the end.
    TearDown();
    SetUp();
  }
}

TEST_F(NativeInput, AProtectedListCheckBoxOrScrollBarRefusesTheChoice) {
  for (const char kind : {'l', 'c', 'v'}) {
    SCOPED_TRACE(kind);
    list_.text = "BETA";
    test::FieldDef f = native(kind, 6, 6);
    f.protection('p');
    open_with(f);
    // Space and -2 are the presses and choices that work on unprotected fields in the other tests.
    // Here neither may write data or mark the field as modified.
    converse({kSpace, -2, test::kEnter});
    EXPECT_EQ(data(6), "######");
    EXPECT_NE(names()[cn::Modified::offset], 'y');
    TearDown();
    SetUp();
  }
}

// The press itself does not end the conversation: it marks the field, and Escape then ends it
// while field 1 is still the current one.
TEST_F(NativeInput, ACheckBoxPressedIsModifiedAndTheConversationEndsOnItsKey) {
  open_with(native('c', 1));
  const std::int16_t action = converse({kSpace, test::kEscape});
  EXPECT_NE(action & ca::kEnds, 0) << std::hex << action;
  EXPECT_EQ(w<cd::EndingKey>(), test::kEscape);
  EXPECT_EQ(w<cd::EndField>(), 1);
  EXPECT_EQ(names()[cn::Modified::offset], 'y');
}

TEST_F(NativeInput, ACheckBoxTakesItsOwnMnemonicAsAPress) {
  test::FieldDef f = native('c', 1);
  // The mnemonic is stored as a capital and typed in lower case below, so the match has to ignore
  // case.
  f.attributes[fa::Mnemonic::offset] = 'K';
  open_with(f);
  converse({'k', test::kEscape});
  EXPECT_EQ(w<cd::EndingKey>(), test::kEscape);
  EXPECT_EQ(names()[cn::Modified::offset], 'y');
}

// The routine is called directly so that its own action can be seen. Escape is queued behind the
// press: a routine that wrongly stayed in the field would read it and return another action. The
// group is put after the panel is opened because it names field 1 as its member.
TEST_F(NativeInput, APressOnARadioButtonOfAnAutoSelectGroupLeavesTheField) {
  test::FieldDef f = native('r', 1);
  open_with(f);
  test::GroupDef group;
  group.id = 1;
  group.row = 1;
  group.column = 4;
  group.width = 200;
  group.height = 30;
  group.members = {1};
  group.select = 'a';
  std::vector<std::uint8_t> block = test::group_put_block(group);
  ASSERT_EQ(test::dispatch(test::kPutGroup, block), 0);
  const std::uint16_t action = input(input_check_or_radio, {kSpace, test::kEscape});
  EXPECT_EQ(ca::code_of(action), ca::kButtonPress) << std::hex << action;
  EXPECT_EQ(names()[cn::Modified::offset], 'y') << "the field was not marked";
}

// The same two keys as in the group test, but without a group the press does not leave the field,
// so the routine goes on to read Escape and ends on it.
TEST_F(NativeInput, APressOnARadioButtonOutsideGroupsTogglesAndStays) {
  open_with(native('r', 1));
  const std::uint16_t action = input(input_check_or_radio, {kSpace, test::kEscape});
  EXPECT_NE(action & ca::kEnds, 0) << std::hex << action;
  EXPECT_EQ(w<cd::EndingKey>(), test::kEscape);
}

struct ListKindCase {
  const char* name;
  const char* kind_name;
  std::string kept, selection, data;  // the data before its blanks
  int kind;
};

// The value text of the list box names the kind of list, and the kept value supplies the path to
// which the selection is applied. ".." drops the last directory, "[OLD]" loses its brackets and is
// appended with a backslash, and a file name replaces the pattern. "[-d-]" becomes "d:\" in a
// directory list, while a drive list gives "e:" without the backslash.
TEST_F(NativeInput, AListNamedByItsValueHandsOnThePathDriveOrName) {
  const ListKindCase cases[] = {
      {"up one directory", "DIRLIST", "C:\\DATA\\OLD\\", "..", "C:\\DATA\\", 2},
      {"up from the root stays", "DIRLIST", "C:\\", "[..]", "C:\\", 2},
      {"into a directory", "DIRLIST", "C:\\DATA\\", "[OLD]", "C:\\DATA\\OLD\\", 2},
      {"to a drive", "DIRLIST", "C:\\DATA\\", "[-d-]", "d:\\", 2},
      {"a file in the pattern's directory", "FILELIST", "C:\\DATA\\*.TXT", "A.TXT", "C:\\DATA\\A.TXT", 1},
      {"a drive", "DRVLIST", "", "[-e-]", "e:", 5},
      {"a font", "FONTLIST", "", "Arial", "Arial", 3},
  };
  for (const ListKindCase& c : cases) {
    SCOPED_TRACE(c.name);
    record_.fill('#');
    list_.text = c.selection;
    // SetUp does not empty this list, so without the clear the check for a single request would
    // also count those of earlier cases.
    list_.kinds.clear();
    test::FieldDef f = native('l', 16, 16);
    f.texts[field_text::kValue] = c.kind_name;
    open_with(f);
    if (!c.kept.empty()) keep_value(c.kept);
    converse({test::kEnter});
    // The result is filled with blanks to the full 16 bytes. A case's data must not be longer than
    // that, or the unsigned subtraction would wrap.
    EXPECT_EQ(data(16), c.data + std::string(16 - c.data.size(), ' '));
    ASSERT_EQ(list_.kinds.size(), 1u);
    EXPECT_EQ(list_.kinds[0], c.kind);
    TearDown();
    SetUp();
  }
}

// Three steps right and one left from zero make 2, written as the three digits "002"; the fourth
// byte stays '#'. Callback 1 is the first byte of the callback area, so callbacks_[0] receives the
// same value as a number.
TEST_F(NativeInput, AScrollBarMovesByItsKeysWithinZeroToHundredIntoDataAndCallbackByte) {
  test::FieldDef f = native('h', 3);
  f.base_words = {{20, 1}};  // callback 1
  open_with(f);
  converse({test::kRight, test::kRight, test::kRight, test::kLeft, test::kEscape});
  EXPECT_EQ(data(4), "002#");
  EXPECT_EQ(callbacks_[0], 2);
  EXPECT_EQ(names()[cn::Modified::offset], 'y');
}

TEST_F(NativeInput, TheScrollBarValueStepsAndIsKeptWithinItsRange) {
  struct Step {
    int start, action, value, expected;
  };
  // A page moves by 10 and a line by 1, and the result is held within 0 to 100: 95 plus a page
  // stops at 100, and 0 less one step stays 0. Actions 104 and 105 take the value given instead of
  // stepping, with the same limits, so 250 becomes 100 and -3 becomes 0.
  const Step steps[] = {
      {95, ca::kPageRight, 0, 100}, {0, ca::kCursorLeft, 0, 0},   {50, ca::kPageUp, 0, 40},
      {7, 104, 250, 100},           {7, 105, -3, 0},              {7, 105, 64, 64},
      {7, ca::kDown, 0, 8},         {7, ca::kNone, 0, 7},
  };
  open_with(native('v', 3));
  for (const Step& s : steps) {
    SCOPED_TRACE(s.start * 1000 + s.action);
    ASSERT_EQ(select_field(1), 0);
    // Action 104 puts the bar at the start value, so each step is independent of the one before.
    set_scrollbar_value(104, s.start);
    set_scrollbar_value(s.action, s.value);
    // Adding 1000 and dropping the first digit keeps leading zeros: 8 becomes "1008" and then
    // "008".
    const std::string digits = std::to_string(1000 + s.expected).substr(1);
    EXPECT_EQ(data(3), digits);
  }
}

// A button pressed by Enter or by its mnemonic reports the key code stored in its field, here F1,
// in place of the key that was typed. Escape does not press the button and is reported as itself.
TEST_F(NativeInput, APushButtonEndsWithItsKeyCodeForEnterAndForItsMnemonic) {
  struct ButtonCase {
    const char* name;
    std::int16_t key;
    std::int16_t ending;
  };
  const ButtonCase cases[] = {{"Enter", test::kEnter, kF1}, {"its mnemonic", 'o', kF1}, {"Escape", test::kEscape, test::kEscape}};
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::FieldDef f = native('p', 0);
    f.base_words = {{34, kF1}};
    f.attributes[fa::Mnemonic::offset] = 'O';
    open_with(f);
    const std::int16_t action = converse({c.key});
    EXPECT_NE(action & ca::kEnds, 0) << std::hex << action;
    EXPECT_EQ(w<cd::EndingKey>(), c.ending);
    TearDown();
    SetUp();
  }
}

TEST_F(NativeInput, AFieldIsEnteredByAClickOnlyWhenTheClickBroughtIt) {
  struct ClickCase {
    const char* name;
    std::int16_t next_field, panel_switch, key, value;
    int expected;
  };
  // A pending field counts as clicked when the ending key is -10. When the key is -4, the field
  // exit, the ending value holds what caused it, so -4 with -10 is a click and -4 with Tab is not.
  // A window switch counts even though its key is Tab and no field is pending.
  const ClickCase cases[] = {
      {"no pending field", 0, 0, -10, 0, 0},
      {"a field click", 1, 0, -10, 0, 1},
      {"a Tab to it", 1, 0, test::kTab, 0, 0},
      {"a click reported on field exit", 1, 0, -4, -10, 1},
      {"a key reported on field exit", 1, 0, -4, test::kTab, 0},
      {"a window switch", 0, 2, test::kTab, 0, 1},
  };
  open_with(native('e', 8));
  converse({test::kEscape});
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    ConverseWaitState& cells = converse_wait_state();
    // All four inputs are written for each case, so none of them keeps a value from the case
    // before.
    cells.next_field = c.next_field;
    cells.panel_switch = c.panel_switch;
    set<cd::EndingKey>(c.key);
    set<cd::EndingValue>(c.value);
    EXPECT_EQ(entered_by_click(), c.expected);
  }
  // The wait state is shared and the last case leaves a panel switch in it, so it is cleared
  // before the panel is torn down.
  converse_wait_state() = ConverseWaitState{};
}

TEST_F(NativeInput, ASystemEntryLeftUntouchedKeepsTheProgramData) {
  open_with(native('e', 6));
  // The data is written after opening and before the conversation, so a field that stored its own
  // blank contents on exit would destroy it. Tab leaves the field and Escape ends the conversation
  // on field 2.
  std::memcpy(record_.data(), "ABCDEF", 6);
  const std::int16_t action = converse({test::kTab, test::kEscape});
  EXPECT_NE(action & ca::kEnds, 0);
  EXPECT_EQ(data(6), "ABCDEF");
  EXPECT_EQ(w<cd::EndField>(), 2);
  EXPECT_NE(names()[cn::Modified::offset], 'y');
}

}  // namespace
}  // namespace wdx
