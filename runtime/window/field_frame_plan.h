// Where a frame style puts its lines: the pixel rectangle of a field, group or repeat-group
// frame and the pens, brushes and shapes that draw it, worked out without a device context so
// the same plan is drawn on the panel window and checked in the native build.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/window/cell_metrics.h"

namespace wdx {

// A pixel rectangle as the drawing calls take it: right and bottom lie just outside.
struct FrameRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const FrameRect&) const = default;
};

struct FramePoint {
  std::int32_t x = 0, y = 0;
  bool operator==(const FramePoint&) const = default;
};

// The native control a field's 'S' or 'T' frame goes around: its kind letter ('e', 'l', 'o'
// ...) and its window's size in pixels; kind 0 when the field has no control window.
struct FrameControl {
  std::uint8_t kind = 0;
  std::int32_t width = 0, height = 0;
};

struct FrameRequest {
  // The item's place: row and column on the panel's grid (the panel origin added), its size
  // in tenths of a column and of a row.
  std::int32_t row = 0, column = 0, width = 0, height = 0;
  std::uint8_t style = 0, erase_style = 0, colour = 0;
  // What the window and the process say.
  std::int32_t first_row = 0, first_column = 0;
  std::int32_t cell_width = 8, cell_height = 16;  // whole pixels
  int three_d_level = 0;
  std::int32_t combo_height = 0;  // the measured combo-box height, 0 when not known
  FrameControl control;
  // The colour's background is a gradient (its kind 'g').
  bool gradient = false;
  // A repeat group's 'R' drawn as 'P' reaches to its scroll-bar field: the right or bottom
  // edge that field gives (-1 none).
  std::int32_t reach_right = -1, reach_bottom = -1;
};

// A request for an item's place and frame; what the window says is left at its defaults.
inline FrameRequest frame_request_at(std::int32_t row, std::int32_t column, std::int32_t width, std::int32_t height,
                                     std::uint8_t style, std::uint8_t erase_style, std::uint8_t colour) {
  FrameRequest request;
  request.row = row;
  request.column = column;
  request.width = width;
  request.height = height;
  request.style = style;
  request.erase_style = erase_style;
  request.colour = colour;
  return request;
}

// A pen or brush by colour index and side ('f' foreground, 'b' background), or one of the
// special objects.
struct FrameInk {
  enum class Kind : std::uint8_t { colour, hollow, theme_frame };
  Kind kind = Kind::colour;
  std::uint8_t colour = 0;
  char side = 'f';
  bool operator==(const FrameInk&) const = default;
};

struct FrameStep {
  enum class Kind : std::uint8_t {
    pen,         // select ink as the pen
    brush,       // select ink as the brush
    rectangle,   // Rectangle over rect
    round_rect,  // RoundRect over rect, corners corner x corner
    polyline,    // the three points (the last one not drawn)
    fill,        // rect filled with the colour's background brush
    gradient,    // rect filled with the colour's gradient; clipped to a rounded region when corner > 0
  };
  Kind kind = Kind::pen;
  FrameInk ink;
  FrameRect rect;
  std::int32_t corner = 0;
  FramePoint points[3];
  std::uint8_t colour = 0;
  bool operator==(const FrameStep&) const = default;
};

struct FramePlan {
  std::uint8_t style = 0;  // the style drawn (after the 3D-level substitutions)
  FrameRect rect;
  bool invalidate_only = false;  // erasing: the rectangle is invalidated and nothing drawn
  std::vector<FrameStep> steps;
};

// The plan of draw_field_frame for one request on the given cell conversions.
FramePlan plan_field_frame(const FrameRequest& request, const CellConversionSlots& slots);

// The letter a group's border type and a repeat group's frame style draw as.
std::uint8_t group_frame_letter(std::uint8_t border_type);
std::uint8_t repeat_group_frame_letter(std::uint8_t frame_style);

// Where a group's title goes over its frame of that letter (0: the fallback letter places
// it): a text of cx by cy pixels at the group's row and column.
FrameRect group_caption_rect(std::uint8_t letter, std::int32_t row, std::int32_t column, std::int32_t first_row,
                             std::int32_t first_column, std::int32_t cx, std::int32_t cy,
                             const CellConversionSlots& slots);

// The focus frame around a field (its row and column on the panel's grid, its size in tenths;
// a height of 0 counts as its frame style's default height).
FrameRect focus_frame_rect(const FrameRequest& field, const CellConversionSlots& slots);

// A rectangle of the panel's own cell pixels on a window: rescaled from the panel's whole-pixel
// cell (cell_width, cell_height) to the window's sub-units (eighths, sixteenths), less the
// scrolled part, one pixel wider and taller.
FrameRect panel_pixels_on_window(std::int32_t top, std::int32_t left, std::int32_t width, std::int32_t height,
                                 std::int32_t cell_width, std::int32_t cell_height, const CellMetrics& cell,
                                 std::int32_t first_row, std::int32_t first_column, const CellConversionSlots& slots);

// Box letters 'a' to 'e' and 'A' to 'E'; their kind is the upper-case letter (0 for others).
bool is_box_letter(std::uint8_t style);
std::uint8_t box_kind(std::uint8_t style);

}  // namespace wdx
