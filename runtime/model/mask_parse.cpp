// Parsing typed text through an edit mask: numbers are taken apart at the decimal character
// and laid into the data's integer and decimal places right-aligned, zero-filled, with the
// sign overpunched or (?SGN) after the digits; dates go to their program date order; other
// fields keep the characters of their data positions. Mode 'v' reports the first error.
#include "runtime/model/mask_parse.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "runtime/model/mask_dates.h"
#include "runtime/text/trailing_sign.h"
#include "runtime/text/codepage.h"
#include "runtime/text/text_services.h"

namespace wdx {

namespace {

constexpr char kBlank = ' ';
constexpr char kProgramData = 'p';
constexpr char kValidate = 'v';
constexpr std::size_t kSize = kExpandedMaskSize;
constexpr int kMaxTypedYear = 8;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Writes value in count digits with leading zeros.
void put_number(char* out, int value, int count) {
  // Filled from the last place back, so 7 in three places gives 007.
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// The state of one parse. The mask, field and layout are borrowed from the facts and must outlive
// it, while work and scan change when a decimal character is put in. The data length may be the
// program length instead of the mask's.
struct Parse {
  const MaskField& field;
  const char* mask;  // expanded
  const MaskLayout& layout;
  int decimal_places;
  char* work;        // the typed text, kSize + 2 bytes
  int scan;          // characters of it that are read
  int data_length;
  char mode;
  char* data;
};

// Without a typed decimal character and with Assume decimal on, the last digits typed are the
// decimals: the decimal character goes in before them. The answer is its place, or an error.
int assume_decimal_point(Parse& p, int decimals) {
  const int n = p.scan;
  // Digits are counted back from the end of the text: 1234 in eight characters with two decimals
  // stops at index 2 and becomes 12.34.
  left_justify_text(p.work, static_cast<std::size_t>(n));
  int counted = 0;
  int at = n;
  for (int i = n - 1; i >= 0 && counted < decimals; --i) {
    if (is_digit(p.work[i])) {
      ++counted;
      at = i;
    }
  }
  if (counted < decimals) {
    // Missing digits are made up with zeros in front: 5 with two decimals becomes 05, then .05
    // once the decimal character goes in at index 0.
    const int shortfall = decimals - counted;
    std::memmove(p.work + shortfall, p.work, static_cast<std::size_t>(n - shortfall > 0 ? n - shortfall : 0));
    std::memset(p.work, '0', static_cast<std::size_t>(std::min(shortfall, n)));
    at = 0;
  } else if (at + counted == n && at > 0) {
    // The digits fill the field: the first place gives way to the decimal character.
    if (p.mode == kValidate && p.work[0] != kBlank) return kTooManyDigits;
    // Outside validation the first character is dropped: 1234 filling four characters with two
    // decimals becomes 2.34. The scan length stays, since the decimal character takes a freed
    // place.
    std::memmove(p.work, p.work + 1, static_cast<std::size_t>(at - 1));
    --at;
    p.work[at] = p.field.decimal_char;
    return at;
  }
  // The tail moves one place right, so the scan grows by one; the two spare bytes of the work
  // buffer leave room for this.
  std::memmove(p.work + at + 1, p.work + at, static_cast<std::size_t>(n - at));
  ++p.scan;
  p.work[at] = p.field.decimal_char;
  return at;
}

// Only validation reports a refused character; the other modes skip it and parse on.
int take_literal(const Parse& p, char c, bool& negative) {
  if (check_numeric_literal(p.field, c, p.mask, p.layout.mask_length, p.layout.sign_position, p.layout.decimal_point,
                            negative) == 0) {
    return 0;
  }
  return p.mode == kValidate ? kNotNumeric : 0;
}

// Fills the decimals rightwards from the point and the integers leftwards from it, so both line up
// at the implied point. With seven data places and two decimals, 1,234.5 puts 5 at index 5 and a
// zero at 6, then 4, 3, 2 and 1 at indexes 4 down to 1 and a zero at 0, giving 0123450.
int parse_number(Parse& p) {
  const bool sign_place = p.layout.sign_position >= 0 && p.field.separate_sign;
  const int digits = std::max(p.data_length - (sign_place ? 1 : 0), 0);
  int decimals = 0;
  int point = p.scan;
  if (p.layout.decimal_point < 0) {
    if (p.mode == kProgramData && p.field.decimals_given()) {
      decimals = p.field.decimals;
      // The mask has no decimals to read, so the program's decimal places keep these zeros: 123 in
      // five places with two decimals becomes 12300.
      std::memset(p.data, '0', static_cast<std::size_t>(p.data_length));
    }
  } else {
    decimals = p.decimal_places;
    const char* typed = static_cast<const char*>(std::memchr(p.work, p.field.decimal_char, static_cast<std::size_t>(p.scan)));
    point = typed != nullptr ? static_cast<int>(typed - p.work) : p.scan;
    if (typed == nullptr && p.field.assume_decimal && decimals > 0) {
      point = assume_decimal_point(p, decimals);
      if (point < 0) return point;
    }
    if (p.mode == kProgramData && p.field.decimals_given()) decimals = p.field.decimals;
  }
  // More decimals than digit places would make the starting place negative.
  decimals = std::min(decimals, digits);
  bool negative = false;
  if (p.layout.decimal_point >= 0) {
    int place = digits - decimals;
    for (int i = point + 1; i < p.scan; ++i) {
      const char c = p.work[i];
      if (is_digit(c)) {
        if (place < digits) {
          p.data[place++] = c;
        } else if (p.mode == kValidate) {
          return kTooManyDigits;
        }
      } else if (c != kBlank) {
        if (const int error = take_literal(p, c, negative); error != 0) return error;
      }
    }
    std::memset(p.data + place, '0', static_cast<std::size_t>(digits - place));
  }
  int place = digits - decimals - 1;
  for (int i = std::min(point, p.scan) - 1; i >= 0; --i) {
    const char c = p.work[i];
    if (is_digit(c)) {
      if (place >= 0) {
        p.data[place--] = c;
      } else if (p.mode == kValidate) {
        return kTooManyDigits;
      }
    } else if (c != kBlank) {
      if (const int error = take_literal(p, c, negative); error != 0) return error;
    }
  }
  if (place >= 0) std::memset(p.data, '0', static_cast<std::size_t>(place + 1));
  if (p.layout.sign_position >= 0) {
    // A negative zero is stored as positive. The test must come before the sign is encoded,
    // because an overpunch changes the last digit.
    const bool nonzero = std::any_of(p.data, p.data + digits, [](char c) { return c >= '1' && c <= '9'; });
    negative = negative && nonzero;
    if (!p.field.separate_sign) {
      encode_trailing_sign(p.data, static_cast<std::size_t>(digits), p.mode, negative);
    } else if (p.data_length > digits) {
      p.data[digits] = negative ? '-' : '+';
    }
  }
  return p.data_length;
}

// Walks mask and text in step, one character to a position. A date character goes to the offset
// its letter has in the program date order; any other goes to the next data place. Characters past
// the data length are not stored, though validation still checks them.
int parse_characters(Parse& p) {
  const bool date = p.field.date();
  const bool slashes = date && p.field.date_format == '/';
  const char fill = fill_character(p.field);
  DateLetters letters;
  if (date) {
    std::int16_t months = 0, days = 0, years = 0;
    count_date_letters_in(p.mask, p.layout.mask_length, &months, &days, &years);
    letters = {months, days, years};
  }
  const std::size_t length = static_cast<std::size_t>(p.data_length);
  if (slashes) std::memset(p.data, '/', length);
  char typed_year[kMaxTypedYear];
  int year_digits = 0;
  std::size_t at = 0;
  for (std::size_t i = 0; i < p.layout.mask_length; ++i) {
    const char m = p.mask[i];
    const char c = p.work[i];
    if (!is_data_position(m, date)) {
      if (date && p.mode == kValidate && c != kBlank && c != m) return kNotADate;
      // With slashes in the data the literals count as places too: for MM/DD/YYYY the count ends
      // at 10, not 8, so the trailing fill leaves the last two bytes alone.
      if (slashes) ++at;
      continue;
    }
    if (date && p.mode == kValidate && c != kBlank && !is_digit(c)) return kNotADate;
    std::size_t target = at;
    if (date) {
      target = static_cast<std::size_t>(date_data_offset(p.mask, i, letters, p.field.date_format));
      if (c != kBlank && (m == 'Y' || m == 'y') && year_digits < kMaxTypedYear) typed_year[year_digits++] = c;
    }
    if (target < length) p.data[target] = c == kBlank ? fill : c;
    if (p.mode == kValidate && c != kBlank) {
      if (m == 'A' || m == 'a') {
        const char upper = mask_upper(c);
        if (upper < 'A' || upper > 'Z') return kNotALetter;
      } else if ((m == '9' || p.field.numeric() || date) && !is_digit(c) &&
                 !(p.field.numeric() && p.field.decimal_in_digits && c == p.field.decimal_char)) {
        return kNotNumeric;
      }
    }
    ++at;
  }
  if (at < length) std::memset(p.data + at, fill, length - at);
  // A four-digit year typed with two digits or fewer is completed here, before validation, so that
  // the date check sees the full year. Data of nothing but zeros is left as it is.
  if (date && letters.years == 4 && year_digits < 3 && std::any_of(p.data, p.data + length, [](char c) { return c != '0'; })) {
    expand_two_digit_year(p.data, length, typed_year, year_digits, letters, p.field.date_format);
  }
  if (date && p.mode == kValidate && date_is_invalid(p.mask, p.data, length, letters, p.field.date_format) != 0) {
    return kNotADate;
  }
  return p.data_length;
}

}  // namespace

// A sign is accepted anywhere in the text once the mask has a sign position. Other characters pass
// as separators or because the mask itself contains them, so C or D marks a negative only where
// the mask has that letter.
int check_numeric_literal(const MaskField& field, char c, const char* expanded, std::size_t mask_length,
                          int sign_position, int decimal_position, bool& negative) {
  if (sign_position >= 0 && (c == '-' || c == '+')) {
    if (c == '-') negative = true;
    return 0;
  }
  if (c == field.thousands_char || (c == field.decimal_char && decimal_position >= 0)) return 0;
  // Refused before the mask is searched, since a mask may well contain Z and would let it through.
  if (c == 'z' || c == 'Z') return -1;
  const std::size_t n = std::min(mask_length, static_cast<std::size_t>(std::max<std::int16_t>(field.maximum_length, 0)));
  if (expanded == nullptr || std::memchr(expanded, c, n) == nullptr) return -1;
  if (c == 'C' || c == 'D') negative = true;
  return 0;
}

// Seven digits with two decimals and a sign give S9(05)V9(02), the full 12 bytes; no terminator is
// written. A separate sign takes one place off the digit count, and without integer places the
// text starts at the V.
int picture_text(bool masked, char* out, int data_length, int, int sign_position, int decimals) {
  // Read from the current field and not from the caller's facts, so both must describe the same
  // field.
  const MaskField field = current_mask_field();
  if (masked && field.numeric() && field.format_numerics && !field.special) {
    int at = 0;
    int count = data_length;
    if (sign_position >= 0) {
      out[at++] = 'S';
      if (field.separate_sign) --count;
    }
    if (decimals <= 0) {
      std::memcpy(out + at, "9(", 2);
      put_number(out + at + 2, std::max(count, 0), 3);
      out[at + 5] = ')';
      return at + 6;
    }
    const int integers = count - decimals;
    if (integers > 0) {
      std::memcpy(out + at, "9(", 2);
      put_number(out + at + 2, integers, 2);
      out[at + 4] = ')';
      at += 5;
    }
    std::memcpy(out + at, "V9(", 3);
    put_number(out + at + 3, decimals, 2);
    out[at + 5] = ')';
    return at + 6;
  }
  const bool digits = field.date() && field.format_numerics && field.date_format != '/';
  out[0] = digits ? '9' : 'X';
  out[1] = '(';
  put_number(out + 2, std::max(data_length, 0), 5);
  out[7] = ')';
  return 8;
}

int parse_masked_input(const char* text, char mode, char* data) {
  return parse_masked_input(current_mask_facts(), text, mode, data);
}

// Data is tested before text, so with neither the answer is the length. In mode 'p' a given
// program length replaces the mask's data length. After an error the data may already be partly
// written.
int parse_masked_input(const MaskFacts& facts, const char* text, char mode, char* data) {
  const MaskField& field = facts.field;
  const MaskLayout& layout = facts.layout;
  const char* mask = facts.expanded;
  const int n = field.data_length;
  int data_length = static_cast<int>(layout.data_length);
  if (mode == kProgramData && field.program_length_given()) data_length = std::max<int>(field.program_length, 0);
  if (data == nullptr) return data_length;
  if (text == nullptr) {
    const int decimals = mode == kProgramData && field.decimals_given() ? field.decimals : facts.decimal_places;
    if (mode == kProgramData && !field.format_numerics) data_length = std::max<int>(field.program_length, 0);
    return picture_text(facts.masked, data, data_length, static_cast<int>(layout.mask_length), layout.sign_position,
                        decimals);
  }

  // Blanked as far as the parse reads: the mask, the data length and a decimal character it
  // may put in.
  char work[kSize + 2];
  const std::size_t reached = std::max(layout.mask_length, static_cast<std::size_t>(std::max(n, 0))) + 2;
  std::memset(work, kBlank, std::min(sizeof work, reached));
  if (mode == kProgramData) {
    ansi_to_oem(layout.mask_length, text, work);
  } else {
    std::memcpy(work, text, layout.mask_length);
  }
  const bool numeric_or_date = field.numeric() || field.date();
  // A blank entry stays blank here; parse_number would turn it into zeros. An empty mask counts as
  // blank too.
  if ((!field.initialize_numerics || field.initialize == 'n') && numeric_or_date &&
      std::all_of(work, work + layout.mask_length, [](char c) { return c == kBlank; })) {
    std::memset(data, kBlank, static_cast<std::size_t>(data_length));
    return data_length;
  }
  Parse parse{field, mask, layout, facts.decimal_places, work, std::min(n, static_cast<int>(kSize)), data_length, mode, data};
  // A special field, or a numeric one whose mask begins with X, keeps its characters by position
  // instead of being aligned at a decimal point.
  if (field.numeric() && !field.special && !facts.begins_alphanumeric()) return parse_number(parse);
  return parse_characters(parse);
}

}  // namespace wdx
