// The input-error messages shown to the user: their texts (read once from the ?MSG file), the
// box or beep that shows one, and the report of a failed validation, which puts the field's
// text back on the screen and keeps the field.
#pragma once

#include <cstdint>

namespace wdx {

// Message 1 to 10 (another number answers an empty text); the first call reads the message
// file.
const char* input_error_text(int number);
// The caption of the box.
const char* input_error_caption();
// Shows the message in a box (message 1 with ?DEC bit 4 only beeps) and gives the focus back to
// the field's control (system entries and combo boxes) or to the panel window. 0.
int show_input_error(int number);
// As show_input_error, the runtime context's justification left as it was; answers the number.
int show_input_error_keeping_state(int number);
// Reports a failed validation of the current field's text: nothing while the step overrides
// edits or input is kept; else the pending switch, field and key are cleared, a regular entry
// field's text is left-justified (when it is shown justified) and shown again, and the message
// is shown. The cursor column and first shown character say where editing goes on. 0.
int report_input_error(int number, char* text, int* cursor_column, int* first_shown, char mode,
                       const std::uint16_t* action);

}  // namespace wdx
