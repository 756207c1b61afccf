/*
 * Moves the Win32 keyboard focus; window 0 is skipped because SetFocus with NULL would leave
 * keystrokes without a target.
 */
#include <windows.h>

#include "runtime/window/field_focus.h"
#include "runtime/window/message_pump.h"

namespace wdx {

void set_keyboard_focus(std::uint64_t window) {
  if (window != 0) SetFocus(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)));
}

void focus_current_control() { focus_field_control(take_control_snapshot().control); }

}  // namespace wdx
