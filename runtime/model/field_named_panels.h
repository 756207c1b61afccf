// Panels and windows named by a field's value (sub-window fields).
#pragma once

#include <cstdint>

namespace wdx {

// 1 with the 8-byte buffer holding the first (at most 8) characters of the current field's
// value, blank-padded; 0 when the field has no value.
int field_value_as_name(std::uint8_t* name8);

}  // namespace wdx
