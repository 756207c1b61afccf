// What the converse engine does not offer yet; each answers what a not-yet-offered operation answers.
#include <cstddef>
#include <cstdint>

#include "runtime/api/function_table.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/edit_mask.h"

namespace wdx {

// Function codes 75, 76, 77 and 79.
std::int16_t handle_rescale_parent_window(std::uint8_t*) { return 1; }
std::int16_t handle_activate_parent_panel(std::uint8_t*) { return 1; }
std::int16_t handle_activate_child_panel(std::uint8_t*) { return 1; }
std::int16_t handle_reset_parent_window(std::uint8_t*) { return 1; }

// Parent and child pseudo panels: no window has a pseudo window yet.
int activate_parent_pseudo_window() { return 1; }
int activate_window_of_pseudo() { return 1; }
int focus_parent_pseudo_window() { return 1; }
int focus_window_of_pseudo() { return 1; }
int rescale_parent_window(std::uint8_t*) { return 1; }
int reset_parent_window() { return 1; }
int open_parent_pseudo_panel(std::uint8_t*, int, const char*) { return 0; }
int number_parent_pseudo_panel() { return 0; }
int call_in_owner_window(char) { return 0; }
int copy_title_to_parent() { return 0; }
void close_owned_windows() {}
// 1 ends the caller's conversation, so a caller cannot loop on a parent that never converses.
int converse_parent_window(const char*, int, std::uint8_t*) { return 1; }
int converse_with_child_panel(std::uint8_t*) { return 1; }
int child_panel_state() { return 0; }
void clear_child_panel_state() {}
void get_child_converse_panel(char*) {}
void get_child_converse_window(char*) {}
int get_child_move_result() { return 0; }
int move_focus_across_child(int) { return 0; }
void display_child_panels() {}
void end_child_converse() {}
int in_child_converse_window() { return 0; }
void push_child_holder_window() {}
void pop_child_holder_window() {}
int track_child_panel_window(std::int16_t) { return 0; }
int set_child_panel_field_greyed(std::int16_t) { return 0; }

// Conversation and keys.
std::uint16_t converse_panel() { return 0; }
std::int16_t read_converse_event() { return 0; }
std::uint16_t translate_converse_key(std::uint8_t*) { return 0; }
std::uint16_t apply_field_exit_rule(std::uint16_t, int) { return 0; }
int map_key_to_control(std::int16_t, int) { return 0; }
int match_button_key(std::int16_t*) { return 0; }
std::uint16_t edit_entry_field() { return 0; }
std::uint16_t input_native_control() { return 0; }
std::uint16_t input_push_button() { return 0; }
std::uint16_t input_check_or_radio() { return 0; }
std::uint16_t input_list_box() { return 0; }
std::uint16_t input_scrollbar() { return 0; }
std::uint16_t input_icon() { return 0; }
int check_end_mode(int) { return 0; }
int end_mode_check(int) { return 0; }
void serve_handed_over_call() {}

// Field display.
void draw_line_text(std::int16_t, std::int16_t, std::int16_t, std::int16_t, const char*, std::int16_t,
                    std::int16_t, int) {}
void erase_panel_area() {}
void format_field_text(const char*, int, char*) {}
void format_for_display(const char*, std::size_t, char, char*, std::size_t) {}
void show_field_value(const char*, std::size_t, int, std::size_t) {}
void show_field_text(const char*, std::int16_t, int) {}
void show_field_status_text(int, std::int16_t) {}
void show_icon_field(const char*, std::size_t) {}
int show_icon_picture(int) { return 0; }
void show_input_error_keeping_state(std::int16_t) {}
void update_field_control() {}
std::int16_t font_index_of(std::uint8_t) { return 0; }
std::int16_t get_focus_colour(std::uint8_t) { return 0; }
int scroll_to_position(std::int16_t, std::int16_t, std::int16_t, const char*, std::int16_t) { return 0; }

// Fields, masks and input.
int check_typed_char(std::uint8_t, std::int16_t) { return 0; }
char* current_edit_buffer() { return nullptr; }
void flush_edit_text() {}
char mask_literal_at(std::int16_t) { return 0; }
// Without an output area the answer is the data length the mask gives; the parsing of text is
// still to come.
int parse_field_input(const char*, char mode, char* data) { return data == nullptr ? mask_data_length(mode) : 0; }
int validate_field_input(char*, std::uint16_t*, std::int16_t*, std::int16_t*, char) { return 0; }
void store_field_input(const char*) {}
const char* today_in_mask() { return nullptr; }
std::int16_t find_field_at(std::int16_t, std::int16_t, int) { return 0; }
void find_first_visible_field() {}
int find_static_at(std::int16_t, std::int16_t, std::int16_t*, std::int16_t*) { return 0; }
int name_flag_set(const std::uint8_t*) { return 0; }

// Occurrence state and choices.
std::uint8_t* find_occurrence_state(int, std::int16_t) { return nullptr; }
std::uint8_t* make_occurrence_state(int, std::int16_t) { return nullptr; }
std::size_t occurrence_value_size() { return 0; }
int set_occurrence_value(const char*, std::size_t) { return 0; }
int field_item_marked() { return 0; }
void set_item_marked(int, std::int16_t) {}
int set_scrollbar_value(int, std::int16_t) { return 0; }
int sync_choice_selection(int, std::int16_t) { return 0; }

// Help.
std::int16_t show_help_by_name(const char*) { return 0; }
std::int16_t show_help_for_field(const char*, std::uint8_t*) { return 0; }

}  // namespace wdx
