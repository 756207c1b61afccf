// What the rows of a repeat group ask of the window layer once they have been repainted: the
// thumb of the current scroll-bar field or of the window's own bar, the window brought up to
// date, the program asked for rows, and whether a call is being handed between threads. The window layer installs its
// answers at start-up; without it no bar moves and nothing is handed over.
#pragma once

#include "runtime/common/installed.h"

namespace wdx {

class RepeatRowsWindow {
 public:
  virtual ~RepeatRowsWindow() = default;
  // The thumb (0 to 100) of the current field's scroll bar ('f') or of the window's 'v' or 'h' bar.
  virtual void set_scroll_thumb(int /*position*/, char /*which*/) {}
  // Paints what is waiting to be painted in the current panel window now.
  virtual void update_panel_window() {}
  // The conversation ends asking the program for the rows it is to show (pending key -7).
  virtual void request_rows() {}
  // 1 while a converse call is being handed to the panel thread.
  virtual int has_handoff_event() { return 0; }
};

inline RepeatRowsWindow& repeat_rows_window() { return *installed<RepeatRowsWindow>(); }

}  // namespace wdx
