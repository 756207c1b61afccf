// Where the lines and box characters of line items and line texts go: pixel points worked out
// from the cell conversions without a device context, as frame steps (pens and poly-lines), so
// the same plan is drawn on the panel window and checked in the native build.
#pragma once

#include <cstdint>

#include "runtime/window/cell_metrics.h"
#include "runtime/window/field_frame_plan.h"

namespace wdx {

// A line or box character at a row and column of the window's grid (the panel origin added).
struct LineRequest {
  std::int32_t row = 0, column = 0;
  std::int32_t first_row = 0, first_column = 0;  // the window's first visible row and column
  std::int32_t length = 0;                       // tenths of a row or column
  std::uint8_t colour = 0;                       // colour 4 already made the window's colour
  bool three_d_pair = false;                     // the 3D flag at 3D level 2
};

// A vertical line down the middle of the column, a horizontal one across the middle of the row;
// the 3D pair adds a line of colour 9's background one pixel left of it (or above it).
FramePlan plan_vertical_line(const LineRequest& request, const CellConversionSlots& slots);
FramePlan plan_horizontal_line(const LineRequest& request, const CellConversionSlots& slots);

// The shape of a code-page-437 box character (0 to 10); codes outside 176 to 223 draw as 176.
int box_char_shape(int code);
// The poly-lines of a box character's shape in the cell at the request's row and column.
FramePlan plan_box_char(const LineRequest& request, int code, const CellConversionSlots& slots);

}  // namespace wdx
