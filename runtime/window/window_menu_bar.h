// The native menu of the current window, built from the current menu record: a menu bar, or
// the whole menu of a popup-menu window (show mode 'm'), kept in step when single items
// change. The menu's handle lives in the window record's two menu-handle halves; the menus
// themselves belong to the window system (the native-menu seam).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/window/native_menu.h"

namespace wdx {

// Operations of apply_menu_item_change.
inline constexpr int kMenuItemModify = -1;
inline constexpr int kMenuItemInsert = -2;  // before the reference item (the next record item)
inline constexpr int kMenuItemDelete = -3;
inline constexpr int kMenuItemAppend = 0;

// Builds the whole native menu of the current window from the current menu (an existing
// native menu is emptied first). 0.
int build_panel_menu();
// Brings one item of the current menu (its index in the record) into the native menu: modify,
// insert (the item is already in the record, before its reference item), delete (the item is
// still in the record) or append. 0.
int apply_menu_item_change(std::uint32_t index, int operation);
// Takes the native menu off the current window and destroys it. 0.
int destroy_panel_menu();
// The current window's native menu, 0 when it has none.
NativeMenu window_native_menu();

// The native label of an item text: trailing characters below 33 cut, '~' as the mnemonic
// marker '&', a lone '&' doubled, leading blanks and blanks after a tab dropped, and with an
// accelerator key a tab where a second blank or a blank after ".." starts the key's column.
std::string make_menu_label(const std::uint8_t* text, std::size_t length, bool has_key);

}  // namespace wdx
