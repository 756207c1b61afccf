/*
 * Translates a caller's operation number into a named operation, and a drawing operation into the
 * theme class, part and state to draw. The two steps are separate lookups without side effects:
 * number 5 becomes radio_glyph, which with a non-zero checked word gives class Button, part 2,
 * state 5.
 */
#include "runtime/window/theme_operations.h"

#include <array>

namespace wdx {

namespace {

// The position is the operation number, so the order must not change; an entry added at the end
// would take number 8 away from toolbar_pressed.
constexpr std::array kNumbered = {
    ThemeOperation::toolbar_hot,   ThemeOperation::toolbar_pressed, ThemeOperation::edit_border_colour,
    ThemeOperation::theme_off,     ThemeOperation::visual_styles,   ThemeOperation::radio_glyph,
    ThemeOperation::check_glyph,   ThemeOperation::themes_active,
};

// The window system's numbers of these parts and states.
constexpr int kToolbarButtonPart = 1;  // TP_BUTTON
constexpr int kToolbarHotState = 2;    // TS_HOT
constexpr int kToolbarPressedState = 3;  // TS_PRESSED
constexpr int kRadioButtonPart = 2;    // BP_RADIOBUTTON
constexpr int kCheckBoxPart = 3;       // BP_CHECKBOX
constexpr int kGlyphUnchecked = 1;     // RBS_UNCHECKEDNORMAL, CBS_UNCHECKEDNORMAL
constexpr int kGlyphChecked = 5;       // RBS_CHECKEDNORMAL, CBS_CHECKEDNORMAL

}  // namespace

ThemeOperation theme_operation(int number) {
  if (number < 0) return ThemeOperation::none;
  if (number >= static_cast<int>(kNumbered.size())) return ThemeOperation::toolbar_pressed;
  return kNumbered[static_cast<std::size_t>(number)];
}

ThemedPart themed_part(ThemeOperation operation, std::intptr_t checked) {
  const int glyph_state = checked != 0 ? kGlyphChecked : kGlyphUnchecked;
  switch (operation) {
    case ThemeOperation::toolbar_hot: return {L"Toolbar", kToolbarButtonPart, kToolbarHotState};
    case ThemeOperation::toolbar_pressed: return {L"Toolbar", kToolbarButtonPart, kToolbarPressedState};
    case ThemeOperation::radio_glyph: return {L"Button", kRadioButtonPart, glyph_state};
    case ThemeOperation::check_glyph: return {L"Button", kCheckBoxPart, glyph_state};
    // Leaves the class null for the operations that draw no part.
    default: return {};
  }
}

}  // namespace wdx
