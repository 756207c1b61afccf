// The input of the current field: one step of the conversation by the field's control kind.
#pragma once

#include <cstdint>

namespace wdx {

// The ConverseAction of the step. A field that returns on entry answers 0x2000 at once.
std::uint16_t field_input();

}  // namespace wdx
