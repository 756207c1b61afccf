// The user's locale formats for dates and numbers.
#pragma once

#include <cstddef>

namespace wdx {

// The user's short date format as an edit mask ("DD", "MM", "YYYY" and the separators),
// NUL-terminated into a buffer of at least 21 bytes; answers 1, or 0 when there is none.
int locale_date_mask(char* mask, std::size_t size);

// The first characters of the user's decimal and thousands separators and the sign position
// of negative numbers (1 leading minus, 2 trailing minus, 0 parentheses); answers 1.
int locale_number_format(char& decimal, char& thousands, int& sign_position);

}  // namespace wdx
