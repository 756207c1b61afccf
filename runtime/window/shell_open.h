// Opening a document with its associated program: shell-open (142) and the links of icons.
#pragma once

#include <string_view>

namespace wdx {

// The text's options ("-w" waits for the program to end, other letters are ignored) and then
// the document, opened with the verb "open". While waiting, every message that arrives is
// dispatched, so the panel windows keep painting. 0.
int shell_open_and_wait(std::string_view text);

}  // namespace wdx
