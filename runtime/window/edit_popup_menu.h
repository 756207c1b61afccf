// The right-click edit popup menu of entry fields the runtime draws: Cut, Copy and Paste of the
// field, Copy and Paste of a group of fields, and the repeat-group commands, each handed to the
// field clipboard commands by its letter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace wdx {

// What decides the items for field n.
struct EditPopupFacts {
  bool editable = false;        // n is the field being edited and takes input
  bool secret = false;          // n is secret or hidden: nothing of it goes to the clipboard
  bool cut_offered = false;     // ?CUS bit value 1 or 2
  bool group = false;           // a group of fields: a 'c' field group, or touching fields
  bool repeat_group = false;    // a repeat group that can be selected
  bool single_member = false;   // the repeat group has one member
};

struct EditPopupItem {
  int id = 0;
  const char* caption = nullptr;
  bool greyed = false;
};

struct EditPopupItems {
  std::array<EditPopupItem, 8> items{};
  std::size_t count = 0;
};

// The items in menu order.
EditPopupItems edit_popup_items(const EditPopupFacts& facts);
// The command letter of an item id, 0 for any other id.
char edit_popup_command(int id);
// The facts of field n of the current panel (the current field is kept).
EditPopupFacts edit_popup_facts(std::int16_t field);

// Shows the menu for field n at (x, y) of the window (an HWND) and carries out the chosen
// command with the column under the mouse. 0.
int edit_popup_menu(void* window, int x, int y, std::int16_t field, int column);

}  // namespace wdx
