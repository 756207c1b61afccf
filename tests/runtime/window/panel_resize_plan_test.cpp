// The arithmetic of a sized panel window: anchors, extents, occurrence capacity, shown cells,
// scroll offsets and positions.
#include "runtime/window/panel_resize_plan.h"

#include <gtest/gtest.h>

#include <optional>

namespace wdx {
namespace {

// These tests pin down integer arithmetic at its edges: rounding direction, limits of 16 bits,
// zero divisors and sizes that shrink below nothing. The functions under test take plain numbers
// and return plain results, so the tests share no state and can run in any order. Field and group
// extents count 10 to a cell, while window sizes count in cells or pixels.
struct AnchorCase {
  std::uint8_t anchor;
  std::int16_t columns, rows;  // the window's new cells; the old ones are 40 x 10
  int actions;
};

// Bit 1 answers a change of columns and bit 2 a change of rows; 4 and 8 turn that answer from
// growing into moving. Shrinking counts as a change too, as 30 x 5 shows.
TEST(AnchorBitsForChange, ActionsFollowTheAnchorAndTheChangedDirection) {
  const AnchorCase cases[] = {
      {0x00, 50, 12, 0},
      {0x01, 50, 10, kWiden},
      {0x01, 40, 12, 0},                       // only the rows changed
      {0x05, 50, 10, kMoveRight},              // 1 with 4: moves instead of widening
      {0x04, 50, 12, 0},                       // 4 alone does nothing
      {0x08, 50, 12, 0},                       // 8 alone does nothing
      {0x02, 50, 12, kHeighten},
      {0x0A, 40, 12, kMoveDown},
      {0x0F, 30, 5, kMoveRight | kMoveDown},
      {0x03, 30, 5, kWiden | kHeighten},
      {0x03, 40, 10, 0},                       // nothing changed
      {0x07, 41, 11, kMoveRight | kHeighten},
  };
  for (const AnchorCase& c : cases) {
    EXPECT_EQ(anchor_bits_for_change(c.anchor, 40, 10, c.columns, c.rows), c.actions)
        << "anchor " << int{c.anchor} << " to " << c.columns << " x " << c.rows;
  }
}

// The sum needs more than 16 bits before it is limited: 32000 + 1000 * 10 is 42000 and ends at
// 32767, and 100 - 400 ends at 10.
TEST(AnchoredExtent, ChangesByTenCellsAndKeepsOneCell) {
  EXPECT_EQ(anchored_extent(100, 3), 130);
  EXPECT_EQ(anchored_extent(100, -5), 50);
  EXPECT_EQ(anchored_extent(100, -40), 10);  // a window narrower than the field's start
  EXPECT_EQ(anchored_extent(0, 0), 10);
  EXPECT_EQ(anchored_extent(32000, 1000), 32767);
  EXPECT_EQ(anchored_extent(-32768, -32768), 10);
}

// A height already set is kept. Otherwise 160 divided by the cell height gives tenths of a row,
// and frames 'l' and 'L' use 240: 240 / 16 = 15.
TEST(FieldHeightBeforeChange, OneRowOfSixteenPixelsOnlyForEntryFields) {
  EXPECT_EQ(field_height_before_change(0, true, 0, 16), 10);
  EXPECT_EQ(field_height_before_change(0, true, 'l', 16), 15);
  EXPECT_EQ(field_height_before_change(0, true, 'L', 8), 30);
  EXPECT_EQ(field_height_before_change(0, true, 0, 20), 8);
  EXPECT_EQ(field_height_before_change(0, false, 0, 16), 0);
  EXPECT_EQ(field_height_before_change(25, true, 0, 16), 25);
  EXPECT_EQ(field_height_before_change(0, true, 0, 0), 0);  // no cell: nothing to divide by
}

// The expected 12 fits 4 * (80 / 40 + 1), and 30 / 40 cut to 0 leaves 4. A height of zero or less
// yields no value instead of a number.
TEST(OccurrenceCapacity, ScalesByTheHeightsAndSkipsAGroupWithoutHeight) {
  EXPECT_EQ(occurrence_capacity(4, 80, 40), std::optional<std::int16_t>(12));
  EXPECT_EQ(occurrence_capacity(4, 30, 40), std::optional<std::int16_t>(4));
  EXPECT_EQ(occurrence_capacity(4, 80, 0), std::nullopt);
  EXPECT_EQ(occurrence_capacity(4, 80, -10), std::nullopt);
  EXPECT_EQ(occurrence_capacity(32767, 32767, 1), std::optional<std::int16_t>(32767));
}

// Width8 is eight times the column width and height16 sixteen times the row height, so 12 and 24
// describe cells of 1.5 pixels.
struct CellsCase {
  std::int32_t width, height, width8, height16;
  ShownCells cells;
};

// For 324 pixels, 324 * 8 / 64 is 40.5: 40 whole columns, 41 with the cut one. An exact fit of 320
// adds none.
TEST(ShownCells, WholeCellsAndTheCellsWithAPartlyShownOne) {
  const CellsCase cases[] = {
      {320, 160, 64, 256, {40, 10, 40, 10}},
      {324, 170, 64, 256, {40, 10, 41, 11}},
      {0, 0, 64, 256, {0, 0, 0, 0}},
      {-5, -5, 64, 256, {0, 0, 0, 0}},
      {320, 160, 0, 256, {0, 0, 0, 0}},  // no cell yet: nothing shown
      {100, 50, 8, 16, {100, 50, 101, 51}},  // one-pixel cells count one more
      {100, 50, 12, 24, {66, 33, 67, 34}},   // cells of 1.5 pixels
  };
  for (const CellsCase& c : cases) {
    const ShownCells got = shown_cells(c.width, c.height, c.width8, c.height16);
    EXPECT_EQ(got.columns, c.cells.columns) << c.width << " x " << c.height;
    EXPECT_EQ(got.rows, c.cells.rows) << c.width << " x " << c.height;
    EXPECT_EQ(got.columns_with_part, c.cells.columns_with_part) << c.width << " x " << c.height;
    EXPECT_EQ(got.rows_with_part, c.cells.rows_with_part) << c.width << " x " << c.height;
  }
}

// The last allowed start is the panel less the view, 40 - 30 = 10. A view larger than the panel
// would make that negative, so it becomes 0.
TEST(FirstVisibleWithin, KeepsTheViewInsideThePanel) {
  EXPECT_EQ(first_visible_within(5, 30, 40), 5);
  EXPECT_EQ(first_visible_within(15, 30, 40), 10);
  EXPECT_EQ(first_visible_within(15, 50, 40), 0);
  EXPECT_EQ(first_visible_within(0, 0, 0), 0);
}

// Without a design screen 101 / 2 is cut to 50. With one, 101 * 800 / 1600 / 2 is 25.25 and goes
// up to 26. A unit of 0 gives 0.
TEST(PositionFromPixels, UnitsAndTheDesignScreenRoundedUp) {
  EXPECT_EQ(position_from_pixels(101, 2, 0, 0), 50);
  EXPECT_EQ(position_from_pixels(-8, 4, 0, 0), -2);
  EXPECT_EQ(position_from_pixels(100, 0, 0, 0), 0);
  EXPECT_EQ(position_from_pixels(100, 2, 800, 1600), 25);
  EXPECT_EQ(position_from_pixels(101, 2, 800, 1600), 26);
}

}  // namespace
}  // namespace wdx
