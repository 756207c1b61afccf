// The native build has no window system: no field gets a button, combo box or scroll bar.
#include "runtime/window/field_controls.h"

namespace wdx {

int create_push_button(const char*, std::size_t) { return 0; }
int create_check_radio_button(const char*) { return 0; }
int set_button_caption(const char*, std::size_t) { return 0; }
int set_default_button_style(int) { return 0; }
int set_check_state(int, const char*) { return 0; }
int create_combo_control(const char*, std::size_t) { return 0; }
int put_combo_value(const char*, std::size_t) { return 0; }
int open_combo_dropdown() { return 0; }
int close_combo_dropdown() { return 0; }
int create_scrollbar_control(const char*, std::size_t) { return 0; }
int set_scrollbar_position(int, char) { return 0; }

}  // namespace wdx
