// Picture fields drawn from the picture cache: placed in the field, stretched, fitted to their
// proportions or with the field resized to them, transparent, per-pixel alpha or greyed, framed
// as picture buttons, and a cross-hatch where there is no picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/window/window_image.h"

namespace wdx {

// The current picture field's pixel rectangle on its window, fitted to the slot's picture with
// sizing 'a'. 0.
int picture_rectangle(ImageRectangle& rectangle, std::int16_t slot, std::uint8_t sizing);

// Draws the current field's picture; state 1 is pressed or selected.
void draw_picture_field(const char* value, std::uint8_t state, std::size_t length);

// The current field's rectangle cross-hatched in colour 4 on its window's background. 0.
int draw_picture_placeholder();

}  // namespace wdx
