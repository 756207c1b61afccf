// The window system's side of the tab pages: the tab control made by the first page of an
// owner, the tab of each page, its label, its selection and its removal.
#pragma once

#include <windows.h>

#include <string>

namespace wdx {

// The current record (a 't' window with an owner) becomes a page in the parent window. 0.
int create_tab_page(HWND parent);
// The tab control among the parent's children, null when none; hide_pages hides every panel
// window of the parent on the way.
HWND find_tab_control(HWND parent, bool hide_pages);
// Selects the tab of the current window, hiding the other pages when another one was chosen.
void select_tab_of_window(HWND tab_control);
// A page made current on the screen: its tab chosen, the other pages hidden, the page shown on
// top. Nothing for a window that is no page.
void show_tab_page();
// The current record is a page of a tab control.
bool current_is_tab_page();
// The page's tab goes; with the last tab the tab control goes too and its owner forgets it,
// unless it is the window of a manual tab window.
void remove_tab_page(HWND page);
// After the current record's window is destroyed: a manual tab window's owner forgets the tab
// control that went with it.
void forget_closed_tab_window();
// False once a manual tab control was made: child panel windows then overlap their siblings.
bool child_windows_clip_siblings();
// The page's tab shows the title.
void set_tab_label(HWND page, const std::string& title);

}  // namespace wdx
