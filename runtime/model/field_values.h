// Field values: where the value of the current field comes from (the caller's program data,
// the converse engine's edited value, the initial value), how it is shown, and the caption of
// a button field.
#pragma once

#include <cstddef>
#include <string_view>

namespace wdx {

// The initial value of the current field (text 2 trimmed, or its repeat group's for the row),
// null with length 0 when it has none.
const char* field_initial_value(std::size_t& length);
// The value of the current field occurrence, its length and its source letter ('p' program
// data, 0 the initial value or nothing); null with length 0 when there is none.
const char* get_field_value(std::size_t& length, char& source);
// Text 1 (the caption) of the current field, null with length 0 when empty.
const char* field_caption_text(std::size_t& length);
// Text i of the current field's record, empty where its record does not hold it.
std::string_view current_field_text(std::size_t i);
// Rebuilds and shows the current field's value. 0.
int refresh_field();
// A new caption for the current field's button; program data (source 'p') is converted to the
// display code page first. 0.
int set_field_caption(const char* text, std::size_t length, char source);

}  // namespace wdx
