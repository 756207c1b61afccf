// Repeat group data: the program's rows and overrides of the occurrences of repeat groups.
#pragma once

#include <cstdint>

namespace wdx {

// The override byte ('a' colour, 't' protection) of the current field occurrence (-1 the
// current one) in the caller's area at that byte: 0 none, 'o' beyond the group's rows.
std::uint8_t occurrence_override_data(const std::uint8_t* area_byte, char kind, std::int16_t occurrence);
// Loads the visible rows of the current repeat group from its data file. 0.
int load_virtual_rows();
// The current field's data in the current row of its repeat group's own row buffer, null when
// the group keeps no rows of its own.
std::uint8_t* group_row_data_ptr();

}  // namespace wdx
