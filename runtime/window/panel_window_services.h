// What the window requests ask of the current window's Windows window beyond the model's
// panel-window interface: showing and activating it, its background, its item windows, the
// foreign parent and starting programs. Each leaves a record without a window (show mode 'y',
// or the native build) alone.
#pragma once

#include <cstdint>

namespace wdx {

// After a panel was displayed: shows the window and displays its panels, marks it shown. 0.
int show_panel();
// Selects the window of an id and displays its panels (all of them while its redisplay flag
// is set, else its own panel); its own panel stays current. 0.
int activate_window(std::int16_t id);
// clear-window: the window's panels and their item windows go, the window is to be drawn
// again. 1 when no window is current, else 0.
int clear_window();
// The window's menu (when it has one loaded) made current and shown by popup_panel_menu. 0.
int show_window_menu();
// When the current menu is marked for redraw (its changed byte): a menu bar is drawn again; a
// popup-menu window's menu opens, and closing it without a choice sets the key -5 when no
// other key or panel switch is pending. The mark is cleared. 0.
int popup_panel_menu();
// The window system's part: DrawMenuBar with the menu-change flag set meanwhile; the popup
// menu opened at a point of the owner's client area (of the screen without an owner), owned
// by the window, true when the choice's WM_COMMAND waits for the window.
void redraw_window_menu();
bool track_window_popup_menu(std::int32_t x, std::int32_t y);
// True when the current window lies in the set-parent-window parent.
bool window_under_foreign_parent();
// The window system's part of show_panel: the window shown unless its show mode hides it;
// the window updated (and on its first show the keyboard cues drawn).
void reveal_panel_window();
void update_panel_window(bool first_show);
// Gives the current window activation (and the top of its siblings when it is owned). 0.
int activate_panel();
// The window system's part of it.
int activate_panel_window();
// SetForegroundWindow and BringWindowToTop. 0.
int bring_panel_to_front();
// The client area filled with the window's background. 0.
int fill_panel_background();
// A whole drawing of the current window's panels takes the shared device context once, not
// once per item: 1 when it was taken here, for end_panel_drawing to give back.
int begin_panel_drawing();
void end_panel_drawing(int took);
// Destroys the item windows that display placed in the current window and invalidates it. 0.
int clear_panel_items();
// Destroys the item windows that display placed for the current panel alone. 0.
int remove_panel_item_windows();

// Releases the panels of the current window that lie wholly inside the named panel's cells
// (release-covered-panels); the named panel is current afterwards, and shown afresh when it
// covered none of the others. 0.
int release_covered_panels(const std::uint8_t* name);

// activate-window by an 8-byte name: 0, or 1 when no window has it.
int activate_named_window(const std::uint8_t* name);

// set-parent-window: a non-null handle becomes the parent of windows without owner; null
// leaves the windows to the host.
void set_parent_window(void* parent);

// Starts a command line (the whole line: no split at blanks); false when refused.
bool run_program(const char* command_line);

// The current window's handle from the record's halves, null when none.
void* current_window_handle();

}  // namespace wdx
