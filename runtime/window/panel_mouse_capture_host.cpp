// Without a window system no window holds the pointer.
#include "runtime/window/panel_mouse_capture.h"

namespace wdx {

int panel_mouse_capture(int, int) { return 0; }

}  // namespace wdx
