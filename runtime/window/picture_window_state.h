// What the picture windows keep between mouse messages: the window drawn pressed, whether the
// pointer left it with the button down, a double click waiting for its button-up, and how deep
// the paints of picture windows are nested (drawing inside one draws, outside only asks it to).
// And the inverted frame of a splitter being dragged, with the device context it is drawn in.
// Handles are kept as 64-bit values (0 none).
#pragma once

#include <cstdint>

namespace wdx {

struct PressedPictureState {
  std::uint64_t window = 0;
  bool left = false;
  bool double_click = false;
  int paint_depth = 0;
  std::uint64_t cursor_window = 0;  // the picture window whose cursor is kept
  std::uint64_t cursor = 0;
  bool operator==(const PressedPictureState&) const = default;
};

struct SplitterDragState {
  std::uint64_t splitter = 0;  // 0: no drag
  std::uint64_t parent = 0;
  std::uint64_t dc = 0;
  std::int32_t start_x = 0, start_y = 0;  // the press, in the splitter's client pixels
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // the frame, in the parent's
  int saved_mix = 0;
  std::uint64_t saved_pen = 0, saved_brush = 0;
  bool operator==(const SplitterDragState&) const = default;
};

}  // namespace wdx
