// What the runtime API does not offer yet; each answers as a not-yet-offered one (1).
#include <cstdint>

#include "runtime/common/request_handlers.h"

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

}  // namespace wdx
