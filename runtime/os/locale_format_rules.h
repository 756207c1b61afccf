// How the user's locale texts become the runtime's formats; kept apart from the reading of
// the locale so that the native build tests them.
#pragma once

#include <cstddef>

namespace wdx {

// The longest short date format taken from the locale; the rest is cut off.
inline constexpr std::size_t kMostShortDateFormat = 20;

// A short date format ("d/M/yy") as an edit mask ("DD/MM/YYYY"), NUL-terminated and cut to
// the mask's size (which must be at least 1).
void date_mask_from_format(const char* format, char* mask, std::size_t size);

// The sign position of the locale's negative-number format (its first character): 1 leading
// minus, 2 trailing minus, 0 parentheses.
int sign_position_from_negative_format(char first);

}  // namespace wdx
