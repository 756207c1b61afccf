// Dates in an edit mask: whether date data can be a date, the century a two-digit year is
// given, and today's date laid out as a date field's data.
#pragma once

#include <cstddef>

#include "runtime/model/edit_mask.h"

namespace wdx {

// 0 when the date data (length bytes) of an expanded date mask is a date or empty, -1 when not.
int date_is_invalid(const char* expanded, const char* data, std::size_t length, const DateLetters& letters,
                    std::uint8_t date_format);
// For the current panel.
int date_is_invalid(const char* expanded, const char* data, std::size_t length, int months, int days, int years);

// With ?CEN set, writes the year of the typed year digits (count of them) as four digits at the
// year's place in the data: 20yy below the pivot, else 19yy.
void expand_two_digit_year(char* data, std::size_t length, const char* typed_year, int count,
                           const DateLetters& letters, std::uint8_t date_format);

// Today's date laid out as date data of the current field; valid until the next call.
const char* today_in_mask();

}  // namespace wdx
