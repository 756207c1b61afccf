// The message line of a panel: the message text of a field, or the panel's own, shown in the
// status line of the panel's window. The window layer draws that line or fills the window's
// native status bar, and installs it at start-up; without it nothing is shown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class StatusLine {
 public:
  virtual ~StatusLine() = default;

  // Shows a text in the status line of the current panel's window; mode non-zero also draws the
  // separator line above a drawn status line. 0.
  virtual int status_bar_text(int /*mode*/, const char* /*text*/, std::size_t /*length*/) { return 0; }
};

inline StatusLine& status_line() { return *installed<StatusLine>(); }

inline int status_bar_text(int mode, const char* text, std::size_t length) {
  return status_line().status_bar_text(mode, text, length);
}

// When the current panel's message length is negative: shows the message text of a field
// (-1, a number without a field, or a field without a message text: the panel's message
// text) and remembers the field in the panel record. Without force nothing happens when the
// field is the one shown already. The current field stays as it was.
void show_field_status_text(int force, std::int16_t field);

}  // namespace wdx
