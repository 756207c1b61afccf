// The validation of what was typed into a field before it is stored, and the checks of single
// typed characters against the field's mask.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// Validates the current field's text (changed in place by justification and case). 0 valid;
// -1 invalid, the error shown unless suppressed; the cursor column and the first shown
// character say where editing goes on. The action may gain 0x800 (edits ignored). The text
// holds the field's maximum length; a system entry's is read up to 500 characters or a NUL.
int validate_field_input(char* text, std::uint16_t* action, int* cursor_column, int* first_shown, char mode);
// The last word on a raw result (0 valid, 1 or -1 failed): the panel's override key and the
// kept input of a child conversation's panel switch turn failures into valid results.
int finish_validation(int result, std::uint16_t* action);
// 1 when no character of the text is a digit 1-9.
int has_no_significant_digit(const char* text, std::size_t length);
// 0 when the character may be typed at that position of the current field's mask, else the
// input-error message (1 or 5).
int check_typed_char(char character, int position);
// 1 when the character may be typed at that position of the mask; 0 after the refusal was shown.
int check_typed_char_and_report(char character, int position);

}  // namespace wdx
