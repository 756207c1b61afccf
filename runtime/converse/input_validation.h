// The validation of what was typed into a field before it is stored, and the checks of single
// typed characters against the field's mask.
#pragma once

#include <cstdint>

namespace wdx {

// Validates the current field's text (changed in place by justification and case). 0 valid;
// -1 invalid, the error shown unless suppressed; the cursor column and the first shown
// character say where editing goes on. The action may gain 0x800 (edits ignored).
int validate_field_input(char* text, std::uint16_t* action, int* cursor_column, int* first_shown, char mode);
// 1 when the character may be typed at that position of the mask; 0 after the refusal was shown.
int check_typed_char_and_report(char character, int position);

}  // namespace wdx
