// The arithmetic of dragging: the letter of a frame under a point, the snapping to tenths of a
// cell, a frame sized by each grab (never below 5 pixels), the row, column, width and height an
// item gets, the default heights, the rubber band's start and the split line's steps.
#include "runtime/window/drag_rules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace wdx {
namespace {

// Widths are held in eighths of a pixel and heights in sixteenths: 64 / 8 = 8 across, 256 / 16 =
// 16 down.
constexpr CellMetrics kCell8x16{64, 256};
constexpr CellMetrics kCell10x20{80, 320};  // a tenth is a whole pixel across and two down
// Left, top, right, bottom: 100 pixels wide and 50 high. The expected values of the letter, resize
// and border cases are worked from these numbers, so a change here changes them too.
constexpr DragRect kFrame{10, 20, 110, 70};

struct LetterCase {
  std::int32_t x, y;
  char letter;
};
// gtest prints a failing parameter through this operator; without it the report would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const LetterCase& c) { return out << c.x << "," << c.y; }

class FrameLetter : public ::testing::TestWithParam<LetterCase> {};
TEST_P(FrameLetter, LiesOnTheBandsOfTheFrame) {
  EXPECT_EQ(hit_test_drag_frame(kFrame, GetParam().x, GetParam().y), GetParam().letter);
}
// The left band runs from x = 9, one pixel outside the frame, to 12; 8 is outside and 13 inside.
// On the right 110 still belongs to the band and 111 does not. A point in two bands at once gets a
// corner digit, counted clockwise from 1 at the top left.
INSTANTIATE_TEST_SUITE_P(Points, FrameLetter,
                         ::testing::Values(LetterCase{12, 22, '1'}, LetterCase{13, 45, 'i'}, LetterCase{8, 45, 'o'},
                                           LetterCase{9, 45, 'l'}, LetterCase{107, 45, 'r'},
                                           LetterCase{110, 45, 'r'}, LetterCase{111, 45, 'o'},
                                           LetterCase{60, 21, 't'}, LetterCase{60, 68, 'b'},
                                           LetterCase{108, 68, '3'}, LetterCase{11, 68, '4'},
                                           LetterCase{108, 21, '2'}, LetterCase{60, 18, 'o'},
                                           LetterCase{60, 19, 't'}, LetterCase{60, 71, 'o'}));

TEST(DragCells, PixelsRoundUpToCells) {
  EXPECT_EQ(pixel_column(kCell8x16, 0), 0);
  EXPECT_EQ(pixel_column(kCell8x16, 1), 1);
  // A count that fills the cell exactly stays in it: 8 pixels are one column, and the ninth begins
  // the second.
  EXPECT_EQ(pixel_column(kCell8x16, 8), 1);
  EXPECT_EQ(pixel_column(kCell8x16, 9), 2);
  // Left of the origin the answer is held at 0, never a negative column.
  EXPECT_EQ(pixel_column(kCell8x16, -3), 0);
  EXPECT_EQ(pixel_row(kCell8x16, 17), 2);
  EXPECT_EQ(pixel_row(kCell8x16, 32), 2);
  // A damaged record's cell of 0 must not divide by 0.
  EXPECT_EQ(pixel_column(CellMetrics{0, 0}, 9), 2);
}

TEST(DragCells, PointsSnapToWholeTenthsFromTheLastPoint) {
  EXPECT_EQ(snap_x(kCell10x20, 100, 107), 107);
  // The 7 pixels hold three whole tenths of 2 pixels, so the point advances by 6.
  EXPECT_EQ(snap_y(kCell10x20, 100, 107), 106);
  EXPECT_EQ(snap_x(kCell8x16, 100, 107), 106);  // 8 tenths of 0.8 pixels
  EXPECT_EQ(snap_y(kCell8x16, 100, 107), 106);  // 4 tenths of 1.6 pixels
  EXPECT_EQ(snap_y(kCell8x16, 100, 101), 100);  // less than a tenth stays
  // Going back, the remainder is also dropped toward the last point: 8 tenths are 6.4 pixels, cut
  // to 6, which gives 94.
  EXPECT_EQ(snap_x(kCell8x16, 100, 93), 94);
}

struct ResizeCase {
  const char* name;
  char grab;
  // The pointer's position after the step, then the step itself; the position decides whether the
  // grabbed edge may follow.
  std::int32_t x, y, dx, dy;
  // Set when the edge follows wherever the pointer is, as for moves by keys.
  bool free_edges;
  DragRect expected;
  // The part of the step that was applied; an axis that is refused or not grabbed reports 0.
  std::int32_t moved_x, moved_y;
};
std::ostream& operator<<(std::ostream& out, const ResizeCase& c) { return out << c.name; }

class FrameResizes : public ::testing::TestWithParam<ResizeCase> {};
TEST_P(FrameResizes, MoveOnlyTheSidesOfTheGrab) {
  const ResizeCase& c = GetParam();
  const FrameResize r = resize_frame(kFrame, c.grab, c.x, c.y, c.dx, c.dy, c.free_edges);
  EXPECT_EQ(r.frame, c.expected);
  EXPECT_EQ(r.dx, c.moved_x);
  EXPECT_EQ(r.dy, c.moved_y);
}
// Each axis is judged alone. With grab '2' the top would go to 20 + 47 = 67, leaving 3 pixels of
// height, so it stays while the right side still moves by 2. A left edge at 105 leaves exactly 5
// pixels and is accepted; at 107 it is refused whole, not stopped at the limit.
INSTANTIATE_TEST_SUITE_P(
    Grabs, FrameResizes,
    ::testing::Values(
        ResizeCase{"RightWidens", 'r', 120, 45, 10, 3, false, {10, 20, 120, 70}, 10, 0},
        ResizeCase{"RightAwayFromTheEdge", 'r', 120, 21, 10, 0, false, kFrame, 0, 0},
        ResizeCase{"RightByKeysAnywhere", 'r', 120, 21, 10, 0, true, {10, 20, 120, 70}, 10, 0},
        ResizeCase{"LeftStopsShortOfFivePixels", 'l', 107, 45, 97, 0, false, kFrame, 0, 0},
        ResizeCase{"LeftToFivePixels", 'l', 105, 45, 95, 0, false, {105, 20, 110, 70}, 95, 0},
        ResizeCase{"BottomRightBoth", '3', 115, 75, 5, 5, false, {10, 20, 115, 75}, 5, 5},
        ResizeCase{"BottomRightNearTheTop", '3', 115, 24, 5, -50, false, {10, 20, 115, 70}, 5, 0},
        ResizeCase{"TopLeftBoth", '1', 5, 15, -5, -5, false, {5, 15, 110, 70}, -5, -5},
        ResizeCase{"TopOnly", 't', 60, 14, 4, -6, false, {10, 14, 110, 70}, 0, -6},
        ResizeCase{"BottomLeftBoth", '4', 8, 80, -2, 10, false, {8, 20, 110, 80}, -2, 10},
        ResizeCase{"TopRightHeightRefused", '2', 112, 68, 2, 47, false, {10, 20, 112, 70}, 2, 0},
        ResizeCase{"InsideSizesNothing", 'i', 60, 45, 5, 5, false, kFrame, 0, 0}));

struct BoxCase {
  const char* name;
  DragMotion motion;
  ItemBox expected;
};
std::ostream& operator<<(std::ostream& out, const BoxCase& c) { return out << c.name; }

// A drag in pixels from a press at 100,100; the cell fields keep their defaults, so this suits the
// edge and corner grabs.
DragMotion motion(char grab, std::int32_t dx, std::int32_t dy) {
  DragMotion m;
  m.grab = grab;
  m.down_x = 100;
  m.down_y = 100;
  m.last_x = 100 + dx;
  m.last_y = 100 + dy;
  m.down_height = 10;
  return m;
}
// A drag in cells, for the grabs that move the whole item. The arguments take column before row,
// while ItemBox begins with the row.
DragMotion cells(char grab, std::int32_t down_column, std::int32_t down_row, std::int32_t column, std::int32_t row) {
  DragMotion m = motion(grab, 0, 0);
  m.down_column = down_column;
  m.down_row = down_row;
  m.last_column = column;
  m.last_row = row;
  return m;
}

class DraggedBoxes : public ::testing::TestWithParam<BoxCase> {};
TEST_P(DraggedBoxes, FollowTheGrab) {
  constexpr ItemBox kBox{5, 3, 100, 10};
  EXPECT_EQ(dragged_box(kBox, GetParam().motion, kCell10x20), GetParam().expected);
}
// Boxes read row, column, width, height, with sizes in tenths of a cell and places in whole cells.
// For 't', 40 pixels up are two rows of 20: the row goes from 5 to 3 and the height from 10 to 30.
// 'i' adds the cells travelled, 'o' takes the last cell as it is.
INSTANTIATE_TEST_SUITE_P(
    Grabs, DraggedBoxes,
    ::testing::Values(BoxCase{"InsideMovesByCells", cells('i', 2, 4, 5, 7), {8, 6, 100, 10}},
                      BoxCase{"OutsidePlacesAtTheCell", cells('o', 2, 4, 7, 9), {9, 7, 100, 10}},
                      BoxCase{"RightWidensInTenths", motion('r', 25, 0), {5, 3, 125, 10}},
                      BoxCase{"LeftMovesAndWidens", motion('l', -20, 0), {5, 1, 120, 10}},
                      BoxCase{"BottomHeightensFromTheDownHeight", motion('b', 0, 30), {5, 3, 100, 25}},
                      BoxCase{"TopMovesUpAndHeightens", motion('t', 0, -40), {3, 3, 100, 30}},
                      BoxCase{"BottomRightBoth", motion('3', 10, 20), {5, 3, 110, 20}},
                      BoxCase{"TopLeftBoth", motion('1', -10, -20), {4, 2, 110, 20}},
                      BoxCase{"NoGrabKeepsTheBox", motion(0, 30, 30), {5, 3, 100, 10}}));

// Heights are in tenths of a row, so 10 is one row.
TEST(DragHeights, DefaultsByKindAndFrameStyle) {
  EXPECT_EQ(default_field_height(0, ' ', 256, 0), 10);
  EXPECT_EQ(default_field_height(0, 'l', 256, 0), 15);
  EXPECT_EQ(default_field_height('e', ' ', 256, 0), 12);
  EXPECT_EQ(default_field_height('e', 'l', 256, 0), 15);
  EXPECT_EQ(default_field_height('p', ' ', 256, 0), 15);
  EXPECT_EQ(default_field_height('c', ' ', 256, 0), 10);
  EXPECT_EQ(default_field_height('r', ' ', 256, 0), 10);
  // Here the last argument sets the height: 40 pixels over a row of 16 are 2.5 rows, or 25 tenths.
  EXPECT_EQ(default_field_height('l', ' ', 256, 40), 25);
  // A cell height of 0 still gives one row.
  EXPECT_EQ(default_field_height(0, ' ', 0, 0), 10);
  EXPECT_EQ(default_static_height('a', 256), 15);
  EXPECT_EQ(default_static_height('b', 256), 10);
}

struct BorderCase {
  std::uint8_t letter;
  bool repeat_group;
  DragRect expected;
};
std::ostream& operator<<(std::ostream& out, const BorderCase& c) {
  // The letter is printed as a number because one case uses 0, which has no visible character.
  return out << (c.repeat_group ? "repeat group " : "group ") << static_cast<int>(c.letter);
}

// A cell of 9 by 17 pixels: the half cell outward is 5 and 9 before the box, 4 and 8 after it.
class BorderFrames : public ::testing::TestWithParam<BorderCase> {};
TEST_P(BorderFrames, ReachPastTheBorderTheLetterDraws) {
  EXPECT_EQ(frame_around_border(kFrame, GetParam().letter, GetParam().repeat_group, 9, 17), GetParam().expected);
}
// '3' reaches 2 pixels past each side and 't' 1; 'f', 'F' and 0 add nothing. In a repeat group 'a'
// and 'P' add nothing either, while 'l', '3' and 't' reach as far as in a plain group.
INSTANTIATE_TEST_SUITE_P(
    Letters, BorderFrames,
    ::testing::Values(BorderCase{'l', false, {5, 11, 114, 78}}, BorderCase{'a', false, {5, 11, 114, 78}},
                      BorderCase{'e', false, {5, 11, 114, 78}}, BorderCase{'C', false, {5, 11, 114, 78}},
                      BorderCase{'P', false, {5, 11, 114, 78}}, BorderCase{'3', false, {8, 18, 112, 72}},
                      BorderCase{'t', false, {9, 19, 111, 71}}, BorderCase{'f', false, kFrame},
                      BorderCase{'F', false, kFrame}, BorderCase{0, false, kFrame},
                      BorderCase{'l', true, {5, 11, 114, 78}}, BorderCase{'a', true, kFrame},
                      BorderCase{'P', true, kFrame}, BorderCase{'3', true, {8, 18, 112, 72}},
                      BorderCase{'t', true, {9, 19, 111, 71}}));

TEST(RubberBand, StartsOnlyRightOrDown) {
  EXPECT_TRUE(rubber_band_starts(10, 10, 15, 10));
  // Five pixels on one axis are enough, even with the other going backward.
  EXPECT_TRUE(rubber_band_starts(10, 10, 5, 15));
  // The axes are not added together: 4 right and 4 down start nothing.
  EXPECT_FALSE(rubber_band_starts(10, 10, 14, 14));
  EXPECT_FALSE(rubber_band_starts(10, 10, 0, 0));
  EXPECT_FALSE(rubber_band_starts(10, 10, -30, 12));
}

TEST(SplitLine, FollowsInStepsOfFourPixels) {
  EXPECT_EQ(split_line_step(10, 12), 10);
  EXPECT_EQ(split_line_step(10, 14), 14);
  // Only whole steps count: 9 pixels hold two, so the line goes to 18.
  EXPECT_EQ(split_line_step(10, 19), 18);
  // Backward steps are cut toward the start as well: 7 pixels hold one, giving 6.
  EXPECT_EQ(split_line_step(10, 3), 6);
  EXPECT_EQ(split_line_step(10, 7), 10);
}

}  // namespace
}  // namespace wdx
