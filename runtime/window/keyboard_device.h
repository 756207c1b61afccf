// The keyboard as the window system has it: the shift state of the thread and keys pressed as
// if typed. The native build has no keyboard.
#pragma once

#include <cstdint>

#include "runtime/window/keyboard_tables.h"

namespace wdx {

ShiftState current_shift_state();
void press_and_release(std::uint8_t virtual_key);

}  // namespace wdx
