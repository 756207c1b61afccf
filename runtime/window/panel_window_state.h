// What the panel windows keep for the process: the registered classes, the module they were
// registered for, the panel-window handle cell, the foreign parent of set-parent-window, the
// window whose caption was drawn active last, the menu-change flag, the shared device
// context and the combo-box height the first window measured for ?ALN (a run's first window
// measures again, as it registers the classes again). Handles are kept as plain pointers so
// that the state is the same in both builds.
#pragma once

#include <cstdint>

namespace wdx {

struct PanelWindowState {
  bool classes_registered = false;
  bool first_window_made = false;
  void* instance = nullptr;        // the module the classes belong to
  void* panel_window = nullptr;    // the handle cell of the current panel window
  void* foreign_parent = nullptr;  // set-parent-window
  bool host_owns_windows = false;
  void* caption_active = nullptr;  // the child window whose caption was drawn active last
  void* foreign_owned = nullptr;   // the window of owner -1 (in another program's window)
  void* system_library = nullptr;  // the 3-D controls library, when it was loaded
  // Set while a menu bar is put on or redrawn: the size messages that follow are the menu's,
  // not the user's, and the size handler leaves the fields where they are.
  bool menu_changing = false;
  // Set while the size handler itself takes a window that follows its size through show
  // states: the sizes that brings start no such round of their own.
  bool replaying_size = false;
  void* shared_dc = nullptr;         // the device context drawing and measuring share
  void* shared_dc_window = nullptr;  // the window it was taken from (null: the desktop)
  std::int32_t combo_height = 0;     // 0: not measured
  bool operator==(const PanelWindowState&) const = default;
};

}  // namespace wdx
