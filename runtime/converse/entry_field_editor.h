// The keystroke editor of entry fields that the runtime draws itself: it edits the field's text
// one key at a time under its mask, and validates and stores it when the field is left.
#pragma once

#include <cstdint>

namespace wdx {

// Edits the current entry field until a key leaves the field or ends the conversation; the
// ConverseAction of that key.
std::uint16_t edit_entry_field();

}  // namespace wdx
