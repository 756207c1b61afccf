// The rules of a system entry's EDIT control that need no window: its styles from the field's
// letters, its height, the range of a spin entry, the part of a value that is shown and what a
// selection request sends, and the width ?OSB gives an entry with a vertical bar. Style bits carry the window system's values (checked against its
// headers where the control is made).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/window/cell_metrics.h"

namespace wdx {

namespace edit_style {
inline constexpr std::uint32_t kChild = 0x40000000, kVisible = 0x10000000, kBorder = 0x00800000,
                               kVerticalScroll = 0x00200000, kHorizontalScroll = 0x00100000,
                               kClipSiblings = 0x04000000;
inline constexpr std::uint32_t kCentre = 0x0001, kRight = 0x0002, kMultiLine = 0x0004, kUpperCase = 0x0008,
                               kLowerCase = 0x0010, kPassword = 0x0020, kAutoVerticalScroll = 0x0040,
                               kAutoHorizontalScroll = 0x0080, kWantReturn = 0x1000;
}  // namespace edit_style

// The letters and marks of a field that shape its control.
struct EditFieldLetters {
  std::uint8_t usage = 0;       // entry style (attributes 65): 'm', 's', 'h' multi-line, 'b' spin
  std::uint8_t protection = 0;  // attributes 31: 's' secure
  std::uint8_t justify = 0;     // attributes 58
  std::uint8_t case_letter = 0; // the field's case mode: 'u', 'l'
  std::uint8_t border = 0;      // attributes 72
  bool no_return = false;       // attributes 51 bit 0x20
  bool flowing_member = false;  // in a repeat group whose horizontal step is -1
  bool child_window = false;    // the window's owner word is not 0
};

// Whether an entry style is one of the multi-line ones ('m', 's', 'h').
bool is_multi_line_style(std::uint8_t usage);
// Whether the control is multi-line: a multi-line style that is not a secure entry.
bool edit_is_multi_line(const EditFieldLetters& field);
std::uint32_t edit_control_style(const EditFieldLetters& field);

// The control's height in tenths of a row: the field's height, else about 19, 22 or 24 pixels
// by border in rows of that many pixels; a border 't' with a given height gets a tenth more.
std::int32_t edit_height_tenths(std::int16_t field_height, std::uint8_t border, std::int32_t cell_height_pixels);

// ?OSB: the width of an entry with a vertical scroll bar, tenth_columns(width in tenths x cell
// width - 10 x bar width) + bar width. On a cell one pixel wide that is the field's width; on
// wider cells it is far wider, and is kept so. Never below 0.
std::int32_t scroll_bar_entry_width(std::int16_t width_tenths, std::int32_t cell_width_pixels,
                                    std::int32_t bar_width, CellConversion tenth_columns);

// A spin entry counts from 0 to 10^p - 1 for a program length p, p held to 9 so the range
// stays inside 32 bits; a length of 0 or less gives 0 to 0.
struct SpinRange {
  std::int32_t low = 0;
  std::int32_t high = 0;
  bool operator==(const SpinRange&) const = default;
};
SpinRange spin_range(std::int16_t program_length);

// The part of a value a single-line entry shows: a length of 0 or more loses the trailing
// blanks and NULs unless taken as given (a flowing repeat-group member), a negative one is
// taken whole as its absolute value; a right- or centre-justified field loses the leading
// blanks too. Never beyond the value.
struct ShownPart {
  std::size_t first = 0;
  std::size_t length = 0;
  bool operator==(const ShownPart&) const = default;
};
ShownPart single_line_shown_part(const char* value, int length, bool aligned, bool as_given);
// A multi-line entry's part: cut to the program length - 1 when it reaches the program length
// (with a data record), then trimmed; leading blanks go for aligned fields.
ShownPart multi_line_shown_part(const char* value, int length, std::int16_t program_length, bool with_data_record,
                                bool aligned);

// What a selection request sends: EM_SETSEL's two words, after a button-up when asked.
struct EditSelection {
  std::int32_t start = 0;
  std::int32_t end = 0;
  bool release_button = false;
  bool operator==(const EditSelection&) const = default;
};
// Length 0 removes the selection, -2 selects everything (after a button-up), -1 puts the caret
// at start, other lengths select start .. start + length.
EditSelection edit_selection_for(std::int16_t start, std::int16_t length);

}  // namespace wdx
