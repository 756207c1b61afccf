// Where the keyboard focus goes when a converse step ends on a field: to the field's own
// control, or to the panel window.
#pragma once

#include <cstdint>

namespace wdx {

// The current field's control takes the focus (as focus_field_control does with it); a field
// without one leaves it where it is.
void focus_current_control();
// Ends a converse step on a field's control: a pending window switch is forgotten (and with a
// next field pending too nothing more happens), else the pending next field is; the control
// takes the focus unless the wait mode keeps it.
void focus_field_control(std::uint64_t control);
// Ends a converse step on the panel as focus_field_control does; the panel window takes the
// focus unless the converse block's wait mode keeps it where it is ('s', 'c', 'u', 'b').
void set_focus_to_panel();
// The window system's focus for a window (an HWND as a value); 0 leaves it alone.
void set_keyboard_focus(std::uint64_t window);

}  // namespace wdx
