// The window styles, ids and default heights of button, combo-box and scroll-bar controls as
// a field's facts decide them, free of Windows (the style bits are the window system's values,
// checked against its headers where the controls are made).
#pragma once

#include <cstdint>

#include "runtime/window/choice_control_facts.h"

namespace wdx {

namespace control_style {
inline constexpr std::uint32_t kChild = 0x40000000, kVisible = 0x10000000, kVerticalScroll = 0x00200000;
inline constexpr std::uint32_t kPushButton = 0x0, kDefaultPushButton = 0x1, kAutoCheckBox = 0x3,
                               kAutoRadioButton = 0x9, kOwnerDraw = 0xB, kButtonTypeMask = 0xF,
                               kMultiLine = 0x2000;
inline constexpr std::uint32_t kComboSimple = 0x1, kComboDropDown = 0x2, kComboDropDownList = 0x3,
                               kComboSort = 0x100, kComboNoIntegralHeight = 0x400, kComboLowerCase = 0x4000,
                               kComboUpperCase = 0x2000;
inline constexpr std::uint32_t kBarHorizontal = 0x0, kBarVertical = 0x1;
}  // namespace control_style

struct ControlPlan {
  std::uint32_t style = 0;
  int id = 0;
  std::int16_t height = 0;  // tenths of a row
};

// hidden: the field's protection is 'h'.
ControlPlan push_button_plan(const ChoiceFieldFacts& field, bool hidden, std::int16_t cell_height);
ControlPlan check_radio_plan(const ChoiceFieldFacts& field, std::int16_t cell_height);
ControlPlan combo_plan(const ChoiceFieldFacts& field);
ControlPlan scroll_bar_plan(const ChoiceFieldFacts& field);

}  // namespace wdx
