// What the static-item painting asks of the converse engine: a text or a one-character box line
// drawn at a cell. The converse engine installs its drawing at start-up; without it nothing is
// drawn.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class LineTexts {
 public:
  virtual ~LineTexts() = default;
  // At a row and column of the window's grid (the panel origin added), the size in tenths: a
  // length of -1 draws the text's first character as a line or box character, any other
  // length the text as field text with the flags (a line's flags: its 3D flag). 0.
  virtual int draw_line_text(std::int16_t /*row*/, std::int16_t /*column*/, std::int16_t /*width*/,
                             std::int16_t /*height*/, const char* /*text*/, std::uint8_t /*colour*/,
                             std::int16_t /*length*/, std::int16_t /*flags*/) {
    return 0;
  }
};

inline int draw_line_text(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height,
                          const char* text, std::uint8_t colour, std::int16_t length, std::int16_t flags) {
  return installed<LineTexts>()->draw_line_text(row, column, width, height, text, colour, length, flags);
}

}  // namespace wdx
