// Where in the caller's record the data of a repeat-group occurrence lies while the group is
// scrolled: occurrence k shows row (first visible occurrence + k - 1) of the occurs table.
#pragma once

#include <cstdint>

namespace wdx {

// The bytes by which the current field occurrence's data lies beyond its data offset: the
// first visible occurrence of its repeat group times the group's row length; 0 outside repeat
// groups and for groups whose rows lie in a row buffer.
std::uint32_t scrolled_row_bytes();
// The current field's repeat group keeps its rows in a row buffer (group_row_data_ptr).
bool field_rows_in_row_buffer();

}  // namespace wdx
