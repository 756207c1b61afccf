// The rewriting of typed text that validation applies over a field's length before it checks
// it: justification, the capital of the first letter and the test for embedded blanks (the
// case of a whole text is text_services.h's). Pure text work on Windows-1252 text; blanks fill
// the places that moving frees.
#pragma once

#include <cstddef>

namespace wdx {

void left_justify_text(char* text, std::size_t length);
void right_justify_text(char* text, std::size_t length);
void centre_text(char* text, std::size_t length);
// The first non-blank character within the length.
void capitalise_first(char* text, std::size_t length);
// True when a blank stands between two non-blank characters within the length.
bool has_embedded_blank(const char* text, std::size_t length);

}  // namespace wdx
