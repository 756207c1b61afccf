// Where lines and box characters go in a cell, on cells of 10 by 20 pixels.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/window/line_plan.h"

namespace wdx {
namespace {

// Columns are 10 pixels and rows 20. The last two conversions take tenths of a cell: a length of
// 25 gives 25 pixels across or 50 down, which is 2.5 cells either way.
constexpr CellConversionSlots kTenByTwenty{[](std::int32_t n) { return n * 10; }, [](std::int32_t n) { return n * 20; },
                                           [](std::int32_t n) { return n; }, [](std::int32_t n) { return n * 2; }};

// The poly-lines of a plan as point lists, a two-point line without its repeated end.
std::vector<std::vector<FramePoint>> polylines(const FramePlan& plan) {
  std::vector<std::vector<FramePoint>> lines;
  for (const FrameStep& step : plan.steps) {
    // Steps of other kinds, such as the choice of a pen, are left out; the tests look at those
    // separately.
    if (step.kind != FrameStep::Kind::polyline) continue;
    std::vector<FramePoint> points(step.points, step.points + 3);
    if (points[2] == points[1]) points.pop_back();
    lines.push_back(points);
  }
  return lines;
}

// Each row pairs a shape number with the codes that must map to it. Codes that draw the same
// figure with single or double strokes share a shape, as 196 and 205 do.
TEST(BoxChars, EveryCodeHasTheShapeOfItsTableRowAndOthersThatOf176) {
  struct Row {
    std::vector<int> codes;
    int shape;
  };
  const std::vector<Row> rows = {{{176, 177, 178, 179, 186, 219, 221, 222}, 10}, {{180, 181, 182, 185}, 7},
                                 {{183, 184, 187, 191}, 0}, {{188, 189, 190, 217}, 3}, {{192, 200, 211, 212}, 2},
                                 {{193, 202, 207, 208}, 9}, {{194, 203, 209, 210}, 5}, {{195, 198, 199, 204}, 8},
                                 {{196, 205, 220, 223}, 6}, {{197, 206, 215, 216}, 4}, {{201, 213, 214, 218}, 1}};
  int counted = 0;
  for (const Row& row : rows) {
    for (const int code : row.codes) {
      EXPECT_EQ(box_char_shape(code), row.shape) << code;
      ++counted;
    }
  }
  // Codes 176 to 223 make 48, so a code dropped from the rows above shows up here.
  EXPECT_EQ(counted, 48);
  // The values include both neighbours of the range, 175 and 224, and a negative code; they fall
  // back to shape 10, the one 176 has.
  for (const int code : {0, 65, 175, 224, 255, -1}) EXPECT_EQ(box_char_shape(code), 10) << code;
}

TEST(BoxChars, EachShapeDrawsItsPolyLinesInTheCellAtItsRowAndColumn) {
  // Row 3, column 4 with the window scrolled by one row and two columns: the cell at (20, 40),
  // its middle at (25, 50), 10 wide and 20 high.
  LineRequest request;
  // The scroll offset is taken off before the conversion: column 4 - 2 = 2 gives x = 20, and row 3
  // - 1 = 2 gives y = 40.
  request.row = 3;
  request.column = 4;
  request.first_row = 1;
  request.first_column = 2;
  request.colour = 7;
  using Lines = std::vector<std::vector<FramePoint>>;
  struct Case {
    int code;
    Lines lines;
  };
  // Ends and starts differ at the cell's edges. A line that ends at an edge goes one pixel beyond
  // the cell, to x = 30, y = 60 or y = 39, which suits a call that leaves out the last point, as
  // GDI's Polyline does. A line that starts at the right edge starts on the last pixel inside, x =
  // 29.
  const std::vector<Case> cases = {
      {191, {{{20, 50}, {25, 50}, {25, 60}}}},
      {218, {{{29, 50}, {25, 50}, {25, 60}}}},
      {192, {{{25, 40}, {25, 50}, {30, 50}}}},
      {217, {{{20, 50}, {25, 50}, {25, 39}}}},
      {197, {{{20, 50}, {30, 50}}, {{25, 40}, {25, 60}}}},
      {194, {{{20, 50}, {30, 50}}, {{25, 50}, {25, 60}}}},
      {196, {{{20, 50}, {30, 50}}}},
      {180, {{{25, 40}, {25, 60}}, {{20, 50}, {25, 50}}}},
      {195, {{{25, 40}, {25, 60}}, {{25, 50}, {30, 50}}}},
      {193, {{{20, 50}, {30, 50}}, {{25, 50}, {25, 39}}}},
      {179, {{{25, 40}, {25, 60}}}},
  };
  for (const Case& k : cases) {
    const FramePlan plan = plan_box_char(request, k.code, kTenByTwenty);
    EXPECT_EQ(polylines(plan), k.lines) << k.code;
    // This must stop the test on an empty plan, since the checks below index the first step. The
    // pen has to come first, for the lines after it are drawn with it.
    ASSERT_FALSE(plan.steps.empty());
    EXPECT_EQ(plan.steps[0].kind, FrameStep::Kind::pen);
    EXPECT_EQ(plan.steps[0].ink, (FrameInk{FrameInk::Kind::colour, 7, 'f'})) << k.code;
  }
}

TEST(Lines, RunThroughTheMiddleOfTheCellForTheirLengthWithTheLightLineBesideThemIn3D) {
  // The scroll offsets keep their defaults, so the cell starts at (30, 40) with its middle at (35,
  // 50). The vertical line starts at the cell's top and the horizontal one at its left edge.
  LineRequest request;
  request.row = 2;
  request.column = 3;
  request.length = 25;  // 2.5 cells
  request.colour = 1;
  using Lines = std::vector<std::vector<FramePoint>>;
  EXPECT_EQ(polylines(plan_vertical_line(request, kTenByTwenty)), (Lines{{{35, 40}, {35, 90}}}));
  EXPECT_EQ(polylines(plan_horizontal_line(request, kTenByTwenty)), (Lines{{{30, 50}, {55, 50}}}));
  // The light line lies one pixel to the left of a vertical line and one above a horizontal one.
  // It comes first in the plan, so the line itself is drawn later.
  request.three_d_pair = true;
  const FramePlan vertical = plan_vertical_line(request, kTenByTwenty);
  EXPECT_EQ(polylines(vertical), (Lines{{{34, 40}, {34, 90}}, {{35, 40}, {35, 90}}}));
  const FramePlan horizontal = plan_horizontal_line(request, kTenByTwenty);
  EXPECT_EQ(polylines(horizontal), (Lines{{{30, 49}, {55, 49}}, {{30, 50}, {55, 50}}}));
  // The light line in colour 9's background, the line itself in its colour's foreground.
  for (const FramePlan* plan : {&vertical, &horizontal}) {
    // Four steps are two pairs of pen and poly-line, so the pens stand at 0 and 2.
    ASSERT_EQ(plan->steps.size(), 4u);
    EXPECT_EQ(plan->steps[0].ink, (FrameInk{FrameInk::Kind::colour, 9, 'b'}));
    EXPECT_EQ(plan->steps[2].ink, (FrameInk{FrameInk::Kind::colour, 1, 'f'}));
  }
}

}  // namespace
}  // namespace wdx
