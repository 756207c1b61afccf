// Windows of type 't' that have an owner are pages of one tab control in that owner: each page
// is a tab whose label is the page's title and whose item data is the page window. These are the
// questions the layers below ask of them; without windows no page is found.
#pragma once

#include <cstdint>

namespace wdx {

// The position of a page's tab, -1 when the control has no tab for it. A control that is no tab
// control stands for the window holding one; with both null the current window is the page
// and its owner's window holds the tabs.
int tab_index_of_page(void* tab_control, void* page);
// The window name (8 bytes) of the page of tab index of the current window's tab control;
// nothing is written for an index outside its tabs.
void tab_page_window_name(int index, std::uint8_t* name8);
// For a page whose Tab key may enter its tab control: 1 when the Tab key is to move the focus
// into the tab control, the old state 2 or 3 while the tab control holds it, else 0.
int tab_page_focus_state(int entering);
// Before the focus goes to a field or the panel: a Tab that asked for the current page's tab
// control gives it the focus (1: the field is not to take it); otherwise the request ends (0).
int focus_tab_control_first();

}  // namespace wdx
