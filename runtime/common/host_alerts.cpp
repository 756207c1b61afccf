// The failure boxes and the fatal exit of the native build, which has no windows: the
// caption and text go to standard error.
#include "runtime/window/message_box.h"

#include <cstdio>
#include <cstdlib>

namespace wdx {

void show_message_box(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "", text != nullptr ? text : "");
  std::fflush(stderr);
}

void fatal_exit() {
  std::fputs("Your application will now be closed\n", stderr);
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace wdx
