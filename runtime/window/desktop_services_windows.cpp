/*
 * Destroys the Find dialog and removes the tray icon where a handle is set, zeroing both so a
 * repeated call skips them, then releases the key hook.
 */
#include "runtime/window/desktop_services.h"

#include "runtime/window/find_dialog.h"
#include "runtime/window/key_hook.h"
#include "runtime/window/tray_icon.h"

namespace wdx {

void release_desktop_services() {
  FindDialogState& find = find_dialog_state();
  if (find.dialog != 0) destroy_find_dialog(find.dialog);
  find.dialog = 0;
  TrayIconState& tray = tray_icon_state();
  if (tray.window != 0) remove_tray_icon(tray.window);
  tray.window = 0;
  release_key_hook();
}

}  // namespace wdx
