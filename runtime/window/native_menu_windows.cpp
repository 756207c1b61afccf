// The menu seam on Windows: HMENUs.
#include <windows.h>

#include <array>

#include "runtime/window/native_menu.h"

namespace wdx {

namespace {

// The cast goes through uintptr_t because the handle is as wide as a pointer, which may be less
// than 64 bits. Null and 0 stand for each other both ways.
HMENU to_menu(NativeMenu value) { return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(value)); }
NativeMenu to_value(HMENU menu) { return static_cast<NativeMenu>(reinterpret_cast<std::uintptr_t>(menu)); }
UINT_PTR to_identifier(std::uint64_t value) { return static_cast<UINT_PTR>(value); }
// Asks the system, so the handle of a menu already destroyed, for instance along with its window,
// is turned away by the functions below.
bool is_menu(NativeMenu menu) { return menu != 0 && IsMenu(to_menu(menu)) != FALSE; }

}  // namespace

NativeMenu create_native_menu(bool popup) { return to_value(popup ? CreatePopupMenu() : CreateMenu()); }

// DestroyMenu takes the sub-menus with it, so they need no calls of their own.
void destroy_native_menu(NativeMenu menu) {
  if (is_menu(menu)) DestroyMenu(to_menu(menu));
}

bool attach_native_menu(std::uint64_t window, NativeMenu menu) {
  HWND handle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
  if (window == 0 || IsWindow(handle) == FALSE) return false;
  // SetMenu does not destroy the bar it replaces or takes off; that one still has to be destroyed
  // by its holder.
  return SetMenu(handle, menu != 0 ? to_menu(menu) : nullptr) != FALSE;
}

// With kMenuPopup the identifier is the sub-menu's handle, which is why it is passed at pointer
// width. Our flags have the system's values and go through unchanged.
bool append_native_item(NativeMenu menu, unsigned flags, std::uint64_t identifier, const char* label) {
  if (!is_menu(menu)) return false;
  return AppendMenuA(to_menu(menu), flags, to_identifier(identifier), (flags & kMenuSeparator) != 0 ? nullptr : label) !=
         FALSE;
}

bool insert_native_item(NativeMenu menu, unsigned target, unsigned flags, std::uint64_t identifier, const char* label) {
  if (!is_menu(menu)) return false;
  return InsertMenuA(to_menu(menu), target, flags, to_identifier(identifier),
                     (flags & kMenuSeparator) != 0 ? nullptr : label) != FALSE;
}

// ModifyMenuA destroys the sub-menu of an item it replaces, so that handle must not be used
// afterwards.
bool modify_native_item(NativeMenu menu, unsigned target, unsigned flags, std::uint64_t identifier, const char* label) {
  if (!is_menu(menu)) return false;
  return ModifyMenuA(to_menu(menu), target, flags, to_identifier(identifier),
                     (flags & kMenuSeparator) != 0 ? nullptr : label) != FALSE;
}

// DeleteMenu also destroys the item's sub-menu, where RemoveMenu would leave it. Only the
// addressing bit of the flags means anything here.
bool delete_native_item(NativeMenu menu, unsigned target, unsigned flags) {
  if (!is_menu(menu)) return false;
  return DeleteMenu(to_menu(menu), target, flags & kMenuByPosition) != FALSE;
}

NativeMenu native_submenu(NativeMenu menu, int position) {
  if (!is_menu(menu)) return 0;
  return to_value(GetSubMenu(to_menu(menu), position));
}

int native_item_count(NativeMenu menu) {
  if (!is_menu(menu)) return 0;
  const int count = GetMenuItemCount(to_menu(menu));
  // The system answers -1 on failure; as 0 it lets native_menu_items simply loop over nothing.
  return count < 0 ? 0 : count;
}

// Reads the type, adds the two bits and writes it back, so that bits such as the separator's
// survive. The mask names the type alone, which leaves label and state as they are.
bool set_native_item_right_to_left(NativeMenu menu, int position) {
  if (!is_menu(menu)) return false;
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  if (GetMenuItemInfoA(to_menu(menu), static_cast<UINT>(position), TRUE, &info) == FALSE) return false;
  info.fType |= MFT_RIGHTORDER | MFT_RIGHTJUSTIFY;
  return SetMenuItemInfoA(to_menu(menu), static_cast<UINT>(position), TRUE, &info) != FALSE;
}

std::vector<NativeMenuItem> native_menu_items(NativeMenu menu) {
  std::vector<NativeMenuItem> items;
  const int count = native_item_count(menu);
  for (int i = 0; i < count; ++i) {
    std::array<char, 256> text{};
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text.data();
    // A longer label is cut to fit the buffer.
    info.cch = static_cast<UINT>(text.size() - 1);
    // An item that cannot be read is left out, so an index in the answer equals the menu position
    // only when none was skipped.
    if (GetMenuItemInfoA(to_menu(menu), static_cast<UINT>(i), TRUE, &info) == FALSE) continue;
    NativeMenuItem item;
    if (info.hSubMenu != nullptr) {
      item.flags |= kMenuPopup;
      item.submenu = to_value(info.hSubMenu);
    } else {
      item.id = info.wID;
    }
    if ((info.fType & MFT_SEPARATOR) != 0) item.flags |= kMenuSeparator;
    if ((info.fType & MFT_RIGHTORDER) != 0) item.flags |= kMenuRightOrder;
    if ((info.fType & MFT_RIGHTJUSTIFY) != 0) item.flags |= kMenuRightJustify;
    // The window system reports separators as grayed; only items carry a state.
    const bool separator = (info.fType & MFT_SEPARATOR) != 0;
    // MFS_GRAYED covers two bits, so an item that is disabled in either way is reported as grayed.
    if (!separator && (info.fState & MFS_GRAYED) != 0) item.flags |= kMenuGrayed;
    if (!separator && (info.fState & MFS_CHECKED) != 0) item.flags |= kMenuChecked;
    if ((info.fType & MFT_SEPARATOR) == 0) item.label = text.data();
    items.push_back(item);
  }
  return items;
}

bool native_menu_exists(NativeMenu menu) { return is_menu(menu); }

}  // namespace wdx
