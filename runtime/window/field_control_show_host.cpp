// The native build's fields have no controls.
#include "runtime/window/field_control_show.h"

namespace wdx {

int show_enable_control(int) { return 0; }

}  // namespace wdx
