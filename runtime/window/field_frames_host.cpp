// Without a window system nothing is drawn or invalidated.
#include "runtime/window/field_frames.h"

namespace wdx {

void invalidate_panel_rect(const FrameRect*) {}

}  // namespace wdx
