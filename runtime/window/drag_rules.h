// The arithmetic of dragging panel items and split lines: where a point lies on a frame, how
// a point snaps to tenths of a cell, how a frame changes under a grab and what the item's row,
// column, width and height become. Free of the window system.
#pragma once

#include <cstdint>

#include "runtime/window/cell_metrics.h"

namespace wdx {

// Grab letters of a drag frame.
namespace drag_grab {
inline constexpr char kNone = 0;
inline constexpr char kInside = 'i';
inline constexpr char kOutside = 'o';
inline constexpr char kStarting = 's';  // a rubber band that has not moved yet
inline constexpr char kTopLeft = '1';
inline constexpr char kTopRight = '2';
inline constexpr char kBottomRight = '3';
inline constexpr char kBottomLeft = '4';
inline constexpr char kTop = 't';
inline constexpr char kBottom = 'b';
inline constexpr char kLeft = 'l';
inline constexpr char kRight = 'r';
}  // namespace drag_grab

struct DragRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const DragRect&) const = default;
};

char hit_test_drag_frame(const DragRect& frame, std::int32_t x, std::int32_t y);

// The cell of a client pixel, rounded up.
std::int32_t pixel_column(const CellMetrics& cell, std::int32_t x);
std::int32_t pixel_row(const CellMetrics& cell, std::int32_t y);

// A point moved from `last` to `now`, kept to whole tenths of a column or row from `last`.
std::int32_t snap_x(const CellMetrics& cell, std::int32_t last, std::int32_t now);
std::int32_t snap_y(const CellMetrics& cell, std::int32_t last, std::int32_t now);

// Which edges a grab moves.
bool grab_moves_top(char grab);
bool grab_moves_bottom(char grab);
bool grab_moves_left(char grab);
bool grab_moves_right(char grab);

// The frame sized by a grab from the last point by dx, dy; a side moves only while the frame
// keeps more than 4 pixels across, and an edge grab only while the point stays along that edge
// (or the keys drive the frame). The sides that moved are told by the answer's last point.
struct FrameResize {
  DragRect frame;
  std::int32_t dx = 0, dy = 0;  // how far the last point follows
  bool changed() const { return dx != 0 || dy != 0; }
};
FrameResize resize_frame(const DragRect& frame, char grab, std::int32_t x, std::int32_t y, std::int32_t dx,
                         std::int32_t dy, bool free_edges);

// A left press on empty space starts a rubber band once the pointer went 5 pixels right or down.
bool rubber_band_starts(std::int32_t down_x, std::int32_t down_y, std::int32_t x, std::int32_t y);

// What the mouse did between the press and the release, in client pixels and cells.
struct DragMotion {
  char grab = drag_grab::kNone;
  std::int32_t down_x = 0, down_y = 0, last_x = 0, last_y = 0;
  std::int32_t down_column = 0, down_row = 0, last_column = 0, last_row = 0;
  std::int32_t down_height = 0;  // the item's height in tenths at the press
  bool operator==(const DragMotion&) const = default;
};

// An item's row and column (cells), width and height (tenths).
struct ItemBox {
  std::int32_t row = 0, column = 0, width = 0, height = 0;
  bool operator==(const ItemBox&) const = default;
};
ItemBox dragged_box(ItemBox box, const DragMotion& motion, const CellMetrics& cell);

// A field's height in tenths of a row when it stores none, from the cell height in sixteenths.
std::int32_t default_field_height(std::uint8_t control_kind, std::uint8_t frame_style, std::int32_t height16,
                                  std::int32_t frame_pixels);
// A static item's, by its type byte 1.
std::int32_t default_static_height(std::uint8_t type1, std::int32_t height16);

// A group's drag frame (a repeat group's with `repeat_group`) moved out past its box for the
// border its frame letter draws: half a cell of that many pixels for the drawn borders, 2
// pixels for '3', 1 for 't'.
DragRect frame_around_border(const DragRect& box, std::uint8_t letter, bool repeat_group, std::int32_t cell_width,
                             std::int32_t cell_height);

// The split line follows the pointer in steps of 4 pixels: the new line y.
std::int32_t split_line_step(std::int32_t line_y, std::int32_t y);

}  // namespace wdx
