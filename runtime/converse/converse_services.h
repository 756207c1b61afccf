// The converse engine's services that the runtime core and the window layer call:
// conversation, field display and input, occurrence state, code-page conversion, protection,
// help, child and parent pseudo panels, and the forwarders that hand window work to the panel
// thread. The engine owns the conversation state behind them; callers own the memory they pass.
// Action results are ConverseAction values (the low byte the action, the high bits its flags).
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// --- Parent and child pseudo panels ---------------------------------------------------------

// Makes the current window's "$par" pseudo window current without the focus; 1 when it has none.
int activate_parent_pseudo_window();
// Goes back from a "$par" pseudo window to the real window its name numbers, without the focus.
int activate_window_of_pseudo();
// As activate_parent_pseudo_window, giving the pseudo window the focus; 1 when it has none.
int focus_parent_pseudo_window();
// As activate_window_of_pseudo, giving the real window the focus.
int focus_window_of_pseudo();
// Recomputes a parent window's part from a window block after a size change; 1 when the
// current window is no parent window.
int rescale_parent_window(std::uint8_t* window_block);
// Clears a parent window's panels through its pseudo window and re-sizes both; 1 when the
// current window is no parent window.
int reset_parent_window();
// Builds the "$par" frame window around a window with a toolbar or status bar; mode 1 loads the
// 8-character toolbar panel into it.
int open_parent_pseudo_panel(std::uint8_t* window_record, int mode, const char* toolbar_name);
// Writes the current window's number into the digits of its owner's "$par" window name.
int number_parent_pseudo_panel();
// Applies a show letter to the owner window and reselects the current window.
int call_in_owner_window(char show_letter);
// Copies the current window's title (at most 200 characters) to its owner window.
int copy_title_to_parent();
// Closes every window owned by the current container panel's window and reselects it.
void close_owned_windows();
// Converses the parent window (8-character name) on a block of its own and hands the outcome
// back into the caller's block; 0 to go on conversing the child window, else an ending.
int converse_parent_window(const char* window_name, int child_converse, std::uint8_t* converse_block);
// Converses a panel shown in a sub-window field of its holder; 1 when it cannot be loaded.
int converse_with_child_panel(std::uint8_t* converse_block);
// The current child-panel level; 0 when no child panel is conversing.
int child_panel_state();
// Resets the child-panel level and its saved panel name.
void clear_child_panel_state();
// Writes the 8-character panel name of the active child-panel converse.
void get_child_converse_panel(char* name);
// Writes the 8-character name of the window that was current when the child converse began.
void get_child_converse_window(char* name);
// The result of the last move_focus_across_child.
int get_child_move_result();
// Moves the focus to the next (0) or previous (1) field across parent and child panels, leaving
// the field as the pending next field; whether the focus moved.
int move_focus_across_child(int backwards);
// Shows the child panels of the current panel's sub-window fields and repaints the panel area.
void display_child_panels();
// Ends the child conversation held by the current window and drops it from the child list.
void end_child_converse();
// 1 when the current window or one of its owners holds the active child-panel conversation.
int in_child_converse_window();
// Pushes the current window on the child-holder stack when its panel returns on window open
// or a child panel is conversing.
void push_child_holder_window();
// Pops the child-holder stack when its top is the current window.
void pop_child_holder_window();
// Id above 0 adds a window to the child-panel list (at most 20), below 0 removes the current
// window; 0 asks whether any window is listed (1 or 0).
int track_child_panel_window(std::int16_t id);
// Greys (flag set) or un-greys the sub-window field of the recorded parent panel that shows the
// current panel.
int set_child_panel_field_greyed(std::int16_t hidden);

// --- Conversation and keys --------------------------------------------------------------------

// One conversation of the current panel on the caller's converse block; the ending action.
std::uint16_t converse_panel();
// The next terminating event or key of the conversation, waiting in the message pump.
std::int16_t read_converse_event();
// The action for the key in word 0 of the converse data (menu accelerators turn it into -6).
std::uint16_t translate_converse_key(std::uint8_t* converse_data);
// The action with the return-to-program bit added when the field's program control asks for it;
// records whether the field was left because it was full.
std::uint16_t apply_field_exit_rule(std::uint16_t action, int full);
// The action flags of the panel's key-action list for a key; 0 when the panel does not handle it.
int map_key_to_control(std::int16_t key, int mode);
// Whether a key selects a push button or icon of the panel; the key becomes the button's key.
int match_button_key(std::int16_t* key);
// Runs the keystroke editor of the current entry field until it is left; its action.
std::uint16_t edit_entry_field();
// Input of a field with its own window control (kinds 'e' and 'o'); its action.
std::uint16_t input_native_control();
// Input of a push button; its action.
std::uint16_t input_push_button();
// Input of a check box or radio button; its action.
std::uint16_t input_check_or_radio();
// Input of a list box; its action.
std::uint16_t input_list_box();
// Input of a scroll bar; its action.
std::uint16_t input_scrollbar();
// Input of a picture field; its action.
std::uint16_t input_icon();
// The ?END rule when Windows ends or an owner closes, in the threaded build.
int check_end_mode(int ending);
// The ?END rule when Windows ends or an owner closes, in the runtime library; 1 refuses.
int end_mode_check(int ending);
// Answers a call handed over between threads with key -22 when ?END asks for it.
void serve_handed_over_call();

// --- Code pages and texts ---------------------------------------------------------------------

// Copies length bytes (source and target may be the same), 1252 to 437 under the ?IBM translation.
void ansi_to_oem(std::size_t length, const char* source, char* target);
// The code-page 437 character for a 1252 character of 160 or more.
std::uint8_t ansi_to_oem_char(std::uint8_t character);
// Copies length bytes (source and target may be the same), 437 to 1252 under the ?IBM translation.
void oem_to_ansi(std::size_t length, const char* source, char* target);
// Lower-cases a text in place as the window system does in the display code page (1252).
void lower_text(char* text, std::size_t length);
// The length of a text without its leading and trailing blanks; the number of leading blanks
// goes to count when given.
std::size_t skip_leading_blanks(const char* text, std::size_t length, std::size_t* count);
// Copies one list or combo item, converting it when it comes from program data.
int copy_item_text(std::size_t length, const char* source, char* target);

// --- Field display ----------------------------------------------------------------------------

// Draws a line piece (length -1, one box character) or a text as field text.
void draw_line_text(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height,
                    const char* text, std::int16_t colour, std::int16_t length, int flags);
// Paints the background of the current panel's area in its window.
void erase_panel_area();
// Formats the current field's value for display through its edit mask.
void format_field_text(const char* text, int flags, char* target);
// Merges a value into the current field's edit mask and writes the display text.
void format_for_display(const char* value, std::size_t length, char mode, char* output,
                        std::size_t output_size);
// Shows a value in the current field according to its control kind.
void show_field_value(const char* value, std::size_t length, int colour, std::size_t maximum);
// Shows text in the current entry field from a position on.
void show_field_text(const char* text, std::int16_t position, int kind);
// Shows the field's (or, for -1, the panel's) message text in the message line.
void show_field_status_text(int force, std::int16_t field_number);
// Loads and shows the picture named by the value for the current picture field.
void show_icon_field(const char* value, std::size_t length);
// Draws the current icon field's picture pressed (1) or released (0).
int show_icon_picture(int state);
// Shows an input error without changing the converse error state.
void show_input_error_keeping_state(std::int16_t message_number);
// Brings the current field's native control up to date with its value and state.
void update_field_control();
// The colour index to draw with: the given one, else the panel's, else the window's.
std::int16_t font_index_of(std::uint8_t index);
// The colour of a field that has the focus; 0 when none applies.
std::int16_t get_focus_colour(std::uint8_t colour_id);
// Scrolls the window so that a panel cell is visible, unless the view is kept.
int scroll_to_position(std::int16_t row, std::int16_t column, std::int16_t caret_offset,
                       const char* text, std::int16_t width);

// --- Fields, masks and input ------------------------------------------------------------------

// 0 when a character may be typed at a mask position, else the input-error number.
int check_typed_char(std::uint8_t character, std::int16_t position);
// Counts the month, day and year letters among the current field's data-length mask characters.
void count_date_letters(const char* mask, std::int16_t* months, std::int16_t* days,
                        std::int16_t* years);
// The text buffer of the field being edited, or null when none is.
char* current_edit_buffer();
// Keeps the text typed so far in the current field's data while an edit is under way.
void flush_edit_text();
// Expands a mask's repeat notation into the expanded buffer; the expanded length.
std::size_t expand_edit_mask(const char* mask, std::size_t length, char* expanded,
                             std::size_t expanded_size);
// The edit-mask literal at a position of the current field; 0 at a data position.
char mask_literal_at(std::int16_t position);
// Strips the current field's edit mask from entered text into field data; the data length, or
// a negative error. Without text, mode and output: the field's data length.
int parse_field_input(const char* text, char mode, char* data);
// Validates and normalises typed text of the current field in place; may add flags to action.
int validate_field_input(char* text, std::uint16_t* action, std::int16_t* cursor_column,
                         std::int16_t* first_shown, char mode);
// Stores parsed input into the program's data, or into the occurrence state without data.
void store_field_input(const char* text);
// Today's date laid out through the current field's date mask.
const char* today_in_mask();
// 1 with the ?CEN two-digit-year pivot stored, 0 when ?CEN is not set.
int get_century_pivot(std::int16_t* pivot);
// The current field's data length (the item length for list and combo boxes).
std::int16_t field_data_length();
// 1 when the current field's cell lies in the window's visible area.
int field_in_view();
// 1-based position of a field in the tab order; 0 when it is not in it.
int field_tab_position(std::int16_t field_number);
// The first field covering a cell relative to the panel origin, selected; 0 when none.
std::int16_t find_field_at(std::int16_t row, std::int16_t column, int strict);
// Stores the first visible field that takes entry as the pending next field.
void find_first_visible_field();
// Non-zero with the static item covering a cell current and its row and column written.
int find_static_at(std::int16_t row, std::int16_t column, std::int16_t* found_row,
                   std::int16_t* found_column);
// The number of the field holding the current field's state (an occurrence's master).
std::int16_t master_field_number();
// Non-zero when the current field is a multi-line entry.
int is_multiline_entry();
// The list kind a field value names (1 FILELIST ... 6 TEXTLIST), 0 for none.
int list_box_kind(const char* value, std::size_t length);
// 1 when the byte behind the name in a custom-control request block has bit 0x40.
int name_flag_set(const std::uint8_t* block);

// --- Protection -------------------------------------------------------------------------------

// The current field's protection letter for display ('h' answered as 'g').
char get_display_protection();
// The current field's protection letter for entry; 'y' means the cursor may not stop there.
char get_entry_protection();
// The protection letter of an occurrence (-1 the current one) after the program's override.
char get_field_protection(std::int16_t occurrence);

// --- Occurrence state and choices -------------------------------------------------------------

// The current field's state item of a kind for an occurrence, or null.
std::uint8_t* find_occurrence_state(int kind, std::int16_t occurrence);
// As find_occurrence_state, creating the item when it is missing.
std::uint8_t* make_occurrence_state(int kind, std::int16_t occurrence);
// The size of the value kept per occurrence for the current field.
std::size_t occurrence_value_size();
// Stores a value into the current field's occurrence state; 1 when it changed.
int set_occurrence_value(const char* value, std::size_t length);
// The marked state of the current field (or its marked item).
int field_item_marked();
// Marks or unmarks the current field occurrence.
void set_item_marked(int on, std::int16_t occurrence);
// Applies a scroll action to the current scroll-bar field.
int set_scrollbar_value(int action, std::int16_t value);
// Non-zero when the current choice field's control reports it selected after syncing.
int sync_choice_selection(int mode, std::int16_t item);

// --- Help -------------------------------------------------------------------------------------

// Shows the 8-character named help record in the built-in help panel; the key that ended it.
std::int16_t show_help_by_name(const char* help_name);
// Shows the current field's help; the key that ended it (the chosen line may become input).
std::int16_t show_help_for_field(const char* help_name, std::uint8_t* converse_block);

// --- Panel-thread forwarders and hand-off queries ---------------------------------------------
// Called only while the hand-off switch is on; the windows then belong to the panel thread.

// Creates the panel window on the panel thread.
int create_panel_window_on_panel_thread();
// Sizes the panel window on the panel thread.
int size_panel_window_on_panel_thread(int mode);
// Shows the panel on the panel thread.
int show_panel_on_panel_thread();
// Activates the panel on the panel thread.
int activate_panel_on_panel_thread();
// Destroys the panel window on the panel thread.
int destroy_panel_window_on_panel_thread();
// Redraws or pops up the panel's menu on the panel thread.
int popup_menu_on_panel_thread();
// The converse wait on the panel thread; the key that ended it.
std::int16_t wait_for_event_on_panel_thread();
// Sends a window message on the panel thread; the message result.
std::intptr_t send_message_on_panel_thread(void* window, std::uint32_t message, std::uintptr_t wparam,
                                           std::intptr_t lparam);
// Updates a window on the panel thread.
int update_window_on_panel_thread(void* window);
// Focuses the current control on the panel thread.
int focus_control_on_panel_thread();
// Focuses the panel on the panel thread.
int focus_panel_on_panel_thread();
// Sets a scroll-bar position ('v', 'h' or the field's own bar) on the panel thread.
int set_scroll_position_on_panel_thread(std::int16_t position, char which);
// Asks a custom control on the panel thread (name buffer of 30 characters).
int query_custom_control_on_panel_thread(std::int16_t* key_cell, std::int16_t query_word,
                                         char* name_buffer);
// Places the caret on the panel thread.
int place_caret_on_panel_thread(std::int16_t row, std::int16_t column, std::int16_t index,
                                const char* text, std::int16_t width, char shape);
// Scrolls the panel from its old first row and column on the panel thread.
int scroll_panel_on_panel_thread(std::int16_t old_row, std::int16_t old_column);
// Lays the panel out again on the panel thread.
int relayout_panel_on_panel_thread();
// Serves panel-thread operations while a scroll-bar notification waits for the caller.
int serve_panel_thread_while_waiting(int flag);
// Serves panel-thread operations from a window procedure.
int serve_panel_thread_in_message_loop();
// 1 when the windows run on a panel thread.
int is_threaded_build();
// The operation the panel thread is executing; 0 when none.
int pending_panel_thread_op();
// 1 while a call is being handed between threads.
int has_handoff_event();
// The hand-off-done flag, cleared when clear is non-zero.
int take_handoff_flag(int clear);
// Completes a converse call handed over by another thread and waits for the next one.
int complete_pending_call();
// Ends the panel thread's waiting call; 1 when one was ended.
int end_waiting_panel_thread();

}  // namespace wdx
