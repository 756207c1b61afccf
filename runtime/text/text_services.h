// Small text services every layer uses on fixed-width, blank-padded texts.
#pragma once

#include <cstddef>

namespace wdx {

// Lower-cases a text in place as the window system does in the display code page (1252).
void lower_text(char* text, std::size_t length);
// Upper-cases a text in place likewise.
void upper_text(char* text, std::size_t length);
// The length of a text without its leading and trailing blanks; the number of leading blanks
// goes to count when given.
std::size_t skip_leading_blanks(const char* text, std::size_t length, std::size_t* count);

}  // namespace wdx
