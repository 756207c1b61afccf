// Small text services every layer uses on fixed-width, blank-padded texts.
#pragma once

#include <cstddef>

namespace wdx {

// Lower-cases a text in place as the window system does in the display code page (1252).
void lower_text(char* text, std::size_t length);
// Upper-cases a text in place the same way.
void upper_text(char* text, std::size_t length);
// Move a text in place within its length; blanks fill the places it leaves. Left: by its
// leading blanks; right: by its trailing blanks; centre: its non-blank part at
// (length - its length) / 2.
void left_justify_text(char* text, std::size_t length);
void right_justify_text(char* text, std::size_t length);
void centre_text(char* text, std::size_t length);
// Upper-cases the first non-blank character within the length.
void capitalise_first(char* text, std::size_t length);
// True when a blank stands between two non-blank characters within the length.
bool has_embedded_blank(const char* text, std::size_t length);
// The length of a text without its leading and trailing blanks; the number of leading blanks
// goes to count when given.
std::size_t skip_leading_blanks(const char* text, std::size_t length, std::size_t* count);

}  // namespace wdx
