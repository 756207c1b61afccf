// The native controls of fields: edit boxes, buttons, list boxes, combo boxes and scroll bars
// made as child windows of the panel window from the field records, and what the converse
// engine and the model ask of them. Every operation works on the current field of the current
// panel and window of the runtime context; a field without a control is left alone and answers
// 0. Window handles are passed as values, so the declarations need no Windows headers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// Control ids of field n's windows.
inline constexpr int kSystemColouredIdBase = 1000;   // coloured by the window system
inline constexpr int kRuntimeColouredIdBase = 6000;  // coloured or drawn by the runtime
inline constexpr int kSpinIdBase = 11000;            // the up-down control of a spin entry
inline constexpr int kStatusBarId = 16000;

// ---- Common operations ---------------------------------------------------------------------

// The current field's control handle (kept in its record), 0 when it has none.
std::uint64_t current_control_handle();
// 1 when the current field has a control; direction non-zero stores the current-control cell
// into the record, 0 loads the cell from the record.
int field_has_control(int direction);
// Makes the current field's control window (class, text, style, place and size in client
// pixels of the panel window, control id) and keeps its handle in the field record. 0.
int create_control_window(const char* class_name, const char* text, std::uint32_t style, int x, int y, int width,
                          int height, int id);
// The current field's control place from its cells: client pixels of the panel window.
struct ControlPlace {
  int x = 0, y = 0, width = 0, height = 0;
};
ControlPlace field_control_place();

// Makes the current field's native control by its control kind, showing the value (what the
// model's display_field_control asks of the window layer). 0.
int make_field_control(const char* value, std::size_t length);
// After a value or colour change; the repaint of the control with its frame; the redraw of
// multi-line and aligned system entries. 0.
int refresh_control();
int repaint_control();
int redraw_control();
// Moves the current field's control by the change of its row and column (the model's
// ItemDisplay::move_field_control). 0.
int move_current_field_control(std::int16_t previous_row, std::int16_t previous_column);
// Destroys the current field's control and a spin entry's up-down control (what the model's
// WindowView::destroy_field_control asks of the window layer). 0.
int destroy_current_field_control();
// The keyboard focus rectangle around the current control (check boxes and radio buttons).
int draw_control_focus_rect();
int erase_control_focus_rect();
// Shows the transparent controls hidden for the repaint of the panel beneath them. 0.
int reshow_transparent_controls();
// The field number a control window belongs to on the current panel, found from the handle
// kept in the field records; 0 when none of its fields has that control.
std::int16_t field_of_control_handle(std::uint64_t control);
// The field of a control's notification on the current panel: by its id while the panel's ids
// name one field each, else by the control's handle (0: none of the panel's fields).
std::int16_t field_of_control(unsigned id, std::uint64_t control);

// Subclasses the current control for hover hints (only a field that shows its message as a
// hint), in the slot of its class; every message still reaches the control unchanged. 0.
enum class SubclassSlot : int { edit = 0, button = 1, list = 2, combo = 3 };
int subclass_current_control(SubclassSlot slot);
// 1 when the current control lies in the area the panel window is repainting, or when no
// repaint is under way.
int control_in_repaint_area();
// A transparent control (one on the panel's own background) whose value changed: hidden until
// the panel has repainted beneath it, or invalidated where the rule does not hide it. 0.
int refresh_transparent_control();
// The brush of the panel's own background, which transparent controls show through.
std::uint64_t default_background_brush();
// WM_SETFOCUS of a panel window: a radio button about to take the focus by tab is marked, so
// that the click the window system sends with the focus is not taken for a press. 0.
int note_radio_focus(std::uint64_t window);
// The radio-focus mark, taken (cleared) by the click notification it stands for.
bool take_radio_focus_mark();
// What the WM_COMMAND handling ignores: the change notifications of put_edit_text's text and
// the scroll notifications of scroll_edit_to_char.
bool runtime_sets_edit_text();
bool runtime_scrolls_edit();
// The panel window's paint: the rectangle it repaints (client pixels; null: the paint ended).
void set_repaint_area(const int* left_top_right_bottom);

// ---- Edit controls ------------------------------------------------------------------------

int create_edit_control();
// Shows a value; see the length rules of the system entry (-1: a NUL-ended multi-line text;
// negative on a single line: the absolute length, untrimmed). The caller's bytes are never
// changed. 0.
int put_edit_text(const char* value, int length);
// Reads the value back into at most capacity bytes; answers the modified flag.
int get_edit_text(char* buffer, std::size_t capacity);
// Length 0 removes the selection, -1 puts the caret at start, -2 selects all; else start ..
// start + length. 0.
int set_edit_selection(std::int16_t start, std::int16_t length);
int get_edit_selection(std::int16_t& start, std::int16_t& length);
int scroll_edit_to_char(std::int16_t position);
// The current control's text into at most capacity bytes (no NUL added); its length.
std::size_t read_control_text(char* buffer, std::size_t capacity);
// The field buffer in upper or lower case (the window system's case rules). 0.
int uppercase_field_buffer(char* buffer, std::size_t length);
int lowercase_field_buffer(char* buffer, std::size_t length);
// The ?EDT flags (read once).
std::uint8_t get_edit_option_flags();

// ---- Buttons -------------------------------------------------------------------------------

int create_push_button(const char* caption, std::size_t length);
int create_check_radio_button(const char* caption);
int set_button_caption(const char* caption, std::size_t length);
int set_default_button_style(int on);
// State 1 checked, 0 unchecked.
int set_check_state(int state, const char* caption);

// ---- List boxes ----------------------------------------------------------------------------

int create_list_control(const char* value, std::size_t length);
// n 0 no selection, -1 the item equal to the value's first item length bytes, n >= 1 the
// value's n-th item.
int put_list_value(const char* value, int n);
int select_list_item_by_text(const char* text);
// The drive list's item form of a drive letter value ("[-c-]"), at most capacity bytes with
// the NUL; the length.
std::size_t format_drive_item(const char* value, std::size_t length, char* target, std::size_t capacity);
// Fills the current list from a path (mode 2 directories and drives, others plain files). 0.
int fill_directory_list(const char* path, std::size_t length, int mode);

// ---- Combo boxes and scroll bars -----------------------------------------------------------

int create_combo_control(const char* value, std::size_t length);
int put_combo_value(const char* value, std::size_t length);
int open_combo_dropdown();
int close_combo_dropdown();
int create_scrollbar_control(const char* value, std::size_t length);
// which 'v' / 'h': the panel window's own bars; any other letter the field's scroll bar.
int set_scrollbar_position(int position, char which);

}  // namespace wdx
