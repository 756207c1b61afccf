// Where each frame style puts its rectangle and lines, on a cell of 8 x 16 pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/window/field_frame_plan.h"

namespace wdx {
namespace {

std::int32_t columns8(std::int32_t n) { return n * 8; }
std::int32_t rows16(std::int32_t n) { return n * 16; }
std::int32_t tenth_columns8(std::int32_t n) { return n * 64 / 80; }
std::int32_t tenth_rows16(std::int32_t n) { return n * 256 / 160; }
constexpr CellConversionSlots kCell8x16{columns8, rows16, tenth_columns8, tenth_rows16};

// A field at row 3, column 10 (pixels 80, 48) of 20 columns (160 pixels) by one row.
FrameRequest field(std::uint8_t style, std::uint8_t colour = 0, std::int16_t height = 10) {
  FrameRequest request;
  request.row = 3;
  request.column = 10;
  request.width = 200;
  request.height = height;
  request.style = style;
  request.colour = colour;
  return request;
}

using Kind = FrameStep::Kind;

int count(const FramePlan& plan, Kind kind) {
  int n = 0;
  for (const FrameStep& step : plan.steps) n += step.kind == kind ? 1 : 0;
  return n;
}

const FrameStep* nth(const FramePlan& plan, Kind kind, int index) {
  for (const FrameStep& step : plan.steps) {
    if (step.kind == kind && index-- == 0) return &step;
  }
  return nullptr;
}

TEST(FieldFramePlan, EachStyleMovesAndWidensTheCellRectangle) {
  struct Case {
    std::uint8_t style;
    std::int16_t height;
    FrameRect rect;
  };
  // The cell rectangle is (80, 48) to (240, 64); half a cell is 4 by 8 pixels.
  const Case cases[] = {
      {'f', 10, {79, 47, 241, 65}},     {'3', 10, {78, 46, 243, 67}},  {'t', 10, {78, 46, 242, 66}},
      {'l', 10, {80, 48, 240, 64}},     {'L', 10, {80, 48, 240, 64}},  {'F', 10, {80, 48, 240, 64}},
      {'R', 10, {76, 40, 245, 73}},     {'g', 10, {76, 40, 245, 73}},  {'a', 10, {76, 40, 245, 73}},
      {'P', 10, {76, 40, 245, 73}},     {'c', 10, {76, 40, 245, 73}},
      // A height of 0: 160 / 16 = 10 tenths for '3' and 't', 240 / 16 = 15 for the list styles.
      {'3', 0, {78, 46, 243, 67}},      {'l', 0, {80, 48, 240, 72}},   {'a', 0, {76, 40, 245, 57}},
      {0, 10, {80, 48, 240, 64}},
  };
  for (const Case& c : cases) {
    const FramePlan plan = plan_field_frame(field(c.style, 1, c.height), kCell8x16);
    // Box kinds 'D' and 'E' pull their right and bottom in, which no case here has.
    EXPECT_EQ(plan.rect, c.rect) << std::string(1, static_cast<char>(c.style ? c.style : '0')) << " height "
                                 << c.height;
  }
}

TEST(FieldFramePlan, ErasingOnlyInvalidatesTheRectangleOfTheOldStyle) {
  FrameRequest request = field(0, 0);
  request.erase_style = 'B';
  const FramePlan plan = plan_field_frame(request, kCell8x16);
  EXPECT_TRUE(plan.invalidate_only);
  EXPECT_TRUE(plan.steps.empty());
  EXPECT_EQ(plan.rect, (FrameRect{76, 40, 245, 73}));
  // Style 0 with a colour and no erase style fills the cell.
  const FramePlan fill = plan_field_frame(field(0, 3), kCell8x16);
  EXPECT_FALSE(fill.invalidate_only);
  ASSERT_EQ(fill.steps.size(), 1u);
  EXPECT_EQ(fill.steps[0].kind, Kind::fill);
  EXPECT_EQ(fill.steps[0].rect, (FrameRect{80, 48, 240, 64}));
}

TEST(FieldFramePlan, RaisedAndSunkenEdgesTakeTheButtonColours) {
  const FrameInk highlight{FrameInk::Kind::colour, 9, 'f'}, shadow{FrameInk::Kind::colour, 9, 'b'};
  // 'b': one raised edge, highlight top-left and shadow bottom-right; no outline.
  const FramePlan raised = plan_field_frame(field('b'), kCell8x16);
  EXPECT_EQ(count(raised, Kind::rectangle), 0);
  ASSERT_EQ(count(raised, Kind::polyline), 2);
  EXPECT_EQ(nth(raised, Kind::pen, 0)->ink, highlight);
  EXPECT_EQ(nth(raised, Kind::pen, 1)->ink, shadow);
  const FrameStep* top_left = nth(raised, Kind::polyline, 0);
  EXPECT_EQ(top_left->points[0], (FramePoint{76, 71}));
  EXPECT_EQ(top_left->points[1], (FramePoint{76, 40}));
  EXPECT_EQ(top_left->points[2], (FramePoint{244, 40}));
  const FrameStep* bottom_right = nth(raised, Kind::polyline, 1);
  EXPECT_EQ(bottom_right->points[0], (FramePoint{76, 72}));
  EXPECT_EQ(bottom_right->points[1], (FramePoint{244, 72}));
  EXPECT_EQ(bottom_right->points[2], (FramePoint{244, 39}));

  // 'C': a double sunken edge, each line doubled one pixel inside.
  const FramePlan sunken = plan_field_frame(field('C'), kCell8x16);
  ASSERT_EQ(count(sunken, Kind::polyline), 4);
  EXPECT_EQ(nth(sunken, Kind::pen, 0)->ink, shadow);
  EXPECT_EQ(nth(sunken, Kind::pen, 1)->ink, highlight);
  const FrameStep* inner = nth(sunken, Kind::polyline, 1);
  EXPECT_EQ(inner->points[0], (FramePoint{77, 70}));
  EXPECT_EQ(inner->points[1], (FramePoint{77, 41}));
  EXPECT_EQ(inner->points[2], (FramePoint{243, 41}));
  const FrameStep* inner_bottom = nth(sunken, Kind::polyline, 3);
  EXPECT_EQ(inner_bottom->points[0], (FramePoint{77, 71}));
  EXPECT_EQ(inner_bottom->points[1], (FramePoint{243, 71}));
  EXPECT_EQ(inner_bottom->points[2], (FramePoint{243, 40}));
}

TEST(FieldFramePlan, PensOfEachStyle) {
  struct Case {
    std::uint8_t style, colour;
    FrameInk outline;  // the pen of the outline (kind hollow when the style draws none)
    FrameInk first, second;  // the edge pens (hollow when none)
  };
  const FrameInk none{FrameInk::Kind::hollow, 0, 'b'};
  auto c = [](std::uint8_t colour, char side) { return FrameInk{FrameInk::Kind::colour, colour, side}; };
  const FrameInk theme{FrameInk::Kind::theme_frame, 0, 'f'};
  const Case cases[] = {
      {'a', 0, c(4, 'f'), none, none},           {'a', 12, c(12, 'f'), none, none},
      {'A', 12, c(12, 'f'), c(12, 'f'), c(12, 'f')}, {'A', 0, c(4, 'f'), c(4, 'f'), c(4, 'f')},
      {'d', 0, c(9, 'b'), c(9, 'f'), c(9, 'f')},  {'e', 0, c(9, 'f'), c(9, 'b'), c(9, 'b')},
      {'E', 0, c(9, 'b'), c(4, 'f'), c(4, 'f')},  {'3', 0, c(4, 'f'), c(5, 'b'), c(5, 'f')},
      {'t', 0, none, c(4, 'f'), c(5, 'f')},       {'P', 0, none, c(9, 'b'), c(8, 'b')},
      {'S', 0, c(4, 'f'), c(9, 'b'), c(9, 'f')},  {'f', 0, theme, none, none},
      {'h', 0, theme, none, none},                {'Z', 0, theme, none, none},
      {'R', 0, c(4, 'f'), none, none},            {'g', 7, c(7, 'f'), none, none},
  };
  for (const Case& k : cases) {
    const FramePlan plan = plan_field_frame(field(k.style, k.colour), kCell8x16);
    const std::string name(1, static_cast<char>(k.style));
    // The pen selected last before the outline's shape, and the two pens of the edges.
    FrameInk outline = none;
    std::vector<FrameInk> edge_pens;
    FrameInk pen = none;
    bool shape_seen = false;
    for (const FrameStep& step : plan.steps) {
      if (step.kind == Kind::pen) pen = step.ink;
      if (step.kind == Kind::rectangle || step.kind == Kind::round_rect) {
        outline = pen;
        shape_seen = true;
      }
      if (step.kind == Kind::polyline && (shape_seen || !(k.style == 'D' || k.style == 'E'))) {
        if (edge_pens.empty() || !(edge_pens.back() == pen)) edge_pens.push_back(pen);
      }
    }
    EXPECT_EQ(outline, k.outline) << name;
    if (k.first == none) {
      EXPECT_TRUE(edge_pens.empty()) << name;
    } else {
      ASSERT_GE(edge_pens.size(), 1u) << name;
      EXPECT_EQ(edge_pens.front(), k.first) << name;
      EXPECT_EQ(edge_pens.back(), k.second) << name;
    }
  }
}

TEST(FieldFramePlan, ShadowedBoxesDrawTheirShadowFirstAndKeepTheirEdgesPulledIn) {
  const FramePlan plan = plan_field_frame(field('D'), kCell8x16);
  // Right and bottom pulled in by one for the shadow and the edges.
  EXPECT_EQ(plan.rect, (FrameRect{76, 40, 244, 72}));
  ASSERT_GE(plan.steps.size(), 3u);
  EXPECT_EQ(plan.steps[0].ink, (FrameInk{FrameInk::Kind::colour, 4, 'f'}));
  EXPECT_EQ(plan.steps[1].points[0], (FramePoint{76, 71}));
  EXPECT_EQ(plan.steps[2].points[2], (FramePoint{242, 41}));
  // The outline moves in by one at the left and top.
  const FrameStep* outline = nth(plan, Kind::rectangle, 0);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->rect, (FrameRect{77, 41, 244, 72}));
  const FrameStep* last = nth(plan, Kind::polyline, 3);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->points[0], (FramePoint{76, 72}));
  EXPECT_EQ(last->points[1], (FramePoint{244, 72}));
}

TEST(FieldFramePlan, ThreeDLevelTwoTurnsListAndHalfCellStylesSunken) {
  FrameRequest list = field('l');
  list.three_d_level = 2;
  EXPECT_EQ(plan_field_frame(list, kCell8x16).style, 'P');
  FrameRequest outline = field('R');
  outline.three_d_level = 2;
  outline.reach_right = 300;
  const FramePlan reached = plan_field_frame(outline, kCell8x16);
  EXPECT_EQ(reached.style, 'P');
  EXPECT_EQ(reached.rect.right, 300);
  FrameRequest q = field('Q');
  q.three_d_level = 2;
  EXPECT_EQ(plan_field_frame(q, kCell8x16).style, 'd');
  FrameRequest level1 = field('l');
  level1.three_d_level = 1;
  EXPECT_EQ(plan_field_frame(level1, kCell8x16).style, 'l');
}

TEST(FieldFramePlan, ControlFramesFollowTheControlWindow) {
  FrameRequest edit = field('S');
  edit.control = {'e', 164, 22};
  EXPECT_EQ(plan_field_frame(edit, kCell8x16).rect, (FrameRect{78, 45, 246, 71}));
  FrameRequest thin = field('T');
  thin.control = {'l', 100, 50};
  thin.combo_height = 21;
  EXPECT_EQ(plan_field_frame(thin, kCell8x16).rect, (FrameRect{79, 47, 183, 101}));
  FrameRequest combo = field('S');
  combo.control = {'o', 100, 20};
  const FramePlan none = plan_field_frame(combo, kCell8x16);
  EXPECT_TRUE(none.steps.empty());
  EXPECT_FALSE(none.invalidate_only);
}

TEST(FieldFramePlan, GradientColoursAreFilledBeforeAHollowOutline) {
  FrameRequest request = field('g', 20);
  request.gradient = true;
  const FramePlan plan = plan_field_frame(request, kCell8x16);
  ASSERT_GE(plan.steps.size(), 4u);
  EXPECT_EQ(plan.steps[0].kind, Kind::gradient);
  EXPECT_EQ(plan.steps[0].corner, 9);  // 100 / 8 = 12 tenths of a column
  EXPECT_EQ(plan.steps[2].ink.kind, FrameInk::Kind::hollow);
  EXPECT_EQ(plan.steps[3].kind, Kind::round_rect);
  // The fill-only styles fill inside the frame.
  FrameRequest sunken = field('t', 20);
  sunken.gradient = true;
  const FramePlan thin = plan_field_frame(sunken, kCell8x16);
  EXPECT_EQ(thin.steps[0].kind, Kind::gradient);
  EXPECT_EQ(thin.steps[0].rect, (FrameRect{79, 47, 241, 65}));
}

TEST(FieldFramePlan, GroupLettersAndTheirTitles) {
  EXPECT_EQ(group_frame_letter('l'), 'Q');
  EXPECT_EQ(group_frame_letter('f'), 'Z');
  EXPECT_EQ(group_frame_letter('B'), 'B');
  EXPECT_EQ(repeat_group_frame_letter('l'), 'R');
  EXPECT_EQ(repeat_group_frame_letter('t'), 't');
  struct Case {
    std::uint8_t letter;
    FrameRect rect;
  };
  // A title of 40 x 10 pixels over a group at row 3, column 10 (pixels 80, 48): 4 pixels in
  // from half a cell out, and above the line by the letter.
  const Case cases[] = {{'R', {84, 35, 128, 45}}, {'b', {84, 48, 128, 58}}, {'E', {84, 48, 128, 58}},
                        {'3', {84, 36, 128, 46}}, {'Q', {84, 37, 128, 47}}, {'t', {84, 37, 128, 47}}};
  for (const Case& c : cases) {
    EXPECT_EQ(group_caption_rect(c.letter, 3, 10, 0, 0, 40, 10, kCell8x16), c.rect) << c.letter;
  }
  // Scrolled by a row and two columns.
  EXPECT_EQ(group_caption_rect('b', 3, 10, 1, 2, 40, 10, kCell8x16), (FrameRect{68, 32, 112, 42}));
}

TEST(FieldFramePlan, TheFocusFrameLiesTwoPixelsOutsideTheField) {
  EXPECT_EQ(focus_frame_rect(field(0), kCell8x16), (FrameRect{78, 46, 242, 66}));
  // A height of 0: one row, or one and a half for the list styles.
  EXPECT_EQ(focus_frame_rect(field(0, 0, 0), kCell8x16), (FrameRect{78, 46, 242, 66}));
  EXPECT_EQ(focus_frame_rect(field('l', 0, 0), kCell8x16), (FrameRect{78, 46, 242, 74}));
}

TEST(FieldFramePlan, PanelPixelsAreRescaledToTheWindowsCellAndScrolled) {
  // The same cell: only the scroll and the extra pixel.
  const CellMetrics same{64, 256};
  EXPECT_EQ(panel_pixels_on_window(48, 80, 160, 16, 8, 16, same, 1, 2, kCell8x16), (FrameRect{64, 32, 225, 49}));
  // A window of 12 x 24 pixel cells shows a panel of 8 x 16 half as large again.
  const CellMetrics larger{96, 384};
  EXPECT_EQ(panel_pixels_on_window(48, 80, 160, 16, 8, 16, larger, 0, 0, kCell8x16), (FrameRect{120, 72, 361, 97}));
  // A window cell measured 10 x 20 for a panel of 8 x 16, scrolled two columns.
  EXPECT_EQ(panel_pixels_on_window(32, 16, 80, 16, 8, 16, CellMetrics{80, 320}, 0, 2, kCell8x16),
            (FrameRect{4, 40, 105, 61}));
  // A panel cell of 0 counts as 8 by 16.
  EXPECT_EQ(panel_pixels_on_window(48, 80, 160, 16, 0, 0, same, 0, 0, kCell8x16), (FrameRect{80, 48, 241, 65}));
}

}  // namespace
}  // namespace wdx
