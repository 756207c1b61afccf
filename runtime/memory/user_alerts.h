// Failures the user must see, and the end of the program that the runtime's fatal paths take.
// Every layer raises them; the window layer installs its message boxes and the entry the
// program's end at start-up. Until then the caption and text go to standard error, as in
// the native build, which has no windows.
#pragma once

#include "runtime/common/installed.h"

namespace wdx {

class UserAlerts {
 public:
  virtual ~UserAlerts() = default;
  // A task-modal warning box. A text and caption that both begin with "$" ask Yes or No
  // (the "$" is not shown); Yes ends the program through fatal_exit.
  virtual void show_box(const char* text, const char* caption);
};

class ProgramEnd {
 public:
  virtual ~ProgramEnd() = default;
  // Closes the windows, terminates the runtime and ends the process with "Your application
  // will now be closed"; does not come back.
  virtual void end_program();
};

inline UserAlerts& user_alerts() { return *installed<UserAlerts>(); }
inline ProgramEnd& program_end() { return *installed<ProgramEnd>(); }

// The runtime's calls: through the installed alerts and end.
void show_message_box(const char* text, const char* caption);
[[noreturn]] void fatal_exit();

}  // namespace wdx
