// The menu seam of the native build: stand-in menus that behave as the window system's do
// for what the runtime asks of them (a command id is searched in the sub-menus too; deleting
// or replacing a sub-menu item destroys the sub-menu).
#include <map>
#include <mutex>

#include "runtime/window/native_menu.h"

namespace wdx {

namespace {

// An item as make_item builds it: id stays 0 for pop-ups and separators, submenu stays 0 for
// everything but pop-ups.
struct StandInItem {
  unsigned flags = 0;
  std::uint32_t id = 0;
  NativeMenu submenu = 0;
  std::string label;
};

// The one table of living menus. A menu exists exactly while it has an entry in the map, and
// sub-menus are entries of their own, tied to their holder only by the value in the item.
struct StandInMenus {
  std::recursive_mutex lock;
  // Values count up and are not used again, so the value of a destroyed menu cannot come to name a
  // later one.
  NativeMenu next = 0x20000;
  std::map<NativeMenu, std::vector<StandInItem>> menus;
};

// The helpers from here to make_item take no lock; the public functions hold it around them.
StandInMenus& stand_in() {
  static StandInMenus menus;
  return menus;
}

bool exists(NativeMenu menu) { return stand_in().menus.count(menu) != 0; }

// Removes the menu first and then its sub-menus, depth first. A value without an entry ends the
// descent, so a sub-menu already destroyed does no harm.
void destroy(NativeMenu menu) {
  auto found = stand_in().menus.find(menu);
  if (found == stand_in().menus.end()) return;
  // Copied because the erase below frees the stored items, which the loop still needs.
  const std::vector<StandInItem> items = found->second;
  stand_in().menus.erase(found);
  for (const StandInItem& item : items) {
    if ((item.flags & kMenuPopup) != 0) destroy(item.submenu);
  }
}

// The menu and index an item target names: a position of the menu, or a command id searched
// through the menu and its sub-menus.
bool locate(NativeMenu menu, unsigned target, unsigned flags, NativeMenu& holder, std::size_t& index) {
  // holder and index are written only on success. The position case looks at this menu alone and
  // does not descend.
  auto found = stand_in().menus.find(menu);
  if (found == stand_in().menus.end()) return false;
  std::vector<StandInItem>& items = found->second;
  if ((flags & kMenuByPosition) != 0) {
    if (target >= items.size()) return false;
    holder = menu;
    index = target;
    return true;
  }
  // Depth first in item order, so the first match wins. A pop-up is not compared by id, only
  // searched: with items 10, pop-up {20, 21}, 30, the id 21 gives the pop-up as holder and index
  // 1.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if ((items[i].flags & kMenuPopup) == 0 && items[i].id == target) {
      holder = menu;
      index = i;
      return true;
    }
    if ((items[i].flags & kMenuPopup) != 0 && locate(items[i].submenu, target, flags, holder, index)) return true;
  }
  return false;
}

StandInItem make_item(unsigned flags, std::uint64_t identifier, const char* label) {
  StandInItem item;
  // Only what describes the item is kept; kMenuByPosition says how the target was addressed and
  // must not end up in the item.
  item.flags = flags & (kMenuPopup | kMenuSeparator | kMenuGrayed | kMenuChecked);
  if ((flags & kMenuPopup) != 0) {
    item.submenu = identifier;
  } else if ((flags & kMenuSeparator) == 0) {
    item.id = static_cast<std::uint32_t>(identifier);
  }
  if ((flags & kMenuSeparator) == 0 && label != nullptr) item.label = label;
  return item;
}

}  // namespace

// Bars and pop-ups are kept alike, so the argument is ignored. The first menu is 0x20000, the next
// 0x20004.
NativeMenu create_native_menu(bool) {
  const std::lock_guard<std::recursive_mutex> guard(stand_in().lock);
  const NativeMenu menu = stand_in().next;
  stand_in().next += 4;
  // Indexing the map makes the empty entry, and with it the menu.
  stand_in().menus[menu];
  return menu;
}

void destroy_native_menu(NativeMenu menu) {
  const std::lock_guard<std::recursive_mutex> guard(stand_in().lock);
  destroy(menu);
}

// There are no windows to attach to here, so the answer is the refusal.
bool attach_native_menu(std::uint64_t, NativeMenu) { return false; }

bool append_native_item(NativeMenu menu, unsigned flags, std::uint64_t identifier, const char* label) {
  const std::lock_guard<std::recursive_mutex> guard(stand_in().lock);
  // Tested first because indexing the map with an unknown value would create that menu.
  if (!exists(menu)) return false;
  stand_in().menus[menu].push_back(make_item(flags, identifier, label));
  return true;
}

// The new item goes before the target. By command id this can be inside a sub-menu, the one that
// holds the id; an unknown id inserts nothing.
bool insert_native_item(NativeMenu menu, unsigned target, unsigned flags, std::uint64_t identifier, const char* label) {
  const std::lock_guard<std::recursive_mutex> guard(stand_in().lock);
  if (!exists(menu)) return false;
  NativeMenu holder = menu;
  std::size_t index = 0;
  if (!locate(menu, target, flags, holder, index)) {
    // An insert before a position past the end appends, as the window system does.
    if ((flags & kMenuByPosition) == 0) return false;
    // With three items and position 7, index becomes 3 and the item lands last.
    holder = menu;
    index = stand_in().menus[menu].size();
  }
  std::vector<StandInItem>& items = stand_in().menus[holder];
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), make_item(flags, identifier, label));
  return true;
}

// Replaces the whole item, so right-to-left bits set earlier are lost and have to be set again.
bool modify_native_item(NativeMenu menu, unsigned target, unsigned flags, std::uint64_t identifier, const char* label) {
  const std::lock_guard<std::recursive_mutex> guard(stand_in().lock);
  NativeMenu holder = 0;
  std::size_t index = 0;
  if (!locate(menu, target, flags, holder, index)) return false;
  StandInItem& item = stand_in().menus[holder][index];
  const StandInItem replacement = make_item(flags, identifier, label);
  // Giving an item the sub-menu it already has keeps that sub-menu alive; only one that is being
  // replaced is destroyed.
  if ((item.flags & kMenuPopup) != 0 && item.submenu != replacement.submenu) destroy(item.submenu);
  stand_in().menus[holder][index] = replacement;
  return true;
}

bool delete_native_item(NativeMenu menu, unsigned target, unsigned flags) {
  const std::lock_guard<std::recursive_mutex> guard(stand_in().lock);
  NativeMenu holder = 0;
  std::size_t index = 0;
  if (!locate(menu, target, flags, holder, index)) return false;
  std::vector<StandInItem>& items = stand_in().menus[holder];
  // Copied before the erase, since the sub-menu is destroyed only after its item is gone. Items
  // behind it move down one position.
  const StandInItem removed = items[index];
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
  if ((removed.flags & kMenuPopup) != 0) destroy(removed.submenu);
  return true;
}

NativeMenu native_submenu(NativeMenu menu, int position) {
  const std::lock_guard<std::recursive_mutex> guard(stand_in().lock);
  auto found = stand_in().menus.find(menu);
  // The sign is tested before the cast, which would turn a negative position into a huge index.
  if (found == stand_in().menus.end() || position < 0 || static_cast<std::size_t>(position) >= found->second.size()) {
    return 0;
  }
  const StandInItem& item = found->second[static_cast<std::size_t>(position)];
  return (item.flags & kMenuPopup) != 0 ? item.submenu : 0;
}

int native_item_count(NativeMenu menu) {
  const std::lock_guard<std::recursive_mutex> guard(stand_in().lock);
  auto found = stand_in().menus.find(menu);
  return found == stand_in().menus.end() ? 0 : static_cast<int>(found->second.size());
}

bool set_native_item_right_to_left(NativeMenu menu, int position) {
  const std::lock_guard<std::recursive_mutex> guard(stand_in().lock);
  auto found = stand_in().menus.find(menu);
  if (found == stand_in().menus.end() || position < 0 || static_cast<std::size_t>(position) >= found->second.size()) {
    return false;
  }
  // Added to the bits already there, so a second call changes nothing.
  found->second[static_cast<std::size_t>(position)].flags |= kMenuRightOrder | kMenuRightJustify;
  return true;
}

// Answers copies, so later changes to the menu do not show in them. An unknown menu gives the same
// empty list as a menu without items.
std::vector<NativeMenuItem> native_menu_items(NativeMenu menu) {
  const std::lock_guard<std::recursive_mutex> guard(stand_in().lock);
  std::vector<NativeMenuItem> items;
  auto found = stand_in().menus.find(menu);
  if (found == stand_in().menus.end()) return items;
  for (const StandInItem& item : found->second) items.push_back({item.flags, item.id, item.submenu, item.label});
  return items;
}

bool native_menu_exists(NativeMenu menu) {
  const std::lock_guard<std::recursive_mutex> guard(stand_in().lock);
  return exists(menu);
}

}  // namespace wdx
