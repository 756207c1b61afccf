// The alerts and the program's end of a runtime without windows (the native build, and any
// build before its window layer is installed): the caption and text go to standard error.
#include "runtime/memory/user_alerts.h"

#include <cstdio>
#include <cstdlib>

namespace wdx {

void UserAlerts::show_box(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "", text != nullptr ? text : "");
  std::fflush(stderr);
}

void ProgramEnd::end_program() {
  std::fputs("Your application will now be closed\n", stderr);
  std::fflush(stderr);
  std::_Exit(1);
}

void show_message_box(const char* text, const char* caption) { user_alerts().show_box(text, caption); }

void fatal_exit() {
  program_end().end_program();
  // An end that came back still ends here.
  std::_Exit(1);
}

}  // namespace wdx
