// The native menu of the current window, built from the current menu record: a menu bar, or
// the whole menu of a popup-menu window (show mode 'm'), kept in step when single items
// change. The window layer builds it and installs itself at start-up; without it there is no
// native menu to keep.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

// Operations of apply_menu_item_change.
inline constexpr int kMenuItemModify = -1;
inline constexpr int kMenuItemInsert = -2;  // before the reference item (the next record item)
inline constexpr int kMenuItemDelete = -3;
inline constexpr int kMenuItemAppend = 0;

class MenuBar {
 public:
  virtual ~MenuBar() = default;

  // Builds the whole native menu of the current window from the current menu (an existing
  // native menu is emptied first). 0.
  virtual int build_panel_menu() { return 0; }

  // Brings one item of the current menu (its index in the record) into the native menu: modify,
  // insert (the item is already in the record, before its reference item), delete (the item is
  // still in the record) or append. 0.
  virtual int apply_menu_item_change(std::uint32_t /*index*/, int /*operation*/) { return 0; }

  // Takes the native menu off the current window and destroys it. 0.
  virtual int destroy_panel_menu() { return 0; }
};

inline MenuBar& menu_bar() { return *installed<MenuBar>(); }

inline int build_panel_menu() { return menu_bar().build_panel_menu(); }
inline int apply_menu_item_change(std::uint32_t index, int operation) {
  return menu_bar().apply_menu_item_change(index, operation);
}
inline int destroy_panel_menu() { return menu_bar().destroy_panel_menu(); }

}  // namespace wdx
