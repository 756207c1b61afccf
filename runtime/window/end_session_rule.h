// What the panel window procedures ask of the converse engine when Windows wants to end the
// session or a window that owns the conversation's window is closed (the "?END" option). The
// engine installs its answers at start-up; until then the session may end without a word and
// closing an owner changes nothing.
#pragma once

#include "runtime/common/installed.h"

namespace wdx {

class EndSessionRule {
 public:
  virtual ~EndSessionRule() = default;
  // ending 1, Windows asks: 1 when the session may not end (the user was told why), else 0.
  // ending 0: the "?END" bits.
  virtual int end_mode_check(int /*ending*/) { return 0; }
  // The panel thread's build. ending 1: 3 when the waiting call is to be ended; ending 0: the
  // "?END" bits.
  virtual int check_end_mode(int /*ending*/) { return 0; }
  // Ends the call that waits on the panel thread when "?END" asks for it: 1 when it did.
  virtual int end_waiting_panel_thread() { return 0; }
};

inline EndSessionRule& end_session_rule() { return *installed<EndSessionRule>(); }

}  // namespace wdx
