/*
 * Reports neither Shift nor Ctrl as held and discards pressed keys.
 */
#include "runtime/window/keyboard_device.h"

namespace wdx {

ShiftState current_shift_state() { return {}; }

void press_and_release(std::uint8_t) {}

}  // namespace wdx
