// The native build has no window to draw a focus frame on.
#include "runtime/window/focus_frame.h"

namespace wdx {

int toggle_field_focus_frame() { return 0; }

}  // namespace wdx
