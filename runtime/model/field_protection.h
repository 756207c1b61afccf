// The protection letter of the current field: its own, or the program's override for the
// occurrence, as the conversation and the display see it.
#pragma once

#include <cstdint>

namespace wdx {

// The current field's protection letter for display ('h' answered as 'g').
char get_display_protection();
// The current field's protection letter for entry; 'y' means the cursor may not stop there.
char get_entry_protection();
// The protection letter of an occurrence (-1 the current one) after the program's override.
char get_field_protection(std::int16_t occurrence);

}  // namespace wdx
