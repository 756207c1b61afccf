// The items of the current field's list box or combo box control, as property access hands
// them out behind a request block.
#pragma once

#include <cstdint>

namespace wdx {

// Copies the items of the current field's control to target (the caller's memory behind its
// request block) and answers their total length; 0 when the field has no such control.
std::uint32_t get_control_items(std::uint8_t* target);

}  // namespace wdx
