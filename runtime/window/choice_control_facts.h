// What the creators of buttons, combo boxes and scroll bars read of the current field, and the
// control-id and size rules they share. Free of Windows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

struct ChoiceFieldFacts {
  bool present = false;
  std::int16_t number = 0;
  std::uint8_t kind = 0;
  std::uint8_t type = 0;        // attributes 30 without the hidden-for-repaint bit
  std::uint8_t protection = 0;  // attributes 31
  std::uint8_t flags48 = 0, flags51 = 0;
  std::uint8_t case_letter = 0;  // attributes 62
  std::uint8_t entry_style = 0;  // attributes 65
  std::uint8_t border = 0;       // attributes 72
  std::int16_t width = 0, height = 0;  // tenths
  std::int16_t item_length = 0;
  std::int16_t colour = 0;  // the field colour
};

ChoiceFieldFacts current_choice_field();

namespace choice_flags {
inline constexpr std::uint8_t kAllowColourChange = 0x04;  // attributes 48
inline constexpr std::uint8_t kNoIntegralHeight = 0x01;   // attributes 48
inline constexpr std::uint8_t kSingleValueList = 0x08;    // attributes 48
inline constexpr std::uint8_t kMultiLineButton = 0x10;    // attributes 51
inline constexpr std::uint8_t kHiddenForRepaint = 0x80;   // attributes 30
inline constexpr std::uint8_t kShown = 0x01;              // the field's state byte
}  // namespace choice_flags

// 1000 + n, or 6000 + n for a control the runtime colours or draws.
int choice_control_id(std::int16_t number, bool runtime_coloured);

// The text length of the current field's caption (text 1) with trailing blanks and NULs cut.
std::size_t current_caption_length();

// The current window's cell in whole pixels (never 0).
std::int16_t cell_width_pixels();
std::int16_t cell_height_pixels();

// A default height in tenths of a row that gives about that many pixels whatever the cell.
inline std::int16_t tenths_for_pixels(int pixels, std::int16_t cell_height) {
  return static_cast<std::int16_t>(pixels * 10 / (cell_height > 0 ? cell_height : 1));
}

bool printing_panel();
// Texts cross the control boundary as UTF-8 converted to wide characters (?IBM 32).
bool utf8_controls();

}  // namespace wdx
