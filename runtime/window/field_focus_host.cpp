// The native build has no windows to focus.
#include "runtime/window/field_focus.h"

namespace wdx {

void set_keyboard_focus(std::uint64_t) {}
void focus_current_control() {}

}  // namespace wdx
