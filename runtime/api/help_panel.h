// The help panel: a panel of the library conversed in a window of its own for a help key, or,
// when the library holds no record of that name, a built-in window that lists the lines of the
// text file named by the help name, a full stop and the product prefix.
#pragma once

#include <cstdint>

namespace wdx {

// Converses the help panel of that 8-character name in a window of its own, left open; the key
// that ended it goes to ending_key. 0; 2 (cannot open, no window, key 0) when the library holds
// no record of that name and its text file does not open.
int show_help_panel(const std::uint8_t* name8, std::int16_t& ending_key);
// The key that ended the help panel conversed for that name (the help window is closed
// afterwards).
std::int16_t show_help_by_name(const std::uint8_t* help_panel8);
// The same for the current field of the caller's converse block; Enter or a selection (-2)
// stores the chosen help line into the field.
std::int16_t show_help_for_field(const std::uint8_t* help_panel8, std::uint8_t* block);

}  // namespace wdx
