/*
 * Reads Shift and Ctrl from the thread's key state, where a negative value means held down, and
 * injects keystrokes as a press followed by its release.
 */
#include <windows.h>

#include "runtime/window/keyboard_device.h"

namespace wdx {

ShiftState current_shift_state() { return {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0}; }

void press_and_release(std::uint8_t virtual_key) {
  keybd_event(virtual_key, 0, 0, 0);
  keybd_event(virtual_key, 0, KEYEVENTF_KEYUP, 0);
}

}  // namespace wdx
