// What the user typed into the current field, stored back: into the application's program data
// record over the field's program length, and into the field's value item for the occurrence
// when the field keeps one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// The parse of typed text goes into an area at least this long.
inline constexpr std::size_t kParseAreaSize = 500;

// Stores the value of the current field occurrence (absent: blanks), cut to the value size, in
// its value item; a field with a program length gets an item when it has none. 1 when the value
// changed on a field already shown, else 0.
int set_occurrence_value(const char* value, std::size_t length);

// Parses the edited display text of the current field in program-data mode and stores the data:
// over the program length of the bound record (the item length for a combo box whose program
// length is longer), and into the value item. 0.
int store_field_input(const char* text);

}  // namespace wdx
