/*
 * Works out the pixel points of lines and box characters as a list of pen and poly-line steps. A
 * request's row and column are first turned into a cell rectangle, and the points are taken from
 * its edges and middle. Order matters in the list: a pen step comes before the poly-lines it is
 * meant for. Nothing is drawn here and no state is kept, so the same request and conversions give
 * the same plan.
 */
#include "runtime/window/line_plan.h"

#include <array>

namespace wdx {

namespace {

constexpr std::uint8_t kThreeDLightColour = 9;
// The shape table is indexed by code minus 176 and needs one entry for each of the 48 codes.
constexpr int kFirstBoxCode = 176, kLastBoxCode = 223;

// Shapes: 0 left-to-bottom, 1 right-to-bottom, 2 top-to-right, 3 left-to-top, 4 cross, 5 line
// with a lower half, 6 horizontal, 7 vertical with a left half, 8 vertical with a right half,
// 9 line with an upper half, 10 vertical. Double lines, shades and blocks draw as single lines.
constexpr std::array<std::uint8_t, kLastBoxCode - kFirstBoxCode + 1> kBoxShapes = {
    10, 10, 10, 10, 7, 7, 7, 0, 0, 7, 10, 0, 3, 3, 3, 0,  // 176-191
    2,  9,  5,  8,  6, 4, 8, 8, 2, 1, 9,  5, 8, 6, 4, 9,  // 192-207
    9,  5,  5,  2,  2, 1, 1, 4, 4, 3, 1,  10, 6, 10, 10, 6};  // 208-223

FrameStep pen(std::uint8_t colour, char side) {
  FrameStep step;
  step.kind = FrameStep::Kind::pen;
  step.ink = FrameInk{FrameInk::Kind::colour, colour, side};
  return step;
}

// A poly-line of two or three points; a two-point line repeats its end, which draws nothing.
FrameStep polyline(FramePoint a, FramePoint b, FramePoint c) {
  FrameStep step;
  step.kind = FrameStep::Kind::polyline;
  step.points[0] = a;
  step.points[1] = b;
  step.points[2] = c;
  return step;
}
FrameStep polyline(FramePoint a, FramePoint b) { return polyline(a, b, b); }

struct Cell {
  std::int32_t x, y, w, h;
  // The halves round down: a cell 9 pixels wide at x 20 has its middle at 24.
  std::int32_t cx() const { return x + w / 2; }
  std::int32_t cy() const { return y + h / 2; }
};

// The first visible row and column are subtracted before conversion, so row 7 in a window that
// starts at row 3 lies four rows down.
Cell cell_at(const LineRequest& request, const CellConversionSlots& slots) {
  return Cell{slots.columns(request.column - request.first_column), slots.rows(request.row - request.first_row),
              slots.columns(1), slots.rows(1)};
}

// The line itself, after the light one of the 3D pair offset by (dx, dy).
FramePlan plan_line(const LineRequest& request, FramePoint from, FramePoint to, std::int32_t dx, std::int32_t dy) {
  FramePlan plan;
  // The light line goes first so that the main line, drawn after it, stays on top where they
  // overlap.
  if (request.three_d_pair) {
    plan.steps.push_back(pen(kThreeDLightColour, 'b'));
    plan.steps.push_back(polyline({from.x + dx, from.y + dy}, {to.x + dx, to.y + dy}));
  }
  plan.steps.push_back(pen(request.colour, 'f'));
  plan.steps.push_back(polyline(from, to));
  return plan;
}

}  // namespace

FramePlan plan_vertical_line(const LineRequest& request, const CellConversionSlots& slots) {
  const Cell cell = cell_at(request, slots);
  const FramePoint from{cell.cx(), cell.y};
  return plan_line(request, from, {from.x, from.y + slots.tenth_rows(request.length)}, -1, 0);
}

FramePlan plan_horizontal_line(const LineRequest& request, const CellConversionSlots& slots) {
  const Cell cell = cell_at(request, slots);
  const FramePoint from{cell.x, cell.cy()};
  return plan_line(request, from, {from.x + slots.tenth_columns(request.length), from.y}, 0, -1);
}

int box_char_shape(int code) {
  // Keeps the index inside the table; code 176 has the vertical shape. Within range, 196 reads
  // entry 20, shape 6, and 218 reads entry 42, shape 1.
  if (code < kFirstBoxCode || code > kLastBoxCode) code = kFirstBoxCode;
  return kBoxShapes[static_cast<std::size_t>(code - kFirstBoxCode)];
}

FramePlan plan_box_char(const LineRequest& request, int code, const CellConversionSlots& slots) {
  const Cell c = cell_at(request, slots);
  const std::int32_t x = c.x, y = c.y, w = c.w, h = c.h, cx = c.cx(), cy = c.cy();
  FramePlan plan;
  plan.steps.push_back(pen(request.colour, 'f'));
  auto& steps = plan.steps;
  // The ends allow for a poly-line that leaves out its last point. In a cell at x 0 and 8 wide, a
  // line to x + w stops at pixel 7, and one that starts at the right edge starts at x + w - 1.
  // Lines that run upward end at y - 1 so that row y is still drawn.
  switch (box_char_shape(code)) {
    case 0: steps.push_back(polyline({x, cy}, {cx, cy}, {cx, y + h})); break;
    case 1: steps.push_back(polyline({x + w - 1, cy}, {cx, cy}, {cx, y + h})); break;
    case 2: steps.push_back(polyline({cx, y}, {cx, cy}, {x + w, cy})); break;
    case 3: steps.push_back(polyline({x, cy}, {cx, cy}, {cx, y - 1})); break;
    case 4:
      steps.push_back(polyline({x, cy}, {x + w, cy}));
      steps.push_back(polyline({cx, y}, {cx, y + h}));
      break;
    case 5:
      steps.push_back(polyline({x, cy}, {x + w, cy}));
      steps.push_back(polyline({cx, cy}, {cx, y + h}));
      break;
    case 6: steps.push_back(polyline({x, cy}, {x + w, cy})); break;
    case 7:
      steps.push_back(polyline({cx, y}, {cx, y + h}));
      steps.push_back(polyline({x, cy}, {cx, cy}));
      break;
    case 8:
      steps.push_back(polyline({cx, y}, {cx, y + h}));
      steps.push_back(polyline({cx, cy}, {x + w, cy}));
      break;
    case 9:
      steps.push_back(polyline({x, cy}, {x + w, cy}));
      steps.push_back(polyline({cx, cy}, {cx, y - 1}));
      break;
    // Shape 10, the plain vertical, is handled here.
    default: steps.push_back(polyline({cx, y}, {cx, y + h})); break;
  }
  return plan;
}

}  // namespace wdx
