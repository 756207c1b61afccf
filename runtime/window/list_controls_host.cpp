// The native build's fields have no list boxes: nothing is filled, selected or read.
#include "runtime/window/field_controls.h"
#include "runtime/window/field_request_display.h"

namespace wdx {

int create_list_control(const char*, std::size_t) { return 0; }
int put_list_value(const char*, int) { return 0; }
int select_list_item_by_text(const char*) { return 0; }
int fill_directory_list(const char*, std::size_t, int) { return 0; }
int set_list_multi_selection(const char*, std::size_t) { return 0; }

}  // namespace wdx
