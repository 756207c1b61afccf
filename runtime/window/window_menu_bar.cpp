// Native menus built from menu records.
#include "runtime/window/window_menu_bar.h"

#include <vector>

#include "runtime/config/options.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/menu_record.h"
#include "runtime/model/run_time_menus.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/window_layer_parts.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace letters = menu_item_letters;

// The record must reach the end of MenuHandleHigh. With a shorter one, or no window selected, the
// handle readers answer 0 and store_window_menu() does nothing.
bool window_has_fixed_part() {
  const CurrentWindow& window = runtime_context().window;
  return window.fixed != nullptr && window.fixed_length >= window_fixed::MenuHandleHigh::end;
}

std::uint64_t window_handle() {
  if (!window_has_fixed_part()) return 0;
  const std::uint8_t* fixed = runtime_context().window.fixed;
  return static_cast<std::uint64_t>(window_fixed::HandleLow::get(fixed)) |
         (static_cast<std::uint64_t>(window_fixed::HandleHigh::get(fixed)) << 32);
}

// The casts cut the handle into two 32-bit halves that window_native_menu() joins again; storing 0
// marks the window as having no menu.
void store_window_menu(NativeMenu menu) {
  if (!window_has_fixed_part()) return;
  std::uint8_t* fixed = runtime_context().window.fixed;
  window_fixed::MenuHandleLow::put(fixed, static_cast<std::uint32_t>(menu));
  window_fixed::MenuHandleHigh::put(fixed, static_cast<std::uint32_t>(menu >> 32));
}

bool is_popup_window() { return current_show_mode() == window_options::kPopupMenuShow; }

// Adds its bit and keeps the others of the byte; options too short to hold Flags28 stay untouched.
void mark_keys() {
  const CurrentWindow& window = runtime_context().window;
  if (window.options == nullptr || window.options_length <= window_options::Flags28::offset) return;
  window_options::Flags28::put(window.options,
                               static_cast<std::uint8_t>(window_options::Flags28::get(window.options) | kMenuHasKeys));
}

// A separator of the top level is left out of a menu bar.
bool left_out(const MenuView& menu, std::uint32_t index) {
  return menu.type(index) == letters::kSeparator && menu.parent_id(index) == 0 && !is_popup_window();
}

// The window's menu, made when it has none.
NativeMenu ensure_window_menu() {
  // The recorded handle can outlive its menu, so a non-zero value alone is not enough to reuse it.
  const NativeMenu menu = window_native_menu();
  if (menu != 0 && native_menu_exists(menu)) return menu;
  return create_window_menu();
}

// The flags of an item other than a sub-menu.
unsigned command_flags(const MenuView& menu, std::uint32_t index) {
  if (menu.type(index) == letters::kSeparator) return kMenuSeparator;
  unsigned flags = kMenuString;
  if (menu.state(index) == letters::kGrayed) flags |= kMenuGrayed;
  if (menu.state(index) == letters::kChecked) flags |= kMenuChecked;
  return flags;
}

std::string label_of(const MenuView& menu, std::uint32_t index) {
  // A sub-menu never gets a key column, whatever its key field holds.
  const bool has_key = menu.type(index) != letters::kSubmenu && menu.key(index) != 0;
  return make_menu_label(menu.text_of(index), menu.text, has_key);
}

// The levels of the native menu as the items are walked in record order.
struct Level {
  NativeMenu menu = 0;
  std::int16_t id = 0;
  // Counts the items the native menu really holds, so separators that were left out do not shift
  // it.
  int next_position = 0;
};

// With levels 0, 5, 7 and parent 5, level 7 is dropped and 5 is on top. The root is never dropped,
// so an item whose parent is not open lands there.
void pop_to_parent(std::vector<Level>& levels, std::int16_t parent) {
  while (levels.size() > 1 && levels.back().id != parent) levels.pop_back();
}

// Where the item at an index stands in the native menu (its holding menu and position), the
// item `skip` (not in the native menu yet) left out of the count.
struct NativePlace {
  NativeMenu menu = 0;
  int position = 0;
};

// Replays the walk of build_panel_menu() without changing anything. In a menu bar with sub-menu 1,
// an item under it, a top-level separator and sub-menu 2 (index 3), the item counts within
// sub-menu 1 and the separator not at all, so index 3 stands at position 1 of the root.
NativePlace native_place(const MenuView& menu, std::uint32_t index, std::uint32_t skip) {
  std::vector<Level> levels{{window_native_menu(), 0, 0}};
  for (std::uint32_t j = 0; j < index; ++j) {
    if (j == skip || left_out(menu, j)) continue;
    pop_to_parent(levels, menu.parent_id(j));
    const int position = levels.back().next_position++;
    if (menu.type(j) == letters::kSubmenu) {
      levels.push_back({native_submenu(levels.back().menu, position), menu.command_id(j), 0});
    }
  }
  pop_to_parent(levels, menu.parent_id(index));
  return {levels.back().menu, levels.back().next_position};
}

// ?RTL is read only when ?LTR has no value, so a ?LTR of "0" answers false even with ?RTL at "1".
bool right_to_left_asked() {
  const char* value = get_option("?LTR");
  if (value == nullptr) value = get_option("?RTL");
  return value != nullptr && value[0] == '1';
}

}  // namespace

NativeMenu create_window_menu() {
  // A window in another program's window cannot carry a menu bar.
  const bool popup = is_popup_window() || window_under_foreign_parent();
  const NativeMenu menu = create_native_menu(popup);
  // Recorded before it is attached, so code that runs during the attach already finds the new menu
  // in the record.
  store_window_menu(menu);
  if (!popup) {
    // Raised only around the attach, so that code running inside that call can tell that the menu
    // is being changed.
    bool& changing = window_layer_state().panel_windows.menu_changing;
    changing = true;
    attach_native_menu(window_handle(), menu);
    changing = false;
  }
  return menu;
}

NativeMenu window_native_menu() {
  if (!window_has_fixed_part()) return 0;
  const std::uint8_t* fixed = runtime_context().window.fixed;
  return static_cast<NativeMenu>(window_fixed::MenuHandleLow::get(fixed)) |
         (static_cast<NativeMenu>(window_fixed::MenuHandleHigh::get(fixed)) << 32);
}

// With a key, "~Save  F3" (two blanks) becomes "&Save ", a tab and "F3": the first blank stays and
// the second turns into the tab. "~Save as.. F3" needs just one blank, as it follows two dots.
// Without a key both blanks stay blanks. A text of blanks only gives an empty label.
std::string make_menu_label(const std::uint8_t* text, std::size_t length, bool has_key) {
  while (length > 0 && text[length - 1] < 33) --length;
  std::string label;
  const auto blank_at = [&](std::size_t i) { return i < length && text[i] == ' '; };
  for (std::size_t i = 0; i < length; ++i) {
    const char c = static_cast<char>(text[i]);
    // A '~' that is the second byte of a double-byte character is that character's.
    if (c == '~' && is_lead_byte(reinterpret_cast<const char*>(text), i) == 0) {
      label += '&';
    } else if (c == '&') {
      // "Cut & Paste" gives "Cut && Paste", which a native menu shows as one '&'. In "A&B" the '&'
      // passes through single and marks the B as mnemonic.
      const bool alone_before = i == 0 || text[i - 1] == ' ';
      const bool alone_after = i + 1 == length || blank_at(i + 1);
      label += alone_before && alone_after ? "&&" : "&";
    } else if (c == ' ') {
      if (label.empty() || label.back() == '\t') continue;
      const bool after_blank = i > 0 && text[i - 1] == ' ';
      const bool after_dots = i > 1 && text[i - 1] == '.' && text[i - 2] == '.';
      label += has_key && (after_blank || after_dots) ? '\t' : ' ';
    } else {
      label += c;
    }
  }
  return label;
}

// Empties the native menu and fills it again from the record, keeping the root's handle, so a menu
// bar stays attached to its window. A sub-menu's record must come before those of its items,
// because only levels already opened can be found as parents.
int WindowMenuBar::build_panel_menu() {
  const MenuView menu = current_menu_view();
  if (menu.record == nullptr) return 0;
  const NativeMenu root = ensure_window_menu();
  while (native_item_count(root) > 0) delete_native_item(root, 0, kMenuByPosition);
  std::vector<Level> levels{{root, 0, 0}};
  for (std::uint32_t i = 0; i < menu.count; ++i) {
    pop_to_parent(levels, menu.parent_id(i));
    const std::string label = label_of(menu, i);
    const bool submenu = menu.type(i) == letters::kSubmenu;
    NativeMenu popup = 0;
    unsigned flags = 0;
    std::uint64_t identifier = 0;
    if (submenu) {
      popup = create_native_menu(true);
      flags = kMenuPopup;
      identifier = popup;
    } else {
      flags = command_flags(menu, i);
      // Through 16 unsigned bits a negative id is not sign-extended: -1 becomes 65535.
      identifier = static_cast<std::uint16_t>(menu.command_id(i));
      if (menu.key(i) != 0) mark_keys();
    }
    if (left_out(menu, i)) continue;
    const bool appended = append_native_item(levels.back().menu, flags, identifier, label.c_str());
    if (appended) {
      // Only the first record is marked, and before the increment, while next_position still names
      // the item just appended.
      if (i == 0 && right_to_left_asked()) set_native_item_right_to_left(levels.back().menu, levels.back().next_position);
      ++levels.back().next_position;
    } else if (popup != 0) {
      // An appended popup belongs to its holding menu; this one has no holder and must be
      // destroyed here.
      destroy_native_menu(popup);
      popup = 0;
    }
    // Pushed even when the append failed, with menu 0. Without the level, pop_to_parent() would
    // fall back to the root and the sub-menu's items would be added there.
    if (submenu) levels.push_back({popup, menu.command_id(i), 0});
  }
  return 0;
}

// Reads the item from the record for every operation: an inserted item must already be there, and
// a deleted one must still be there. An index past the end, a window without a native menu or a
// left-out separator changes nothing.
int WindowMenuBar::apply_menu_item_change(std::uint32_t index, int operation) {
  const MenuView menu = current_menu_view();
  if (menu.record == nullptr || index >= menu.count || window_native_menu() == 0) return 0;
  if (left_out(menu, index)) return 0;
  const bool submenu = menu.type(index) == letters::kSubmenu;
  const NativePlace place = native_place(menu, index, operation == kMenuItemInsert ? index : menu.count);
  const std::string label = label_of(menu, index);
  unsigned flags = 0;
  std::uint64_t identifier = 0;
  if (submenu) {
    flags = kMenuPopup;
    if (menu.state(index) == letters::kGrayed) flags |= kMenuGrayed;
    // A modified sub-menu keeps its popup and so its items; an empty popup is made only when none
    // is found at that position.
    if (operation == kMenuItemModify) identifier = native_submenu(place.menu, place.position);
    if (identifier == 0 && operation != kMenuItemDelete) identifier = create_native_menu(true);
  } else {
    flags = command_flags(menu, index);
    identifier = static_cast<std::uint16_t>(menu.command_id(index));
    if (menu.key(index) != 0) mark_keys();
  }
  const unsigned target = static_cast<unsigned>(place.position);
  bool done = false;
  switch (operation) {
    case kMenuItemModify:
      done = modify_native_item(place.menu, target, flags | kMenuByPosition, identifier, label.c_str());
      break;
    case kMenuItemInsert:
      done = insert_native_item(place.menu, target, flags | kMenuByPosition, identifier, label.c_str());
      break;
    case kMenuItemDelete:
      done = delete_native_item(place.menu, target, kMenuByPosition);
      break;
    default:
      // Any other operation value appends at the end of the holding menu, without using the
      // computed position.
      done = append_native_item(place.menu, flags, identifier, label.c_str());
      break;
  }
  // The popup made for a failed insert or append hangs in no menu, so nothing else would free it.
  if (!done && submenu && operation != kMenuItemDelete && operation != kMenuItemModify) destroy_native_menu(identifier);
  return 0;
}

int WindowMenuBar::destroy_panel_menu() {
  const NativeMenu menu = window_native_menu();
  if (menu == 0) return 0;
  // Detached first, so the window is not left holding a destroyed menu. With the record cleared
  // afterwards, the next build makes a new one.
  if (!is_popup_window()) attach_native_menu(window_handle(), 0);
  destroy_native_menu(menu);
  store_window_menu(0);
  return 0;
}

void install_window_menu_bar() {
  // Static, so the object outlives this call and can serve the model for the rest of the process.
  static WindowMenuBar menu_bar;
  install<MenuBar>(menu_bar);
}

}  // namespace wdx
