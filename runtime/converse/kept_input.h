// The kept input: the text of a field whose validation failed while a child conversation
// switched panels, so that the text survives the switch and comes back when the field is
// taken again. It keeps the whole text a field can hold.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// At the start of a validation: in a child conversation of mode 'x' (converse_child_mode) whose
// step switches windows (action code 107) the text is kept, up to 500 characters; any other
// validation empties it.
void note_validation_start(const char* text, std::size_t length, std::uint16_t action, int child_mode);
void clear_kept_input();
bool has_kept_input();
// Copies the kept text into the destination (room bytes), empties the kept input and makes the
// current field the pending next field. 1 when there was kept input, else 0.
int restore_kept_input(char* destination, std::size_t room);

}  // namespace wdx
