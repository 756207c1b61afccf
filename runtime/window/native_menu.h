// The window layer's seam to the window system's menus: menus made, filled, changed, attached
// to a window and destroyed, and read back item by item. Handles cross it as 64-bit values, 0
// for none. On Windows these are HMENUs; the native build keeps counted stand-in menus with
// the same behaviour, so the menu bar is built and tested there too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wdx {

using NativeMenu = std::uint64_t;

// Item flags, with the window system's values.
inline constexpr unsigned kMenuString = 0x0000;
inline constexpr unsigned kMenuGrayed = 0x0001;
inline constexpr unsigned kMenuChecked = 0x0008;
inline constexpr unsigned kMenuPopup = 0x0010;
inline constexpr unsigned kMenuByPosition = 0x0400;
inline constexpr unsigned kMenuSeparator = 0x0800;
// Item type bits as native_menu_items reports them.
inline constexpr unsigned kMenuRightOrder = 0x2000;
inline constexpr unsigned kMenuRightJustify = 0x4000;

// A menu bar (popup false) or a popup menu; 0 when refused.
NativeMenu create_native_menu(bool popup);
// Destroys a menu with its sub-menus; values this seam did not make are ignored.
void destroy_native_menu(NativeMenu menu);
// Puts a menu bar on a window (window: its 64-bit handle; menu 0 takes it off).
bool attach_native_menu(std::uint64_t window, NativeMenu menu);

// The identifier is a command id, or a popup menu with kMenuPopup. With kMenuByPosition the
// target is a position, else a command id (searched in the sub-menus too).
bool append_native_item(NativeMenu menu, unsigned flags, std::uint64_t identifier, const char* label);
bool insert_native_item(NativeMenu menu, unsigned target, unsigned flags, std::uint64_t identifier, const char* label);
bool modify_native_item(NativeMenu menu, unsigned target, unsigned flags, std::uint64_t identifier, const char* label);
bool delete_native_item(NativeMenu menu, unsigned target, unsigned flags);
// The sub-menu at a position, 0 when the item there is none.
NativeMenu native_submenu(NativeMenu menu, int position);
// The number of items of a menu.
int native_item_count(NativeMenu menu);
// Adds right-to-left order and right justification to the item at a position; false when the
// item cannot be read.
bool set_native_item_right_to_left(NativeMenu menu, int position);

// An item as the window system holds it.
struct NativeMenuItem {
  unsigned flags = 0;  // kMenuPopup, kMenuSeparator, kMenuGrayed, kMenuChecked, kMenuRight...
  std::uint32_t id = 0;  // command id (0 for pop-ups and separators)
  NativeMenu submenu = 0;
  std::string label;
};
std::vector<NativeMenuItem> native_menu_items(NativeMenu menu);
// True while the menu exists (made and not destroyed, nor destroyed with its holder).
bool native_menu_exists(NativeMenu menu);

}  // namespace wdx
