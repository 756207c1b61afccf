// Checks and corrections of a typed text within the current field's maximum length.
#pragma once

namespace wdx {

// Upper-cases the first non-blank character within the maximum length.
void capitalise_first(char* text);
// Non-zero when, within the maximum length, a blank follows a non-blank run and another
// non-blank follows it.
int has_embedded_blank(const char* text);

}  // namespace wdx
