// The rewriting of typed text that validation applies over a field's length before it checks
// it: the capital of the first letter and the test for embedded blanks (justification and the
// case of a whole text are text_services.h's). Pure text work on Windows-1252 text; blanks fill
// the places that moving frees.
#pragma once

#include <cstddef>

#include "runtime/text/text_services.h"

namespace wdx {

// The first non-blank character within the length.
void capitalise_first(char* text, std::size_t length);
// True when a blank stands between two non-blank characters within the length.
bool has_embedded_blank(const char* text, std::size_t length);

}  // namespace wdx
