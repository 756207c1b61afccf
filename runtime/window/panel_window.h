// The Windows window of the current window record: creation, size, title and icon, show
// state, system menu, status bar and destruction. Every operation works on the current
// WindowRecord of the runtime context; a record of show mode 'y' is never given a window, and
// a record without a window handle is left alone. The window layer owns the windows.
#pragma once

#include <cstdint>

namespace wdx {

// Creates the current record's window (its handle goes into the record's two halves). 0.
int create_panel_window();
// Mode 0 re-sizes an existing window, 1 sizes a new one, 2 a new one keeping its place. 0.
int size_panel_window(int mode);
// The record's title (and icon) on the window. 0.
int set_panel_icon();
// Applies a show mode letter ('x' hide, 'i' minimize, 'a' maximize, others normal). 0.
int apply_show_mode(std::uint8_t letter);
// Applies the system-menu trimming byte. 0.
int trim_system_menu(std::uint8_t flags);
// Creates the status bar of the current window. 0.
int create_status_bar();
// Destroys the current record's window. 0.
int destroy_panel_window();
// Reloads the current panel-window handle cell from the current record. 0.
int refresh_current_hwnd();

}  // namespace wdx
