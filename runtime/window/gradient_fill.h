// The gradient a colour's background asks for (kind 'g'), filled into a pixel rectangle.
#pragma once

#include <cstdint>

#include "runtime/window/field_frame_plan.h"

namespace wdx {

// Fills the rectangle of a device context (an HDC) from the start colour at its left (top) to
// the second colour at its right (bottom); with a corner size above 0 clipped to a rounded
// rectangle of that corner. Nothing for a colour whose background is no gradient. 0.
int fill_gradient_in(void* dc, const FrameRect& rect, std::uint8_t colour, std::int32_t corner);

}  // namespace wdx
