// Help through the help viewer of the system.
#pragma once

#include <cstddef>

namespace wdx {

// Hands a help request of a kind (0 the panel's contents, 3 a keyword) to the help viewer;
// non-zero when the viewer took it.
int show_help(int kind, const char* text, std::size_t length);

}  // namespace wdx
