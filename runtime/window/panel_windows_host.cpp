// The native build has no window system: records keep no window, and the requests that show,
// activate or clear one change only the records.
#include "runtime/window/panel_window_services.h"
#include "runtime/window/window_layer_parts.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_services.h"

namespace wdx {

void* owner_window_handle(int) { return nullptr; }
void* current_window_handle() { return nullptr; }
void reveal_panel_window() {}
void redraw_window_menu() {}
bool track_window_popup_menu(std::int32_t, std::int32_t) { return false; }
bool window_under_foreign_parent() { return false; }
void update_panel_window(bool) {}
int activate_panel_window() { return 0; }
int bring_panel_to_front() { return 0; }
int fill_panel_background() { return 0; }
int begin_panel_drawing() { return 0; }
void end_panel_drawing(int) {}
int clear_panel_items() { return 0; }
int remove_panel_item_windows() { return 0; }
bool run_program(const char*) { return false; }

bool window_classes_registered() { return false; }
// No picture window is ever pressed without windows.
void release_pressed_picture() {}
void destroy_remaining_windows() {}

}  // namespace wdx
