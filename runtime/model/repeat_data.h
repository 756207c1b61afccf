// Repeat group data: the program's rows and overrides of the occurrences of repeat groups.
#pragma once

#include <cstdint>

namespace wdx {

// The override byte ('a' colour, 't' protection) of the current field occurrence (-1 the
// current one) in the caller's area at that byte: 0 none (and for rows a row-buffer slot has
// not loaded), 'o' beyond the group's rows.
std::uint8_t occurrence_override_data(const std::uint8_t* area_byte, char kind, std::int16_t occurrence);
// Loads the visible rows of the current repeat group from its data file. 0.
int load_virtual_rows();
// The current field occurrence's data: in the program's record (a repeat group's rows
// scrolled by its first visible row), or in the rows its row-buffer slot holds. null when the
// caller's pointers count as not valid, or the bytes lie outside the record or the loaded rows.
std::uint8_t* group_row_data_ptr();

}  // namespace wdx
