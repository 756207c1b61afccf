// The native build has no windows to focus; the pending move is forgotten all the same.
#include "runtime/window/field_focus.h"

namespace wdx {

void set_keyboard_focus(std::uint64_t) {}
void focus_current_control() { focus_field_control(0); }

}  // namespace wdx
