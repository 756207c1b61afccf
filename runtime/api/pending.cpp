// What the runtime API and panel model do not offer yet; each answers as a not-yet-offered one (1).
#include <cstddef>
#include <cstdint>

#include "runtime/api/function_table.h"
#include "runtime/model/field_display.h"
#include "runtime/model/field_values.h"
#include "runtime/model/grid_layout.h"
#include "runtime/model/panel_display.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/runtime_shutdown.h"
#include "runtime/panelfile/panel_library.h"

namespace wdx {

// Function codes: 1 each.
std::int16_t handle_display_panel(std::uint8_t*) { return 1; }              // 3 display-panel
std::int16_t handle_converse(std::uint8_t*) { return 1; }                   // 4 converse
std::int16_t handle_activate_window(std::uint8_t*) { return 1; }            // 15 activate-window
std::int16_t handle_converse_panel(std::uint8_t*) { return 1; }             // 19 converse-panel
std::int16_t handle_set_repeat_data(std::uint8_t*) { return 1; }            // 57 set-repeat-data
std::int16_t handle_display_field(std::uint8_t*) { return 1; }              // 58 display-field
std::int16_t handle_set_focus(std::uint8_t*) { return 1; }                  // 73 set-focus
std::int16_t handle_refresh_parent_panels(std::uint8_t*) { return 1; }      // 78 refresh-parent-panels
std::int16_t handle_control_call_2(std::uint8_t*) { return 1; }             // 80 control-call-2
std::int16_t handle_control_call_3(std::uint8_t*) { return 1; }             // 81 control-call-3
std::int16_t handle_set_cursor(std::uint8_t*) { return 1; }                 // 84 set-cursor
std::int16_t handle_execute_program(std::uint8_t*) { return 1; }            // 97 execute-program
std::int16_t handle_get_repeat_data(std::uint8_t*) { return 1; }            // 106 get-repeat-data
std::int16_t handle_release_covered_panels(std::uint8_t*) { return 1; }     // 137 release-covered-panels
std::int16_t handle_bring_to_front(std::uint8_t*) { return 1; }             // 139 bring-to-front

int layout_grid() { return 0; }
int display_panel(const std::uint8_t*, int) { return 0; }

void close_virtual_row_file() {}

// Field values, field display and repeat-group data: no value and no override yet.
const char* field_initial_value(std::size_t& length) {
  length = 0;
  return nullptr;
}
const char* get_field_value(std::size_t& length, char& source) {
  length = 0;
  source = 0;
  return nullptr;
}
int refresh_field() { return 0; }
int set_field_caption(const char*, std::size_t, char) { return 0; }
int hide_field() { return 0; }
std::uint8_t occurrence_override_data(const std::uint8_t*, char, std::int16_t) { return 0; }
int load_virtual_rows() { return 0; }

}  // namespace wdx
