/*
 * Integer arithmetic that turns pointer movement into changes of a frame and of a panel item.
 * hit_test_drag_frame names the grabbed part by a letter, and the grab_moves functions read that
 * letter for both resize_frame, which works in pixels, and dragged_box, which works in cells and
 * tenths. Nothing is kept between calls, so the caller carries the last point and the motion. Cell
 * sizes arrive in eighths and sixteenths of a pixel, hence the factors 8, 16, 80 and 160.
 */
#include "runtime/window/drag_rules.h"

#include <cstdlib>

#include "runtime/model/field_record.h"

namespace wdx {

namespace {

namespace g = drag_grab;

// A cell narrower than a pixel never comes from a window record; a damaged one must not divide by 0.
std::int32_t eighths(const CellMetrics& cell) { return cell.width8 > 0 ? cell.width8 : 64; }
std::int32_t sixteenths(const CellMetrics& cell) { return cell.height16 > 0 ? cell.height16 : 256; }
std::int32_t sixteenths(std::int32_t height16) { return height16 > 0 ? height16 : 256; }

// Division truncates toward zero, which is already upward for a negative n, so just a positive
// remainder adds one: 9 / 4 gives 3, -7 / 4 gives -1. d must be positive.
std::int32_t ceil_div(std::int32_t n, std::int32_t d) {
  const std::int32_t q = n / d;
  return (n % d != 0 && n > 0) ? q + 1 : q;
}

constexpr std::int32_t kSmallestSide = 4;

}  // namespace

// Each edge band is 4 pixels deep, from 1 outside to 2 inside. Left and top are tested first and
// win where the bands of a small frame overlap.
char hit_test_drag_frame(const DragRect& frame, std::int32_t x, std::int32_t y) {
  if (x < frame.left - 1 || x >= frame.right + 1 || y < frame.top - 1 || y >= frame.bottom + 1) return g::kOutside;
  const bool left = x <= frame.left + 2, right = !left && x >= frame.right - 3;
  const bool top = y <= frame.top + 2, bottom = !top && y >= frame.bottom - 3;
  if (top) return left ? g::kTopLeft : right ? g::kTopRight : g::kTop;
  if (bottom) return left ? g::kBottomLeft : right ? g::kBottomRight : g::kBottom;
  return left ? g::kLeft : right ? g::kRight : g::kInside;
}

// With a cell 8 pixels wide (width8 64), pixel 8 gives column 1 and pixel 9 gives 72 / 64, rounded
// up to 2.
std::int32_t pixel_column(const CellMetrics& cell, std::int32_t x) { return ceil_div(x * 8, eighths(cell)); }
std::int32_t pixel_row(const CellMetrics& cell, std::int32_t y) { return ceil_div(y * 16, sixteenths(cell)); }

// The distance is truncated to whole tenths before it goes back to pixels: 5 pixels on an 8-pixel
// cell are 400 / 64 = 6 tenths. A move shorter than a tenth counts as no tenths.
std::int32_t snap_x(const CellMetrics& cell, std::int32_t last, std::int32_t now) {
  return last + tenth_columns_to_pixels(cell, (now - last) * 80 / eighths(cell));
}
std::int32_t snap_y(const CellMetrics& cell, std::int32_t last, std::int32_t now) {
  return last + tenth_rows_to_pixels(cell, (now - last) * 160 / sixteenths(cell));
}

// A corner letter answers true for one vertical and one horizontal side, which is how a corner
// grab sizes both ways.
bool grab_moves_top(char grab) { return grab == g::kTopLeft || grab == g::kTopRight || grab == g::kTop; }
bool grab_moves_bottom(char grab) { return grab == g::kBottomRight || grab == g::kBottomLeft || grab == g::kBottom; }
bool grab_moves_left(char grab) { return grab == g::kTopLeft || grab == g::kBottomLeft || grab == g::kLeft; }
bool grab_moves_right(char grab) { return grab == g::kTopRight || grab == g::kBottomRight || grab == g::kRight; }

FrameResize resize_frame(const DragRect& frame, char grab, std::int32_t x, std::int32_t y, std::int32_t dx,
                         std::int32_t dy, bool free_edges) {
  FrameResize result{frame, 0, 0};
  DragRect& f = result.frame;
  const bool along_horizontal = free_edges || (x >= frame.left + 2 && x <= frame.right - 3);
  const bool along_vertical = free_edges || (y >= frame.top + 2 && y <= frame.bottom - 3);
  const bool corner = grab == g::kTopLeft || grab == g::kTopRight || grab == g::kBottomRight || grab == g::kBottomLeft;
  bool horizontal = grab_moves_left(grab) || grab_moves_right(grab);
  bool vertical = grab_moves_top(grab) || grab_moves_bottom(grab);
  // Corners skip the test of the point. A plain edge stops following once the point slides into a
  // corner zone of the frame or past its end.
  if (!corner) {
    horizontal = horizontal && along_vertical;
    vertical = vertical && along_horizontal;
  }
  if (grab == g::kBottomRight && y <= frame.top + kSmallestSide) vertical = false;
  if (horizontal && dx != 0) {
    DragRect moved = f;
    (grab_moves_left(grab) ? moved.left : moved.right) += dx;
    // The move is tried on a copy, so a refused side leaves both the frame and its delta as they
    // were. From 10 to 20, dx -5 on the right side is accepted (5 left) and -6 is refused (4
    // left). Width and height are judged separately, so a corner may move one way alone.
    if (moved.right - moved.left > kSmallestSide) {
      f = moved;
      result.dx = dx;
    }
  }
  if (vertical && dy != 0) {
    DragRect moved = f;
    (grab_moves_top(grab) ? moved.top : moved.bottom) += dy;
    if (moved.bottom - moved.top > kSmallestSide) {
      f = moved;
      result.dy = dy;
    }
  }
  return result;
}

bool rubber_band_starts(std::int32_t down_x, std::int32_t down_y, std::int32_t x, std::int32_t y) {
  return x - down_x >= 5 || y - down_y >= 5;
}

ItemBox dragged_box(ItemBox box, const DragMotion& m, const CellMetrics& cell) {
  const std::int32_t e = eighths(cell), s = sixteenths(cell);
  // An outside grab puts the box at the last cell; an inside grab shifts it by the cells
  // travelled, keeping the offset between pointer and item.
  if (m.grab == g::kOutside) {
    box.row = m.last_row;
    box.column = m.last_column;
  } else if (m.grab == g::kInside) {
    box.row += m.last_row - m.down_row;
    box.column += m.last_column - m.down_column;
  }
  // Position counts in cells but size in tenths: 16 pixels up on a 16-pixel row give row -1 and
  // height +10. Height restarts from down_height, while width is added to the box passed in.
  if (grab_moves_top(m.grab)) {
    box.row += (m.last_y - m.down_y) * 16 / s;
    box.height = m.down_height + (m.down_y - m.last_y) * 160 / s;
  }
  if (grab_moves_bottom(m.grab)) box.height = m.down_height + (m.last_y - m.down_y) * 160 / s;
  if (grab_moves_left(m.grab)) {
    box.column += (m.last_x - m.down_x) * 8 / e;
    box.width += (m.down_x - m.last_x) * 80 / e;
  }
  if (grab_moves_right(m.grab)) box.width += (m.last_x - m.down_x) * 80 / e;
  return box;
}

std::int32_t default_field_height(std::uint8_t control_kind, std::uint8_t frame_style, std::int32_t height16,
                                  std::int32_t frame_pixels) {
  // The constants are pixels times 160, so a 16-pixel row (256) gives 15 tenths for 3840, 12 for
  // 3072 and 10 for 2560.
  const std::int32_t s = sixteenths(height16);
  const bool lined = frame_style == 'l';
  switch (control_kind) {
    case field_kind::kNone:
      return (lined ? 3840 : 2560) / s;
    case field_kind::kSystemEntry:
      return (lined ? 3840 : 3072) / s;
    case field_kind::kPushButton:
      return 3840 / s;
    case field_kind::kCheckBox:
    case field_kind::kRadioButton:
      return 2560 / s;
    default:
      return frame_pixels * 160 / s;
  }
}

std::int32_t default_static_height(std::uint8_t type1, std::int32_t height16) {
  return (type1 == 'a' ? 3840 : 2560) / sixteenths(height16);
}

DragRect frame_around_border(const DragRect& box, std::uint8_t letter, bool repeat_group, std::int32_t cell_width,
                             std::int32_t cell_height) {
  // For a repeat group 'l' is the one letter that counts as a drawn border; the others fall
  // through to the small margins below.
  const bool drawn_border = letter == 'l' || (!repeat_group && ((letter >= 'a' && letter <= 'e') ||
                                                                (letter >= 'A' && letter <= 'E') || letter == 'P'));
  if (drawn_border) {
    // An odd cell size puts the larger half on the left and top: width 9 moves left by 5 and right
    // by 4, one whole cell together.
    return {box.left + cell_width / 2 - cell_width, box.top + cell_height / 2 - cell_height,
            box.right + cell_width / 2, box.bottom + cell_height / 2};
  }
  const std::int32_t out = letter == '3' ? 2 : letter == 't' ? 1 : 0;
  return {box.left - out, box.top - out, box.right + out, box.bottom + out};
}

std::int32_t split_line_step(std::int32_t line_y, std::int32_t y) {
  const std::int32_t difference = y - line_y;
  if (std::abs(difference) < 4) return line_y;
  return line_y + difference / 4 * 4;
}

}  // namespace wdx
