// The styles, ids and default heights of buttons, combo boxes and scroll bars by field facts.
#include "runtime/window/choice_control_plans.h"

#include <gtest/gtest.h>

namespace wdx {
namespace {

namespace cs = control_style;

// An unprotected field to start from, which the tests then vary. The default number 7 is what the
// expected ids 1007 and 6007 end in.
ChoiceFieldFacts facts(char kind, std::int16_t number = 7) {
  ChoiceFieldFacts field;
  field.present = true;
  field.kind = static_cast<std::uint8_t>(kind);
  field.number = number;
  field.protection = ' ';
  return field;
}

// A height of 0 asks for the default one, and tenths is the height expected back, in tenths of a
// row.
struct PushCase {
  const char* what;
  std::int16_t colour;
  std::uint8_t flags48, flags51;
  std::int16_t height;
  bool hidden;
  std::uint32_t style;
  int id;
  std::int16_t tenths;
};

// The id is the field's number plus 1000 for a button the window system colours and plus 6000 for
// one the runtime colours. A colour change being allowed is enough for the second, even with
// colour 0. The default height is 15 tenths of a 16-pixel row, 24 pixels.
const PushCase kPushCases[] = {
    {"plain", 0, 0, 0, 0, false, cs::kChild | cs::kVisible, 1007, 15},
    {"colour 1 is the system's", 1, 0, 0, 0, false, cs::kChild | cs::kVisible, 1007, 15},
    {"colour 2 is the runtime's", 2, 0, 0, 0, false, cs::kChild | cs::kVisible, 6007, 15},
    {"colour change allowed", 0, 0x04, 0, 0, false, cs::kChild | cs::kVisible, 6007, 15},
    {"multi-line", 0, 0, 0x10, 0, false, cs::kChild | cs::kVisible | cs::kMultiLine, 1007, 15},
    {"hidden", 0, 0, 0, 0, true, cs::kChild, 1007, 15},
    {"own height", 0, 0, 0, 30, false, cs::kChild | cs::kVisible, 1007, 30},
};

TEST(PushButtonPlans, FollowColourFlagsAndProtection) {
  for (const PushCase& c : kPushCases) {
    ChoiceFieldFacts field = facts('p');
    field.colour = c.colour;
    field.flags48 = c.flags48;
    field.flags51 = c.flags51;
    field.height = c.height;
    // The last argument is the row's height in pixels, needed to turn the default pixel height
    // into tenths of a row; a height of the field's own, like 30, passes through unchanged.
    const ControlPlan plan = push_button_plan(field, c.hidden, 16);
    EXPECT_EQ(plan.style, c.style) << c.what;
    EXPECT_EQ(plan.id, c.id) << c.what;
    EXPECT_EQ(plan.height, c.tenths) << c.what;
  }
  // About 24 pixels whatever the cell.
  EXPECT_EQ(push_button_plan(facts('p'), false, 12).height, 20);
  // The default is 240 divided by the row's height: 240 / 16 = 15 and 240 / 12 = 20. A row height
  // of 0 counts as 1, which avoids the division by zero and gives 240.
  EXPECT_EQ(push_button_plan(facts('p'), false, 0).height, 240);
}

TEST(CheckRadioPlans, AColouredBoxIsOwnerDrawnWithTheRuntimesId) {
  ChoiceFieldFacts check = facts('c');
  EXPECT_EQ(check_radio_plan(check, 16).style, cs::kChild | cs::kVisible | cs::kAutoCheckBox);
  // Unlike a push button, a check box has the 6000 id even without a colour; the colour changes
  // its style and not its id range.
  EXPECT_EQ(check_radio_plan(check, 16).id, 6007);
  EXPECT_EQ(check_radio_plan(check, 16).height, 10);  // about 16 pixels
  check.colour = 3;
  EXPECT_EQ(check_radio_plan(check, 16).style, cs::kChild | cs::kVisible | cs::kOwnerDraw);
  ChoiceFieldFacts radio = facts('r', 12);
  EXPECT_EQ(check_radio_plan(radio, 16).style, cs::kChild | cs::kVisible | cs::kAutoRadioButton);
  // Colour 1 already makes a radio button owner-drawn, although the same colour leaves a push
  // button to the window system.
  radio.colour = 1;
  EXPECT_EQ(check_radio_plan(radio, 16).style, cs::kChild | cs::kVisible | cs::kOwnerDraw);
  EXPECT_EQ(check_radio_plan(radio, 16).id, 6012);
}

struct ComboCase {
  const char* what;
  std::uint8_t type, protection, entry_style, case_letter, flags48;
  std::uint32_t style;
};

// No visible bit, so a combo box is planned hidden in these cases, where the push buttons not
// marked hidden, the boxes and the bars are planned visible.
constexpr std::uint32_t kComboBase = cs::kChild | cs::kVerticalScroll;

// The protection letters differ in effect: 'p' turns a drop-down into a list, while 'y' keeps the
// edit part and merely drops the upper-case style. A blank and a 0 both count as unprotected, as
// the lower-case row shows.
const ComboCase kComboCases[] = {
    {"drop-down with an edit part", 0, ' ', 0, 0, 0, kComboBase | cs::kComboDropDown},
    {"drop-down list", 1, ' ', 0, 0, 0, kComboBase | cs::kComboDropDownList},
    {"simple", 2, ' ', 0, 0, 0, kComboBase | cs::kComboSimple},
    {"protected: a list", 0, 'p', 0, 0, 0, kComboBase | cs::kComboDropDownList},
    {"simple stays simple when protected", 2, 'p', 0, 0, 0, kComboBase | cs::kComboSimple},
    {"sorted", 0, ' ', 'o', 0, 0, kComboBase | cs::kComboDropDown | cs::kComboSort},
    {"upper case", 0, ' ', 0, 'u', 0, kComboBase | cs::kComboDropDown | cs::kComboUpperCase},
    {"lower case", 0, 0, 0, 'l', 0, kComboBase | cs::kComboDropDown | cs::kComboLowerCase},
    {"no case while protected", 0, 'y', 0, 'u', 0, kComboBase | cs::kComboDropDown},
    {"no integral height", 0, ' ', 0, 0, 0x01, kComboBase | cs::kComboDropDown | cs::kComboNoIntegralHeight},
};

TEST(ComboPlans, FollowTypeProtectionStyleAndCase) {
  for (const ComboCase& c : kComboCases) {
    ChoiceFieldFacts field = facts('o');
    field.type = c.type;
    field.protection = c.protection;
    field.entry_style = c.entry_style;
    field.case_letter = c.case_letter;
    field.flags48 = c.flags48;
    EXPECT_EQ(combo_plan(field).style, c.style) << c.what;
    // The id stays in the 6000 range throughout the table, with no colour set.
    EXPECT_EQ(combo_plan(field).id, 6007) << c.what;
  }
}

TEST(ScrollBarPlans, HaveTheirDirectionAndColourId) {
  ChoiceFieldFacts bar = facts('h');
  EXPECT_EQ(scroll_bar_plan(bar).style, cs::kChild | cs::kVisible | cs::kBarHorizontal);
  EXPECT_EQ(scroll_bar_plan(bar).id, 1007);
  // The same facts are turned into a vertical bar with colour 2, so the style follows the kind and
  // the id the colour: 1007 for colour 0, 6007 for colour 2.
  bar.kind = 'v';
  bar.colour = 2;
  EXPECT_EQ(scroll_bar_plan(bar).style, cs::kChild | cs::kVisible | cs::kBarVertical);
  EXPECT_EQ(scroll_bar_plan(bar).id, 6007);
}

}  // namespace
}  // namespace wdx
