// Without a window system nothing is drawn or invalidated.
#include "runtime/window/field_frames.h"

namespace wdx {

// Drawing calls here answer 0 without looking at their arguments, while the request builder still
// passes its own on, so a request can be planned with the header's defaults: an 8 by 16 pixel
// cell, first row and column 0, no gradient.
void invalidate_panel_rect(const FrameRect*) {}
int draw_frame_plan(const FramePlan&) { return 0; }
int restore_frame_lines(const FrameRequest&, const FrameRect&, const FrameRect&) { return 0; }
FrameRequest frame_request_on_current_window(std::int32_t row, std::int32_t column, std::int32_t width,
                                             std::int32_t height, std::uint8_t style, std::uint8_t erase_style,
                                             std::uint8_t colour) {
  return frame_request_at(row, column, width, height, style, erase_style, colour);
}
int draw_field_frame(std::uint16_t, std::uint16_t, std::uint16_t, std::int16_t, std::uint8_t, std::uint8_t,
                     std::uint8_t) {
  return 0;
}

}  // namespace wdx
