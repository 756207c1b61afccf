// The native menu of the current window, built from the current menu record: a menu bar, or
// the whole menu of a popup-menu window (show mode 'm'), kept in step when single items
// change. The menu's handle lives in the window record's two menu-handle halves; the menus
// themselves belong to the window system (the native-menu seam). The model asks for them
// through its menu bar (menu_bar.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/model/menu_bar.h"
#include "runtime/window/native_menu.h"

namespace wdx {

class WindowMenuBar final : public MenuBar {
 public:
  int build_panel_menu() override;
  int apply_menu_item_change(std::uint32_t index, int operation) override;
  int destroy_panel_menu() override;
};

// The current window's native menu, 0 when it has none.
NativeMenu window_native_menu();
// Makes the current window's native menu and keeps it in the record: a popup menu for a
// popup-menu window or a window in the set-parent-window parent, else a menu bar put on the
// window.
NativeMenu create_window_menu();

// The native label of an item text: trailing characters below 33 cut, '~' as the mnemonic
// marker '&', a lone '&' doubled, leading blanks and blanks after a tab dropped, and with an
// accelerator key a tab where a second blank or a blank after ".." starts the key's column.
std::string make_menu_label(const std::uint8_t* text, std::size_t length, bool has_key);

}  // namespace wdx
