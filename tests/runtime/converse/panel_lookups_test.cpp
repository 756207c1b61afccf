// The converse engine's lookups on the current panel: the static item under a cell, the flag
// behind a request's counted name and the pixels of the panel's area.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/converse/panel_lookups.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/static_items.h"
#include "runtime/model/static_record.h"
#include "runtime/model/window_pool.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

using test::dispatch;
using test::StaticDef;

class StaticsUnderCells : public test::ItemPanel {
 protected:
  // The item's width and height are in tenths of a cell: a width of 50 covers five columns, and a
  // height of 0 counts as one row.
  void put_static(const StaticDef& item) {
    std::vector<std::uint8_t> block = test::static_put_block(item);
    ASSERT_EQ(dispatch(test::kPutStatic, block), 0);
  }
};

TEST_F(StaticsUnderCells, TheItemWhoseCellsHoldTheCellAnswersItsRowAndColumn) {
  ASSERT_EQ(window_fixed::CellHeight::get(runtime_context().window.fixed), 16) << "one row is 160 / 16 tenths";
  put_static(StaticDef{1, 2, 5, 30, 0, 0, 1, 0, 0, 0, "A"});
  put_static(StaticDef{2, 2, 10, 50, 0, 0, 1, 0, 0, 0, "Label"});
  put_static(StaticDef{3, 4, 1, 200, 30, 0, 1, 'm', 0, 0, "Three rows"});
  // A text stored with a width of 0 still covers its cell.
  ASSERT_NE(find_static(1, 0, 0, nullptr), 0u);
  const RuntimeContext& context = runtime_context();
  // The find above made item 1 the current static item, so this clears the width in its record and
  // not in that of the item put last.
  static_fixed::Width::put(context.panel.block + context.static_item.section1, 0);
  std::uint8_t* fixed = context.panel.block + context.panel.fixed;
  panel_fixed::OriginRow::put(fixed, 1);
  panel_fixed::OriginColumn::put(fixed, 1);
  struct Case {
    std::int16_t row, column;  // window cells, the origin included
    int found;
    std::int16_t item_row, item_column;
  };
  // With the origin at 1,1 each item lies one cell further down and right. "A" covers only column
  // 6 of row 3, "Label" columns 11 to 15 of that row, and "Three rows" columns 2 to 21 of rows 5
  // to 7. The answer is the item's own row and column without the origin, whichever of its cells
  // was asked for.
  const std::vector<Case> cases = {
      {3, 6, 1, 2, 5},   {3, 7, 0, 0, 0},  {3, 11, 1, 2, 10}, {3, 15, 1, 2, 10}, {3, 16, 0, 0, 0},
      {5, 2, 1, 4, 1},   {7, 21, 1, 4, 1}, {8, 2, 0, 0, 0},   {6, 10, 1, 4, 1},  {2, 6, 0, 0, 0},
      {4, 11, 0, 0, 0},  {5, 1, 0, 0, 0},  {-3, -3, 0, 0, 0},
  };
  for (const Case& k : cases) {
    std::int16_t row = -99, column = -99;
    EXPECT_EQ(find_static_at(k.row, k.column, &row, &column), k.found) << k.row << "," << k.column;
    if (k.found != 0) {
      EXPECT_EQ(row, k.item_row) << k.row << "," << k.column;
      EXPECT_EQ(column, k.item_column) << k.row << "," << k.column;
    }
  }
}

TEST(NameFlag, IsTestedOnlyInsideTheBlock) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> block;
    int answer;
  };
  // Positions outside the block are ignored, so a case can pass 9 for a count or flag that its
  // short block has no room for.
  const auto block = [](std::size_t length, std::size_t count_at, std::uint8_t count, std::size_t flag_at,
                        std::uint8_t flag) {
    std::vector<std::uint8_t> bytes(length, 0);
    if (count_at < length) bytes[count_at] = count;
    if (flag_at < length) bytes[flag_at] = flag;
    return bytes;
  };
  // The flag is bit 0x40 of the byte that lies the count plus 2 behind the count byte: 2 + 12 + 2
  // = 16, or 3 + 12 + 2 = 17 when the count is in byte 3. A count of 250 leads to byte 254 of a
  // block of 20, which must give 0 without being read.
  const std::vector<Case> cases = {
      {"flag set behind a count in byte 2", block(17, 2, 12, 16, 0x40), 1},
      {"other bits only", block(17, 2, 12, 16, 0xBF), 0},
      {"count in byte 3 when byte 2 is 0", block(18, 3, 12, 17, 0x40), 1},
      {"a count below 12", block(17, 2, 11, 15, 0x40), 0},
      {"the flag byte just past the end", block(16, 2, 12, 16, 0x40), 0},
      {"a count far beyond the block", block(20, 2, 250, 254, 0x40), 0},
      {"byte 2 zero and no byte 3", block(3, 9, 0, 9, 0), 0},
      {"too short for a count", block(2, 9, 0, 9, 0), 0},
  };
  for (const Case& k : cases) EXPECT_EQ(name_flag_set(k.block.data(), k.block.size()), k.answer) << k.what;
  // A null block gives 0 even when the length says there are bytes to read.
  EXPECT_EQ(name_flag_set(nullptr, 40), 0);
}

TEST(PanelArea, IsTheTotalSizeWhenGivenElseTheWidthAndHeightInCellPixels) {
  struct Case {
    PanelAreaInput input;
    PanelArea area;
  };
  // The area is top, left, width and height. Row 2 at 16 pixels gives 32, column 3 at 8 gives 24,
  // and 40 by 12 cells give 320 by 192. Totals of 50 by 20 replace the size with 400 by 320 but
  // leave the position alone. A total height without a total width is ignored, so the last case
  // stays at 40 * 10 by 12 * 20.
  const std::vector<Case> cases = {
      {{2, 3, 40, 12, 0, 0, 8, 16}, {32, 24, 320, 192}},
      {{2, 3, 40, 12, 50, 20, 8, 16}, {32, 24, 400, 320}},
      {{0, 0, 40, 12, 0, 30, 10, 20}, {0, 0, 400, 240}},  // no total width: the totals are not used
  };
  for (const Case& k : cases) EXPECT_EQ(panel_area_pixels(k.input), k.area);
}

}  // namespace
}  // namespace wdx
