/*
 * Draws lines and box characters in three steps: the arguments and the current window's state
 * become a request, the request becomes a plan of pixel points through the cell conversions, and
 * the plan is drawn. The planning itself needs no window, so whatever depends on the current
 * window has to be settled in the request.
 */
#include "runtime/window/line_drawing.h"

#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/field_frames.h"
#include "runtime/window/line_plan.h"

namespace wdx {

namespace {

constexpr std::uint8_t kWindowColour = 4;

LineRequest line_request(std::int32_t row, std::int32_t column, std::int32_t length, std::uint8_t colour,
                         int three_d) {
  const CurrentWindow& window = runtime_context().window;
  LineRequest request;
  request.row = row;
  request.column = column;
  request.length = length;
  // Without a window record the origin stays at 0, so row and column count from the grid's start.
  if (window.fixed != nullptr) {
    request.first_row = window_fixed::FirstRow::get(window.fixed);
    request.first_column = window_fixed::FirstColumn::get(window.fixed);
  }
  // Without window options colour 4 is passed on unchanged.
  if (colour == kWindowColour && window.options != nullptr) colour = window_options::ColourId::get(window.options);
  request.colour = colour;
  request.three_d_pair = three_d != 0 && current_3d_level() == 2;
  return request;
}

}  // namespace

int draw_vertical_line(std::int32_t row, std::int32_t column, std::int32_t length, std::uint8_t colour, int three_d) {
  return draw_frame_plan(plan_vertical_line(line_request(row, column, length, colour, three_d), cell_conversions()));
}

int draw_horizontal_line(std::int32_t row, std::int32_t column, std::int32_t length, std::uint8_t colour,
                         int three_d) {
  return draw_frame_plan(plan_horizontal_line(line_request(row, column, length, colour, three_d), cell_conversions()));
}

int draw_box_char(std::int32_t row, std::int32_t column, int code, std::uint8_t colour) {
  // The length is 0 because a box character is sized by its cell alone.
  return draw_frame_plan(plan_box_char(line_request(row, column, 0, colour, 0), code, cell_conversions()));
}

}  // namespace wdx
