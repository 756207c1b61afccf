// Without windows no control paints itself.
#include "runtime/window/window_bitmap_files.h"

namespace wdx {

bool paint_control_picture(std::uint64_t, CustomControlEntry, ControlPicture&) { return false; }

}  // namespace wdx
