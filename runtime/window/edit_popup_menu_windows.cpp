// The edit popup menu on the screen: the chosen item arrives as a menu command (key -6 with the
// item id), which the menu takes for itself.
#include <windows.h>

#include "runtime/model/field_clipboard.h"
#include "runtime/model/window_view.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/edit_popup_menu.h"

namespace wdx {

int edit_popup_menu(void* window, int x, int y, std::int16_t field, int column) {
  HWND owner = static_cast<HWND>(window);
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return 0;
  const EditPopupItems items = edit_popup_items(edit_popup_facts(field));
  for (std::size_t i = 0; i < items.count; ++i) {
    const EditPopupItem& item = items.items[i];
    AppendMenuA(menu, MF_STRING | (item.greyed ? MF_GRAYED : 0u), static_cast<UINT_PTR>(item.id), item.caption);
  }
  POINT at{x, y};
  ClientToScreen(owner, &at);
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
  DestroyMenu(menu);
  window_view().drain_messages();
  ConverseWaitState& cells = converse_wait_state();
  if (cells.key != converse_key::kMenuCommand) return 0;
  const char command = edit_popup_command(cells.event_field);
  if (command == 0) return 0;
  cells.key = 0;
  field_clipboard_command(command, nullptr, 0, field, column);
  return 0;
}

}  // namespace wdx
