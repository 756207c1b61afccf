// The operations of the theme services by their numbers, and the theme class, part and state
// each drawing operation draws with. The numbers are the callers'; no window is needed here.
#pragma once

#include <cstdint>

namespace wdx {

enum class ThemeOperation {
  toolbar_hot,         // 0
  toolbar_pressed,     // 1 and 8 or more
  edit_border_colour,  // 2
  theme_off,           // 3
  visual_styles,       // 4
  radio_glyph,         // 5
  check_glyph,         // 6
  themes_active,       // 7
  none,                // below 0
};

ThemeOperation theme_operation(int number);

// What a drawing operation draws: a part of a theme class in a state; no class for the others.
struct ThemedPart {
  const wchar_t* theme_class = nullptr;
  int part = 0;
  int state = 0;
};

// For the glyphs, `checked` (the caller's extra word) non-zero draws the checked state.
ThemedPart themed_part(ThemeOperation operation, std::intptr_t checked);

// The part and state whose border colour an edit frame takes, and the property asked for.
inline constexpr wchar_t kEditThemeClass[] = L"Edit";
inline constexpr int kEditTextPart = 1;       // EP_EDITTEXT
inline constexpr int kEditNormalState = 1;    // ETS_NORMAL
inline constexpr int kBorderColourProperty = 3801;  // TMT_BORDERCOLOR

}  // namespace wdx
