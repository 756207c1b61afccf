// Without a window system nothing is drawn or invalidated.
#include "runtime/window/field_frames.h"

namespace wdx {

void invalidate_panel_rect(const FrameRect*) {}
int draw_frame_plan(const FramePlan&) { return 0; }
int draw_field_frame(std::uint16_t, std::uint16_t, std::uint16_t, std::int16_t, std::uint8_t, std::uint8_t,
                     std::uint8_t) {
  return 0;
}

}  // namespace wdx
