// Panel display: one panel of the current window drawn with its items and field values.
#pragma once

#include <cstdint>

namespace wdx {

// Draws the named panel of the current window (loading it when needed); mode 1 draws every
// panel of a window being redisplayed. 0.
int display_panel(const std::uint8_t* name, int mode);

}  // namespace wdx
