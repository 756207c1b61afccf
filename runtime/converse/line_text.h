// The drawing of a static item's text or line at its cell: a one-character box line of code
// page 437 as a line or box character, any other text as field text. The converse engine
// installs it for the window layer's static-item painting.
#pragma once

#include <cstdint>

#include "runtime/window/line_texts.h"

namespace wdx {

class PanelLineTexts final : public LineTexts {
 public:
  // Length -1: 179 or 186 a vertical line of the height, 196 or 205 a horizontal line of the
  // width (both with the 3D flag), any other character a box character.
  int draw_line_text(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height, const char* text,
                     std::uint8_t colour, std::int16_t length, std::int16_t flags) override;
};

}  // namespace wdx
