// Run-time menus: the menu records of windows, loaded from the panel library or defined by the
// program into MenuBlocks of the block table (owned by the window that loaded them), written
// back, read and changed item by item, and the lookup of menu accelerator keys. The current
// menu is the runtime context's; the native menu of a window is the window menu bar's.
//
// No record is trusted: a record read from a file or copied from a block supplied in memory
// is checked before it is used, and every walk over items stays inside the items area and
// stops at items of zero length.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// Results of the menu operations.
inline constexpr int kMenuDone = 0;
inline constexpr int kMenuNotFound = 1;
inline constexpr int kMenuNoMemory = 3;

// Where the parts of a sound menu record lie. The lead and text lengths are cut to part 3,
// and `count` counts only the items that lie whole inside the items area.
struct MenuView {
  std::uint8_t* record = nullptr;  // the stored-length word; null: no menu
  std::uint32_t stored_length = 0;
  std::uint16_t count_length = 0, names_length = 0, items_length = 0;
  std::uint16_t part1 = 0, part2 = 0, part3 = 0, lead = 0, text = 0;
  std::uint32_t count_at = 0, names_at = 0, items_at = 0;  // offsets from the record
  std::uint32_t item_size = 0;
  std::uint32_t count = 0;

  std::uint8_t* item(std::uint32_t index) const { return record + items_at + index * item_size; }
  std::int16_t command_id(std::uint32_t index) const;
  std::int16_t parent_id(std::uint32_t index) const;
  std::int16_t key(std::uint32_t index) const;
  std::uint8_t type(std::uint32_t index) const;
  std::uint8_t state(std::uint32_t index) const;  // without its top bit
  std::uint8_t* text_of(std::uint32_t index) const { return item(index) + part1 + part2 + part3 - text; }
  std::uint8_t* lead_of(std::uint32_t index) const { return item(index) + part1 + part2; }
};

// Why a record of room bytes cannot be used as a menu, or null: its stored length fits in
// room, the marker is 0xFFFF, the header holds its nine words and the sections and items lie
// inside the stored length.
const char* check_menu_record(const std::uint8_t* record, std::uint32_t room);
// The view of a record that check_menu_record accepts; a view without record otherwise.
MenuView view_menu_record(std::uint8_t* record, std::uint32_t room);
// The view of the current menu (none when there is no current menu).
MenuView current_menu_view();

// Makes a MenuBlock the current menu (null: none). 0.
int select_menu(std::uint8_t* block);
// Makes the menu named in the current window's options current: none when the name's first
// byte is below 33 or no such menu is loaded for the window. 0.
int select_window_menu();

// The command id of the first item of the window's menu that is not a sub-menu, not grayed
// and has the accelerator key; 0 none.
std::int16_t find_menu_item(std::int16_t key);
// The position of the item with the command id in the window's menu, -1 none.
int find_window_menu_item(std::int16_t command_id);
// 1 when the item with the command id (the runtime's last menu value) is a listed ending.
int menu_key_lookup(std::int16_t command_id);
// The position after the item at index and all its descendants.
std::uint32_t find_item_subtree_end(const MenuView& menu, std::uint32_t index);

// Workers of the function codes; each works on the current window.
// load-menu: 0; 1 not found, not a sound menu, or the name is a panel's; 3 no memory.
int load_menu_record(const std::uint8_t* name);
// put-menu: 0; 1 a block whose header lacks its nine words; 3 no memory (or a record that
// would pass 65535 bytes).
int define_menu(std::uint8_t* block);
// write-menu: 0 written (or no menu); else the library's refusal.
int write_window_menu();
// get-menu: 0, also when the window has no menu (the block is then left unchanged).
int get_menu_definition(std::uint8_t* block);
// put-menu-item (mode 0), insert-menu-item ('i'), delete-menu-item ('d'): 0; 1 no menu, no
// such item (or reference item), or a menu whose items have no size; 3 no memory.
int change_menu_item(std::uint8_t* block, int mode);
// get-menu-item: 0; 1 no menu or no such item. Every part is copied for the smaller of the
// record's and the block's lengths.
int get_menu_item(std::uint8_t* block);
// clear-menu: the window's menu block freed and its native menu destroyed; the has-menu
// word, the menu name and the accelerator flag cleared. 0.
int clear_window_menu();

// Flag 1: when the current window is the lower part of a parent window (fixed word 18 not 0),
// remembers it and makes its owner current; flag 0: makes the remembered window current again.
// Menu operations run between the two, so a child part's menu lives in its owner. 0.
int switch_to_owner_window(int flag);
// Makes the panel named in the current window's options current again (none when it has none
// loaded). 0.
int reselect_options_panel();

}  // namespace wdx
