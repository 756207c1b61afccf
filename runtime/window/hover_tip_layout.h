// Where a hover tip goes and how large it is: its text measured on one line is wrapped into
// lines of about 200 pixels when it is wider, and the tip lies below the hovered window, or
// above it in the lower half of the screen, pulled left to stay on the screen.
#pragma once

#include <cstdint>

namespace wdx {

struct TipBox {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  std::int32_t lines = 1;
  bool operator==(const TipBox&) const = default;
};

struct TipRoom {
  std::int32_t text_width = 0, text_height = 0;  // the text on one line
  std::int32_t left = 0, top = 0, bottom = 0;    // the hovered window on the screen
  std::int32_t screen_width = 0, screen_height = 0;
};

TipBox place_hover_tip(const TipRoom& room);

}  // namespace wdx
