// The parts of the window layer that its start-up installs and its shutdown takes down.
#pragma once

namespace wdx {

// Each part installs what it implements of the interfaces of the layers below.
void install_pending_window_parts();
void install_window_menu_bar();
void install_gdi_objects();
void install_file_requests();
void install_message_boxes();  // Windows only: the native build keeps the alerts on standard error
void install_panel_windows();  // Windows only: the native build's records keep no window
void install_item_windows();   // Windows only
void install_status_line();    // Windows only: the native build draws no status line
void install_system_clipboard();  // Windows only: the native build has no clipboard
void install_repeat_rows_window();  // Windows only: the native build has no scroll bars

// True once the window classes were registered by the first window creation.
bool window_classes_registered();
// With the classes registered: help state, message drain, caches, quit message, libraries,
// classes and the shared buffer.
void shut_down_registered_window_layer();
// Destroys the windows still open and serves what their destruction posted.
void destroy_remaining_windows();
// Without them: only the colour cache, the picture cache, the print library and the
// custom-control libraries.
void release_window_caches();
// Forgets the foreign parent window and the host-owns-windows flag.
void forget_foreign_parent_window();

}  // namespace wdx
