// The keystroke editor of entry fields that the runtime draws itself: it edits the field's text
// one key at a time under its mask, and validates and stores it when the field is left.
#pragma once

#include <cstdint>

namespace wdx {

// Edits the current entry field until a key leaves the field or ends the conversation; the
// ConverseAction of that key.
std::uint16_t edit_entry_field();

// The literal of the current field's mask at a position when the cursor stops there, else 0.
char mask_literal_at(int position);
// The caret shape of the current field (edit_cursor_state(0)).
char edit_cursor_shape();
// 0: the caret shape; 1: the insert bit of the converse state; 2: 's' when the caller's names
// ask for it, else 0.
char edit_cursor_state(int what);
// 1 when the current field is entered calculator-style.
int is_calculator_entry();
// The index of '.' in the current field's mask text, else the mask's trimmed length.
int mask_decimal_index();
// The action, with 0x2000 added when the field's Program control asks for a return.
std::uint16_t apply_field_exit_rule(std::uint16_t action, bool modified);

// The buffer of the running edit pass (null outside one), its length, and its modified flag
// and first visible character for those who change it meanwhile.
char* current_edit_buffer(int* length);
void mark_edit_buffer_modified();

}  // namespace wdx
