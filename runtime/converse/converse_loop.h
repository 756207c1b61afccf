// The conversation on the current panel of the current window: each pass gives the cursor to a
// field (or to a cell in cursor mode), lets that field's input take one key or event, moves as
// the resulting action asks and, at the end, writes the ending into the caller's converse data
// and names.
#pragma once

#include <cstdint>

namespace wdx {

// The action of the terminating step (ConverseAction); 0 when the conversation only positions
// the cursor.
std::int16_t converse_panel();

// The field a pass starts on (ConverseData word 1 and the cursor), or cursor mode (window
// option byte 31), chosen as each pass chooses it.
void prepare_converse_field(std::uint16_t mode_flags, bool first);

}  // namespace wdx
