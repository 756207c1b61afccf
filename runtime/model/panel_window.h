// The Windows window of the current window record: creation, size, title and icon, show
// state, system menu, status bar and destruction. Every operation works on the current
// WindowRecord of the runtime context; a record of show mode 'y' is never given a window, and
// a record without a window handle is left alone. The window layer owns the windows and
// installs these at start-up; without it no window is made.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class PanelWindows {
 public:
  virtual ~PanelWindows() = default;

  // Creates the current record's window (its handle goes into the record's two halves). 0.
  virtual int create_panel_window() { return 0; }

  // Mode 0 re-sizes an existing window, 1 sizes a new one, 2 a new one keeping its place. 0.
  virtual int size_panel_window(int /*mode*/) { return 0; }

  // The record's title (and icon) on the window. 0.
  virtual int set_panel_icon() { return 0; }

  // Applies a show mode letter ('x' hide, 'i' minimize, 'a' maximize, others normal). 0.
  virtual int apply_show_mode(std::uint8_t /*letter*/) { return 0; }

  // Applies the system-menu trimming byte. 0.
  virtual int trim_system_menu(std::uint8_t /*flags*/) { return 0; }

  // Creates the status bar of the current window. 0.
  virtual int create_status_bar() { return 0; }

  // Destroys the current record's window. 0.
  virtual int destroy_panel_window() { return 0; }

  // Reloads the current panel-window handle cell from the current record. 0.
  virtual int refresh_current_hwnd() { return 0; }

  // activate-window: the window of that name (8 bytes) made current as set-focus makes it and
  // activated. 1 when no window has the name.
  virtual int activate_window_by_name(const std::uint8_t* /*name*/) { return 1; }

  // The height in pixels of a horizontal scroll bar; 0 without windows.
  virtual std::int16_t horizontal_bar_height() { return 0; }
};

inline PanelWindows& panel_windows() { return *installed<PanelWindows>(); }

inline int create_panel_window() { return panel_windows().create_panel_window(); }
inline int size_panel_window(int mode) { return panel_windows().size_panel_window(mode); }
inline int set_panel_icon() { return panel_windows().set_panel_icon(); }
inline int apply_show_mode(std::uint8_t letter) { return panel_windows().apply_show_mode(letter); }
inline int trim_system_menu(std::uint8_t flags) { return panel_windows().trim_system_menu(flags); }
inline int create_status_bar() { return panel_windows().create_status_bar(); }
inline int destroy_panel_window() { return panel_windows().destroy_panel_window(); }
inline int refresh_current_hwnd() { return panel_windows().refresh_current_hwnd(); }
inline int activate_window_by_name(const std::uint8_t* name) { return panel_windows().activate_window_by_name(name); }
inline std::int16_t horizontal_bar_height() { return panel_windows().horizontal_bar_height(); }

}  // namespace wdx
