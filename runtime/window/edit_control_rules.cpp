/*
 * Works out, from a field's letters and numbers alone, how its entry control looks and which
 * characters of a value it shows. One multi-line test, which a secure entry fails, decides between
 * the two families of style bits. The functions for the shown part return an offset and a length
 * into the caller's value and copy nothing, so the result holds just as long as that value does.
 */
#include "runtime/window/edit_control_rules.h"

#include <algorithm>

#include "runtime/text/conversions.h"

namespace wdx {

namespace es = edit_style;

namespace {

// Pixels times ten, so dividing by the row height gives tenths of a row: on 16-pixel rows 12, 14
// and 15.
constexpr std::int32_t kPlainPixels = 192, kFramedPixels = 224, kLinedPixels = 240;
constexpr int kLargestSpinDigits = 9;

std::size_t leading_blanks(const char* value, std::size_t length) {
  std::size_t n = 0;
  while (n < length && value[n] == ' ') ++n;
  return n;
}

// Trailing characters go first and leading blanks are counted within what remains, so the
// subtraction can't go below 0. An aligned "  ab  " of length 6 becomes first 2, length 2.
ShownPart trimmed_part(const char* value, int length, bool aligned) {
  ShownPart part;
  part.length = static_cast<std::size_t>(trimmed_length(value, length));
  if (aligned) {
    part.first = leading_blanks(value, part.length);
    part.length -= part.first;
  }
  return part;
}

}  // namespace

bool is_multi_line_style(std::uint8_t usage) { return usage == 'm' || usage == 's' || usage == 'h'; }

bool edit_is_multi_line(const EditFieldLetters& field) {
  return is_multi_line_style(field.usage) && field.protection != 's';
}

std::uint32_t edit_control_style(const EditFieldLetters& field) {
  std::uint32_t style = es::kChild | es::kVisible;
  if (field.border == 'l' || field.border == 'L') style |= es::kBorder;
  if (edit_is_multi_line(field)) {
    style |= es::kMultiLine;
    if (field.usage == 's' || field.usage == 'h') style |= es::kVerticalScroll | es::kAutoVerticalScroll;
    if (field.usage == 'h') style |= es::kHorizontalScroll | es::kAutoHorizontalScroll;
    // Return goes into the text just where the field is unprotected; otherwise the control leaves
    // the key to its surroundings.
    if ((field.protection == ' ' || field.protection == 0) && !field.no_return) style |= es::kWantReturn;
  } else {
    style |= es::kAutoHorizontalScroll;
  }
  if (field.justify == 'r') style |= es::kRight;
  if (field.justify == 'c') style |= es::kCentre;
  if (field.protection == 's') style |= es::kPassword;
  if (field.case_letter == 'u') style |= es::kUpperCase;
  if (field.case_letter == 'l') style |= es::kLowerCase;
  // EM_LINESCROLL has no effect on a single-line control, so a flowing member needs this bit to be
  // scrolled sideways.
  if (field.flowing_member) style |= es::kMultiLine;
  if (field.child_window) style |= es::kClipSiblings;
  return style;
}

std::int32_t edit_height_tenths(std::int16_t field_height, std::uint8_t border, std::int32_t cell_height_pixels) {
  if (field_height != 0) return field_height + (border == 't' ? 1 : 0);
  // A cell height of 0 would divide by zero; it counts as 1.
  const std::int32_t cell = std::max<std::int32_t>(cell_height_pixels, 1);
  if (border == 'f') return kFramedPixels / cell;
  if (border == 'l' || border == 'L') return kLinedPixels / cell;
  return kPlainPixels / cell;
}

std::int32_t scroll_bar_entry_width(std::int16_t width_tenths, std::int32_t cell_width_pixels,
                                    std::int32_t bar_width, CellConversion tenth_columns) {
  // Both terms are in tenths of a pixel. A field narrower than the bar makes this negative, which
  // the last step holds at 0.
  const std::int32_t inner = static_cast<std::int32_t>(width_tenths) * cell_width_pixels - 10 * bar_width;
  return std::max<std::int32_t>(tenth_columns(inner) + bar_width, 0);
}

SpinRange spin_range(std::int16_t program_length) {
  const int digits = std::min<int>(program_length, kLargestSpinDigits);
  std::int32_t high = 0;
  // Length 3 multiplies up to 1000 and gives 999; length 12 is held to 9 digits and gives
  // 999999999.
  if (digits > 0) {
    high = 1;
    for (int i = 0; i < digits; ++i) high *= 10;
    high -= 1;
  }
  return {0, high};
}

ShownPart single_line_shown_part(const char* value, int length, bool aligned, bool as_given) {
  if (value == nullptr) return {};
  // Widened before the sign is turned, since the smallest int has no positive counterpart in 32
  // bits.
  const std::size_t whole = static_cast<std::size_t>(length < 0 ? -static_cast<std::int64_t>(length) : length);
  ShownPart part{0, as_given || length < 0 ? whole : static_cast<std::size_t>(trimmed_length(value, length))};
  if (aligned) {
    part.first = leading_blanks(value, part.length);
    part.length -= part.first;
  }
  return part;
}

ShownPart multi_line_shown_part(const char* value, int length, std::int16_t program_length, bool with_data_record,
                                bool aligned) {
  if (value == nullptr || length <= 0) return {};
  // With program length 50, a value of 50 or more is cut to 49, while one of 49 stays whole.
  if (with_data_record && program_length > 0 && length >= program_length) length = program_length - 1;
  return trimmed_part(value, length, aligned);
}

EditSelection edit_selection_for(std::int16_t start, std::int16_t length) {
  switch (length) {
    // For EM_SETSEL a start of -1 drops the selection, and 0 with end -1 takes the whole text.
    case 0: return {-1, -1, false};
    case -2: return {0, -1, true};
    case -1: return {start, start, false};
    default: return {start, start + length, false};
  }
}

}  // namespace wdx
