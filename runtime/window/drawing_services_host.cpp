// The native build draws nothing, makes no sound and has no registered controls.
#include "runtime/window/drawing_services.h"

namespace wdx {

int invert_rectangle(std::int16_t, std::int16_t, std::int16_t, std::int16_t) { return 0; }
int beep() { return 0; }
int transparent_blit(GdiHandle, GdiHandle, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::uint32_t) {
  return 0;
}
int list_registered_controls() { return 0; }

}  // namespace wdx
