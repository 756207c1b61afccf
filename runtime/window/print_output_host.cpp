// Without a window system there is no printer to choose and no device context: the screen's
// 96 pixels to the inch stand for every device.
#include "runtime/window/print_screen.h"
#include "runtime/window/shared_dc.h"

namespace wdx {

int print_screen(const std::uint8_t*) { return 0; }

int shared_dc_pixels_per_inch(DeviceAxis) { return 96; }

}  // namespace wdx
