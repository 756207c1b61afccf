// What the window pool, the window requests and the converse requests ask of the converse engine
// about parent windows: the "$par" frame window that carries a window's toolbar above it, and
// the switches between the two. The converse engine installs its answers at start-up; without
// it no window has a frame.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class ParentFrames {
 public:
  virtual ~ParentFrames() = default;

  // Builds the "$par" frame window around a window with a toolbar or status bar; mode 1 loads the
  // 8-character toolbar panel into it.
  virtual int open_parent_pseudo_panel(std::uint8_t* /*window_record*/, int /*mode*/, const char* /*toolbar_name*/) {
    return 0;
  }

  // Writes the current window's number into the digits of its owner's "$par" window name.
  virtual int number_parent_pseudo_panel() { return 0; }

  // Applies a show letter to the owner window and reselects the current window.
  virtual int call_in_owner_window(char /*show_letter*/) { return 0; }

  // Copies the current window's title (at most 200 characters) to its owner window.
  virtual int copy_title_to_parent() { return 0; }

  // From a window with an upper part to its frame, and from a frame back to its window, with
  // the focus as set-focus gives it; 1 when there is no such window.
  virtual int focus_parent_pseudo_window() { return 1; }
  virtual int focus_window_of_pseudo() { return 1; }
};

inline ParentFrames& parent_frames() { return *installed<ParentFrames>(); }

inline int open_parent_pseudo_panel(std::uint8_t* window_record, int mode, const char* toolbar_name) {
  return parent_frames().open_parent_pseudo_panel(window_record, mode, toolbar_name);
}
inline int number_parent_pseudo_panel() { return parent_frames().number_parent_pseudo_panel(); }
inline int call_in_owner_window(char show_letter) { return parent_frames().call_in_owner_window(show_letter); }
inline int copy_title_to_parent() { return parent_frames().copy_title_to_parent(); }
inline int focus_parent_pseudo_window() { return parent_frames().focus_parent_pseudo_window(); }
inline int focus_window_of_pseudo() { return parent_frames().focus_window_of_pseudo(); }

}  // namespace wdx
