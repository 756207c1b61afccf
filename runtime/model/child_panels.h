// What the window pool and the panel store ask of the converse engine about windows that hold
// other windows' panels: the windows that show child panels and the focus moving across them
// (the "$par" frames of parent windows are parent_frames.h's). The converse engine installs its
// answers at start-up; without it no window has child panels.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class ChildPanels {
 public:
  virtual ~ChildPanels() = default;

  // Pushes the current window on the child-holder stack when its panel returns on window open
  // or a child panel is conversing; pops the stack when its top is the current window.
  virtual void push_child_holder_window() {}
  virtual void pop_child_holder_window() {}

  // Id above 0 adds a window to the child-panel list (at most 20), below 0 removes the current
  // window; 0 asks whether any window is listed (1 or 0).
  virtual int track_child_panel_window(std::int16_t /*id*/) { return 0; }

  // Ends the child conversation held by the current window and drops it from the child list.
  virtual void end_child_converse() {}

  // Shows the child panels of the current panel's sub-window fields and repaints the panel area.
  virtual void display_child_panels() {}

  // When a parent panel is recorded: the sub-window field that shows the current panel is
  // greyed while it is hidden (flag non-zero) and ungreyed when it is shown again.
  virtual int set_child_panel_field_greyed(int /*hidden*/) { return 0; }

  // Moves the focus to the next (0) or previous (1) field across parent and child panels, leaving
  // the field as the pending next field; whether the focus moved.
  virtual int move_focus_across_child(int /*backwards*/) { return 0; }
  // Whether the last move across child panels went backwards.
  virtual int get_child_move_result() { return 0; }
};

inline ChildPanels& child_panels() { return *installed<ChildPanels>(); }

inline void push_child_holder_window() { child_panels().push_child_holder_window(); }
inline void pop_child_holder_window() { child_panels().pop_child_holder_window(); }
inline int track_child_panel_window(std::int16_t id) { return child_panels().track_child_panel_window(id); }
inline void end_child_converse() { child_panels().end_child_converse(); }
inline void display_child_panels() { child_panels().display_child_panels(); }
inline int set_child_panel_field_greyed(int hidden) { return child_panels().set_child_panel_field_greyed(hidden); }
inline int move_focus_across_child(int backwards) { return child_panels().move_focus_across_child(backwards); }
inline int get_child_move_result() { return child_panels().get_child_move_result(); }

}  // namespace wdx
