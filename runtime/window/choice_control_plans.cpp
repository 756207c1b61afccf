/*
 * Turns the facts of a field into the style bits, control id and height its control is created
 * with. The functions depend on their arguments alone and keep no state. Buttons get a default
 * height when the field has none, while combo boxes and scroll bars pass a height of 0 on for the
 * caller to handle.
 */
#include "runtime/window/choice_control_plans.h"

namespace wdx {

namespace {

namespace cs = control_style;
namespace cf = choice_flags;

constexpr int kPushButtonPixels = 24;
constexpr int kCheckButtonPixels = 16;
constexpr std::uint8_t kDropDownListType = 1, kSimpleType = 2;
constexpr std::uint8_t kProtectedList = 'p';
constexpr std::uint8_t kSortedStyle = 'o';

bool colour_change_allowed(const ChoiceFieldFacts& field) { return (field.flags48 & cf::kAllowColourChange) != 0; }

}  // namespace

ControlPlan push_button_plan(const ChoiceFieldFacts& field, bool hidden, std::int16_t cell_height) {
  ControlPlan plan;
  // Heights are tenths of a row: 24 pixels with a cell of 16 give 24 * 10 / 16 = 15.
  plan.height = field.height != 0 ? field.height : tenths_for_pixels(kPushButtonPixels, cell_height);
  // Field 12 gets id 6012 with colour 2, but 1012 with colour 1 unless its colour may change.
  plan.id = choice_control_id(field.number, field.colour >= 2 || colour_change_allowed(field));
  plan.style = cs::kChild | cs::kPushButton;
  if (!hidden) plan.style |= cs::kVisible;
  if ((field.flags51 & cf::kMultiLineButton) != 0) plan.style |= cs::kMultiLine;
  return plan;
}

ControlPlan check_radio_plan(const ChoiceFieldFacts& field, std::int16_t cell_height) {
  ControlPlan plan;
  plan.height = field.height != 0 ? field.height : tenths_for_pixels(kCheckButtonPixels, cell_height);
  plan.style = cs::kChild | cs::kVisible |
               (field.kind == 'c' ? cs::kAutoCheckBox : cs::kAutoRadioButton);
  // Every 64-bit Windows is version 4 or later: the runtime colours every check box and radio
  // button, and draws those in a colour of their own.
  plan.id = choice_control_id(field.number, true);
  // The button type is replaced and the other bits stay: 0x3 or 0x9 becomes 0xB.
  if (field.colour > 0) plan.style = (plan.style & ~cs::kButtonTypeMask) | cs::kOwnerDraw;
  return plan;
}

ControlPlan combo_plan(const ChoiceFieldFacts& field) {
  ControlPlan plan;
  // Unlike the other plans this one leaves out kVisible.
  plan.style = cs::kChild | cs::kVerticalScroll;
  // The simple type is tested first, so it wins even over a protection of 'p'.
  if (field.type == kSimpleType) {
    plan.style |= cs::kComboSimple;
  } else if (field.type == kDropDownListType || field.protection == kProtectedList) {
    plan.style |= cs::kComboDropDownList;
  } else {
    plan.style |= cs::kComboDropDown;
  }
  if (field.entry_style == kSortedStyle) plan.style |= cs::kComboSort;
  // Case conversion is for fields that take typed input; a protection other than blank or 0 gets
  // neither style.
  if (field.protection == ' ' || field.protection == 0) {
    if (field.case_letter == 'l') plan.style |= cs::kComboLowerCase;
    if (field.case_letter == 'u') plan.style |= cs::kComboUpperCase;
  }
  if ((field.flags48 & cf::kNoIntegralHeight) != 0) plan.style |= cs::kComboNoIntegralHeight;
  // Every 64-bit Windows is version 4 or later: the runtime colours every combo box.
  plan.id = choice_control_id(field.number, true);
  plan.height = field.height;
  return plan;
}

ControlPlan scroll_bar_plan(const ChoiceFieldFacts& field) {
  ControlPlan plan;
  plan.style = cs::kChild | cs::kVisible | (field.kind == 'h' ? cs::kBarHorizontal : cs::kBarVertical);
  plan.id = choice_control_id(field.number, field.colour >= 2 || colour_change_allowed(field));
  plan.height = field.height;
  return plan;
}

}  // namespace wdx
