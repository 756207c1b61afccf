// What the runtime API and panel model do not offer yet; each answers as a not-yet-offered one (1).
#include <cstdint>

#include "runtime/api/function_table.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/grid_layout.h"
#include "runtime/model/panel_display.h"
#include "runtime/model/runtime_shutdown.h"
#include "runtime/panelfile/panel_library.h"

namespace wdx {

// Function codes: 1 each.
std::int16_t handle_display_panel(std::uint8_t*) { return 1; }              // 3 display-panel
std::int16_t handle_converse(std::uint8_t*) { return 1; }                   // 4 converse
std::int16_t handle_put_field(std::uint8_t*) { return 1; }                  // 7 put-field
std::int16_t handle_get_field(std::uint8_t*) { return 1; }                  // 8 get-field
std::int16_t handle_put_static(std::uint8_t*) { return 1; }                 // 9 put-static
std::int16_t handle_get_static(std::uint8_t*) { return 1; }                 // 10 get-static
std::int16_t handle_activate_window(std::uint8_t*) { return 1; }            // 15 activate-window
std::int16_t handle_put_menu(std::uint8_t*) { return 1; }                   // 17 put-menu
std::int16_t handle_converse_panel(std::uint8_t*) { return 1; }             // 19 converse-panel
std::int16_t handle_put_repeat_group(std::uint8_t*) { return 1; }           // 20 put-repeat-group
std::int16_t handle_get_repeat_group(std::uint8_t*) { return 1; }           // 21 get-repeat-group
std::int16_t handle_load_menu(std::uint8_t*) { return 1; }                  // 25 load-menu
std::int16_t handle_write_menu(std::uint8_t*) { return 1; }                 // 26 write-menu
std::int16_t handle_put_group(std::uint8_t*) { return 1; }                  // 28 put-group
std::int16_t handle_get_group(std::uint8_t*) { return 1; }                  // 29 get-group
std::int16_t handle_put_font(std::uint8_t*) { return 1; }                   // 30 put-font
std::int16_t handle_get_font(std::uint8_t*) { return 1; }                   // 31 get-font
std::int16_t handle_save_fonts(std::uint8_t*) { return 1; }                 // 32 save-fonts
std::int16_t handle_delete_field(std::uint8_t*) { return 1; }               // 36 delete-field
std::int16_t handle_delete_repeat_group(std::uint8_t*) { return 1; }        // 37 delete-repeat-group
std::int16_t handle_get_menu(std::uint8_t*) { return 1; }                   // 38 get-menu
std::int16_t handle_delete_group(std::uint8_t*) { return 1; }               // 39 delete-group
std::int16_t handle_put_colour(std::uint8_t*) { return 1; }                 // 40 put-colour
std::int16_t handle_save_colours(std::uint8_t*) { return 1; }               // 41 save-colours
std::int16_t handle_get_colour(std::uint8_t*) { return 1; }                 // 45 get-colour
std::int16_t handle_put_menu_item(std::uint8_t*) { return 1; }              // 46 put-menu-item
std::int16_t handle_get_menu_item(std::uint8_t*) { return 1; }              // 47 get-menu-item
std::int16_t handle_insert_menu_item(std::uint8_t*) { return 1; }           // 51 insert-menu-item
std::int16_t handle_delete_menu_item(std::uint8_t*) { return 1; }           // 52 delete-menu-item
std::int16_t handle_clear_menu(std::uint8_t*) { return 1; }                 // 55 clear-menu
std::int16_t handle_set_repeat_data(std::uint8_t*) { return 1; }            // 57 set-repeat-data
std::int16_t handle_display_field(std::uint8_t*) { return 1; }              // 58 display-field
std::int16_t handle_get_next_field(std::uint8_t*) { return 1; }             // 67 get-next-field
std::int16_t handle_get_next_static(std::uint8_t*) { return 1; }            // 68 get-next-static
std::int16_t handle_get_next_group(std::uint8_t*) { return 1; }             // 69 get-next-group
std::int16_t handle_set_focus(std::uint8_t*) { return 1; }                  // 73 set-focus
std::int16_t handle_refresh_parent_panels(std::uint8_t*) { return 1; }      // 78 refresh-parent-panels
std::int16_t handle_control_call_2(std::uint8_t*) { return 1; }             // 80 control-call-2
std::int16_t handle_control_call_3(std::uint8_t*) { return 1; }             // 81 control-call-3
std::int16_t handle_delete_static(std::uint8_t*) { return 1; }              // 82 delete-static
std::int16_t handle_set_cursor(std::uint8_t*) { return 1; }                 // 84 set-cursor
std::int16_t handle_get_field_contents(std::uint8_t*) { return 1; }         // 89 get-field-contents
std::int16_t handle_set_property(std::uint8_t*) { return 1; }               // 93 set-property
std::int16_t handle_execute_program(std::uint8_t*) { return 1; }            // 97 execute-program
std::int16_t handle_get_repeat_data(std::uint8_t*) { return 1; }            // 106 get-repeat-data
std::int16_t handle_get_property(std::uint8_t*) { return 1; }               // 121 get-property
std::int16_t handle_delete_font(std::uint8_t*) { return 1; }                // 122 delete-font
std::int16_t handle_delete_colour(std::uint8_t*) { return 1; }              // 123 delete-colour
std::int16_t handle_release_covered_panels(std::uint8_t*) { return 1; }     // 137 release-covered-panels
std::int16_t handle_bring_to_front(std::uint8_t*) { return 1; }             // 139 bring-to-front

int load_font_colour_list(const std::uint8_t*, int) { return 1; }
int layout_grid() { return 0; }
int display_panel(const std::uint8_t*, int) { return 0; }

void close_virtual_row_file() {}
void release_fonts_and_colours() {}

}  // namespace wdx
