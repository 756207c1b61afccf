// The window names that the trace writes when a conversation ends. The window layer installs
// them at start-up; until then no window has a panel.
#pragma once

#include <cstring>

#include "runtime/common/installed.h"

namespace wdx {

class TraceWindowNames {
 public:
  virtual ~TraceWindowNames() = default;

  // The 8-character panel name of the current window.
  virtual void current_panel_name(char* name8) { std::memset(name8, ' ', 8); }

  // The 8-character panel name of the window where the last event happened.
  virtual void event_panel_name(char* name8) { std::memset(name8, ' ', 8); }
};

inline TraceWindowNames& trace_window_names() { return *installed<TraceWindowNames>(); }

}  // namespace wdx
