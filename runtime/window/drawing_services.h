// Small drawing and output services that the painting, the model and the requests share: the
// inverted rectangle of invert-rectangle, the units of window positions, the beep, the
// transparent copy of a bitmap, the list of registered controls and the text request that
// does nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/model/graphics_objects.h"

namespace wdx {

// A rectangle from a cell (row, column) of the current window, width and height in tenths of
// a cell, drawn in inverting ink on the shared device context: drawing it twice leaves the
// window as it was. 0.
int invert_rectangle(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height);

// Pixels per unit of a window's position words: 1 when the current window's positions are
// pixels (options byte 32 bit 7), else 2 across and 4 down.
int window_pos_unit_x();
int window_pos_unit_y();

// The system's default beep. 0.
int beep();

// ignore-text: the text is not looked at. 0.
int ignore_text_request(const char* text, std::size_t length);

// Copies a w x h block of the source context to (x, y) of the destination, leaving the
// destination's pixels where the source has the transparent colour. 0.
int transparent_blit(GdiHandle destination, GdiHandle source, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, std::uint32_t transparent_rgb);

// Fills the current field's list box with a line for each registered control (program id,
// " - " and its server, at most 200 characters). 0.
int list_registered_controls();

}  // namespace wdx
