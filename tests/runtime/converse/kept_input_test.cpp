// The kept input of a field whose validation failed while a child conversation switched
// panels: the whole text, up to a field's 500 characters, and only in that case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/kept_input.h"
#include "runtime/window/converse_wait_state.h"
#include "tests/runtime/converse/converse_panel.h"

namespace wdx {
namespace {

// Of the child modes tried here, 'x' is the one under which the text is kept; 0 and 'y' keep
// nothing.
constexpr int kChildMode = 'x';
// The same action with the override bit added, 0x46B | 0x800 = 0xC6B, keeps the text as well.
constexpr std::uint16_t kSwitch = 0x46B;

class KeptInputTest : public test::ConversePanelTest {
 protected:
  void SetUp() override {
    test::ConversePanelTest::SetUp();
    test::PanelSpec spec;
    spec.name = "KEPT";
    test::FieldSpec f;
    f.number = 4;
    f.name = "REMARKS";
    f.program_length = 500;
    spec.fields = {f};
    load(spec);
    select(4);
    // Cleared after the select, so that a 4 found here later can only have been put there by
    // restoring the text.
    converse_wait_state().next_field = 0;
  }
};

TEST_F(KeptInputTest, AllFiveHundredCharactersOfAFieldComeBack) {
  std::string text(500, ' ');
  // The letters run through the alphabet, so the last one, at 499, is 'F' (499 % 26 = 5). A
  // shifted or shortened copy would not compare equal.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('A' + i % 26);
  note_validation_start(text.data(), text.size(), kSwitch, kChildMode);
  ASSERT_TRUE(has_kept_input());
  std::string back(500, '.');
  EXPECT_EQ(restore_kept_input(back.data(), back.size()), 1);
  EXPECT_EQ(back, text);
  EXPECT_FALSE(has_kept_input());
  EXPECT_EQ(converse_wait_state().next_field, 4);  // the field is taken again
  // The first restore used up the text, so a second one reports 0.
  EXPECT_EQ(restore_kept_input(back.data(), back.size()), 0);
}

TEST_F(KeptInputTest, ALongerTextKeepsAFieldsWorthAndASmallerRoomTakesWhatFits) {
  const std::string text(600, 'Q');
  note_validation_start(text.data(), text.size(), kSwitch, kChildMode);
  EXPECT_EQ(converse_layer_state().kept_input.length, kKeptInputSize);
  std::vector<char> room(12, '.');
  // A guard just behind the 12 characters of room. Restoring one character too many would
  // overwrite the '!'.
  room.push_back('!');
  EXPECT_EQ(restore_kept_input(room.data(), 12), 1);
  EXPECT_EQ(std::string(room.begin(), room.end()), std::string(12, 'Q') + "!");
}

TEST_F(KeptInputTest, OnlyAWindowSwitchOfAChildConversationKeepsTheText) {
  struct Case {
    std::uint16_t action;
    int child_mode;
    bool kept;
  };
  const Case cases[] = {{kSwitch, kChildMode, true}, {0xC6B, kChildMode, true}, {0x205, kChildMode, false},
                        {kSwitch, 0, false},          {kSwitch, 'y', false}};
  for (const Case& c : cases) {
    // Nothing is reset between the cases. The third follows one that kept its text, so its false
    // also shows that the earlier text was dropped.
    note_validation_start("TEXT", 4, c.action, c.child_mode);
    EXPECT_EQ(has_kept_input(), c.kept) << std::hex << c.action << " " << c.child_mode;
  }
  // Any other validation empties it.
  note_validation_start("TEXT", 4, kSwitch, kChildMode);
  note_validation_start("OTHER", 5, 0x205, kChildMode);
  EXPECT_FALSE(has_kept_input());
}

}  // namespace
}  // namespace wdx
