// The display routines of the fields that are window controls: each brings its control in
// line with the field's value and protection, and the choice controls reconcile their marks
// with the application's data. show_field_value (field_value_display.h) dispatches to them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/converse/field_value_display.h"

namespace wdx {

// Each answers 0.
int show_system_entry(const ShownValue& value);
int show_push_button(const ShownValue& value);
int show_check_or_radio(const ShownValue& value);
int show_list_box(const ShownValue& value);
int show_combo_box(const ShownValue& value);
int show_scrollbar();
// A picture field: a bitmap radio button or check box reconciles its mark, and a value of an
// item length is kept per occurrence; then its pictures are shown (changed: the kept value
// changed), which come with the pictures.
int show_icon_value(const ShownValue& value);
int show_icon_pictures(const ShownValue& value, bool changed);

// A multi-line system entry's initial value "TEXTFILE=" and a file name: the file's text goes
// into the control, or its name when the file cannot be read whole. 0.
int load_text_file_into_entry(const char* value, std::size_t length);
// The largest text file shown whole; a larger one counts as one that cannot be opened.
inline constexpr std::uint32_t kLargestTextFile = 1u << 20;

// The list box routines (an item's text is copied by the model's copy_item_text).
int sync_list_with_program_data();
int fill_list_by_kind(int kind);

// Reconciles the current choice (1-based, 0 none) of count choices with the callback area and
// the program data; the selected choice afterwards.
int sync_choice_selection(int count, int current);

// The display state of the current panel (options byte 75) is set.
bool panel_display_state();
// The frame letter of a Border type drawn around a system entry, list or combo box: 'S' for
// '3', 'T' for 't', else 0.
std::uint8_t control_frame_letter(std::uint8_t border_type);
// Draws the current field's control frame of a letter (erase: its place invalidated). 0.
int draw_control_frame(std::uint8_t letter, bool erase);

}  // namespace wdx
