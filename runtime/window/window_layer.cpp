/*
 * Plugs the window layer's parts into the interfaces of the layers below at start-up and takes
 * them down at terminate. Start-up begins with the pending parts; shutdown frees the caches on
 * either of two paths and releases all runtime memory last.
 */
#include "runtime/window/window_layer.h"

#include "runtime/memory/memory_blocks.h"
#include "runtime/window/cell_font_fitting.h"
#include "runtime/window/desktop_services.h"
#include "runtime/window/mouse_cursor.h"
#include "runtime/window/panel_thread_handoff.h"
#if defined(_WIN32)
#include "runtime/window/visual_themes.h"
#endif
#include "runtime/window/window_layer_parts.h"

namespace wdx {

void install_window_layer() {
  install_pending_window_parts();
  install_font_fitting();
  install_window_menu_bar();
  install_gdi_objects();
  install_file_requests();
#if defined(_WIN32)
  install_message_boxes();
  install_panel_windows();
  install_item_windows();
  install_status_line();
  install_system_clipboard();
  install_visual_styles();
  install_repeat_rows_window();
#endif
  install_panel_thread_handoff();
}

void shutdown_window_layer() {
  release_desktop_services();
  // A run that never created a window has no classes registered; the registered path frees the
  // same caches itself.
  if (window_classes_registered()) {
    shut_down_registered_window_layer();
  } else {
    release_window_caches();
  }
  release_mouse_cursors();
  forget_foreign_parent_window();
  release_all_runtime_memory();
}

}  // namespace wdx
