// Dates in an edit mask. Leap years follow the rule of four alone: with ?CEN's years 1900 to
// 2199, 29 February 1900 and 2100 pass as dates.
#include "runtime/model/mask_dates.h"

#include <algorithm>
#include <cstring>

#include "runtime/model/field_definitions.h"
#include "runtime/model/model_state.h"
#include "runtime/text/conversions.h"

namespace wdx {

namespace {

// These two bounds apply only to a four-letter year while a century pivot is set; both ends are
// accepted.
constexpr int kFirstCenturyYear = 1900;
constexpr int kLastCenturyYear = 2199;
// Growth stops at the first value of 100000 or more, so the largest result is 999999 and the int
// cannot overflow.
constexpr int kValueLimit = 100000;

// The number the digits among count places from offset make; non-digits are skipped.
int digits_value(const char* data, std::size_t length, int offset, int count) {
  int value = 0;
  for (int i = offset; i < offset + count; ++i) {
    // A negative offset ends the loop at once and the answer is 0, the same as for blank data.
    if (i < 0 || static_cast<std::size_t>(i) >= length) break;
    // A mask may hold any number of date letters: the value stops growing where no date is.
    if (data[i] >= '0' && data[i] <= '9' && value < kValueLimit) value = value * 10 + (data[i] - '0');
  }
  return value;
}

// Fills the places from the right, so 7 in two places gives 07. Places outside the data are
// skipped, but the value is still divided, which keeps the remaining digits in their own places.
void write_digits(char* data, std::size_t length, int offset, int value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    const int at = offset + i;
    if (at >= 0 && static_cast<std::size_t>(at) < length) data[at] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// Absent parts read as 0 and take the widest limit: month 0 allows 31 days, and year 0 counts as a
// leap year, so a mask without year letters accepts 29 February.
int days_in_month(int month, int year) {
  switch (month) {
    case 2: return year % 4 == 0 ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
  }
}

}  // namespace

int date_is_invalid(const char*, const char* data, std::size_t length, const DateLetters& letters,
                    std::uint8_t date_format) {
  if (data == nullptr) return 0;
  const int year = digits_value(data, length, date_letter_offset('Y', 0, letters, date_format), letters.years);
  const int month = digits_value(data, length, date_letter_offset('M', 0, letters, date_format), letters.months);
  const int day = digits_value(data, length, date_letter_offset('D', 0, letters, date_format), letters.days);
  // An empty or all-zero date passes. This must come before the tests below, which would refuse
  // its zero month or day.
  if (year == 0 && month == 0 && day == 0) return 0;
  // A zero month or day is refused only when the mask has letters for it; a month and year mask
  // needs no day.
  if (letters.months > 0 && month == 0) return -1;
  if (letters.days > 0 && day == 0) return -1;
  if (month > 12 || day > days_in_month(month, year)) return -1;
  std::int16_t pivot = 0;
  if (letters.years == 4 && get_century_pivot(&pivot) != 0 && (year < kFirstCenturyYear || year > kLastCenturyYear)) {
    return -1;
  }
  return 0;
}

int date_is_invalid(const char* expanded, const char* data, std::size_t length, int months, int days, int years) {
  return date_is_invalid(expanded, data, length, DateLetters{months, days, years}, current_mask_field().date_format);
}

void expand_two_digit_year(char* data, std::size_t length, const char* typed_year, int count,
                           const DateLetters& letters, std::uint8_t date_format) {
  std::int16_t pivot = 0;
  if (data == nullptr || get_century_pivot(&pivot) == 0) return;
  // With a pivot of 50, 49 becomes 2049 and 50 becomes 1950. A null typed year counts as 00.
  const int yy = typed_year == nullptr ? 0 : digits_value(typed_year, static_cast<std::size_t>(std::max(count, 0)), 0, count);
  const int year = yy < pivot ? 2000 + yy : 1900 + yy;
  write_digits(data, length, date_letter_offset('Y', 0, letters, date_format), year, 4);
}

const char* today_in_mask() {
  char* today = model_state().edit_masks.today;
  const MaskField field = current_mask_field();
  // The whole buffer is preset, so places that receive no digit keep the slash or fill character.
  // No terminating zero is written.
  std::memset(today, field.date_format == '/' ? '/' : fill_character(field), kTodaySize);
  char now[10];
  today_mmddyyyy(now);
  std::size_t length = 0;
  const char* mask = field_edit_mask(length);
  std::int16_t months = 0, days = 0, years = 0;
  count_date_letters_in(mask, length, &months, &days, &years);
  const DateLetters letters{months, days, years};
  // Copies at most the digits there are. With last set they come from the end, so two year letters
  // turn 2024 into 24.
  const auto put = [&](char letter, const char* digits, int have, int count, bool last) {
    const int offset = date_letter_offset(letter, 0, letters, field.date_format);
    const int n = std::min(count, have);
    for (int i = 0; i < n; ++i) {
      const int at = offset + i;
      if (at >= 0 && static_cast<std::size_t>(at) < kTodaySize) today[at] = digits[last ? have - n + i : i];
    }
  };
  put('m', now, 2, months, false);
  put('d', now + 3, 2, days, false);
  put('y', now + 6, 4, years, true);
  return today;
}

}  // namespace wdx
