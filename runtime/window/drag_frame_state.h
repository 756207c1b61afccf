// What the dragging of panel items keeps between mouse messages: the one frame shown, the
// grab, the press and the last point, and the split line between two stacked windows.
#pragma once

#include <cstdint>

#include "runtime/window/drag_rules.h"

namespace wdx {

namespace drag_frame {
inline constexpr std::uint8_t kHidden = 0;
inline constexpr std::uint8_t kShown = 1;
inline constexpr std::uint8_t kChanging = 2;  // erased, to be drawn at its new place
}  // namespace drag_frame

// The item a frame marks.
namespace drag_item {
inline constexpr std::int16_t kRubberBand = 0;
inline constexpr std::int16_t kStatic = -1;
inline constexpr std::int16_t kGroup = -2;
inline constexpr std::int16_t kRepeatGroup = -3;
}  // namespace drag_item

namespace split_line {
inline constexpr std::uint8_t kOff = 0;
inline constexpr std::uint8_t kArmed = 1;
inline constexpr std::uint8_t kDragging = 2;
}  // namespace split_line

struct DragFrameState {
  std::uint8_t frame = drag_frame::kHidden;
  bool stop_requested = false;
  std::int16_t item = 0;
  std::int16_t item_id = 0;
  DragRect rect;
  std::uint64_t window = 0;
  char grab = drag_grab::kNone;
  char last_letter = drag_grab::kNone;
  bool free_edges = false;
  DragMotion motion;  // press and last point with their cells; motion.grab unused
  std::int16_t down_first_column = 0, down_first_row = 0;
  std::int16_t view_first_column = 0, view_first_row = 0;  // the view the frame was last placed in
  std::int16_t result_first_column = 0, result_first_row = 0;  // reference of get_drag_result
  std::int32_t result_column = 0, result_row = 0;
  bool rubber_band_pending = false;
  std::uint8_t split = split_line::kOff;
  std::int32_t split_y = 0;
  std::int32_t split_down_y = 0, split_last_y = 0;
  std::uint64_t split_neighbour = 0;
  std::int16_t split_window = 0;  // the window whose zone armed the line
  std::uint32_t scrolled_static = 0;  // the static record current when a scroll began, 0 none
  bool operator==(const DragFrameState&) const = default;
};

}  // namespace wdx
