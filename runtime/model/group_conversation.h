// Field group colouring: the members of an occurrence of the current group shown in the
// group's current colour (mode 1), in their own colours again (mode 0), or mode 0 without
// redrawing them (mode 2). 0.
#pragma once

#include <cstdint>

namespace wdx {

int show_group_members(int mode, std::int16_t occurrence);

}  // namespace wdx
