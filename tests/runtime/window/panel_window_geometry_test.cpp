// The arithmetic of panel windows and where the window layer looks for its libraries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/window/panel_window_geometry.h"
#include "runtime/window/system_library.h"
#include "tests/runtime/window/current_window_cell.h"

namespace wdx {
namespace {

// For type 0 the menu decides before the title: a menu row gives the overlapped style, otherwise a
// title row gives a caption, otherwise a border. The lettered types have fixed styles, which is
// why 't' and 'n' are given rows that must make no difference.
TEST(PanelWindowGeometry, StylesFollowTheWindowTypeMenuAndTitle) {
  struct Case {
    std::uint8_t type;
    std::int16_t menu_rows, title_rows;
    std::uint32_t style;
  };
  const Case cases[] = {{0, 1, 0, kOverlappedStyle}, {0, 0, 1, kCaptionStyle}, {0, 0, 0, kBorderStyle},
                        {'p', 0, 0, kBorderStyle},   {'t', 1, 1, kBorderStyle}, {'d', 0, 0, kCaptionStyle},
                        {'o', 0, 0, kCaptionStyle},  {'f', 0, 0, kCaptionStyle}, {'n', 1, 1, 0},
                        {'s', 0, 0, 0},              {'e', 0, 0, 0},            {'v', 0, 0, 0},
                        {'h', 0, 0, 0},              {'m', 0, 0, kOverlappedStyle}, {'r', 0, 0, kOverlappedStyle}};
  for (const Case& c : cases) {
    // A fresh shape for each case, so that no value carries over from the one before.
    WindowShape shape;
    shape.type = c.type;
    shape.menu_rows = c.menu_rows;
    shape.title_rows = c.title_rows;
    EXPECT_EQ(window_style_for_type(shape), c.style) << c.type;
  }
}

// Bars need both conditions, a resizable style and no extended style, so each is broken in turn.
TEST(PanelWindowGeometry, ScrollBarsOnlyForResizableStylesWithoutExtendedStyle) {
  WindowShape overlapped;
  overlapped.menu_rows = 1;
  EXPECT_EQ(initial_window_styles(overlapped).style, kOverlappedStyle | kScrollBarStyles);
  WindowShape framed_sunken;
  framed_sunken.type = 's';
  // The parent frame alone makes type 's' resizable; the same type without it, further down, is
  // not.
  framed_sunken.parent_frame = true;
  // Resizable, but the client edge is an extended style: no bars.
  EXPECT_TRUE(is_resizable_style(0, framed_sunken));
  EXPECT_EQ(initial_window_styles(framed_sunken).style, 0u);
  EXPECT_EQ(initial_window_styles(framed_sunken).ex_style, kClientEdgeExStyle);
  WindowShape sunken;
  sunken.type = 's';
  EXPECT_FALSE(is_resizable_style(0, sunken));
  WindowShape dialog;
  dialog.type = 'e';
  EXPECT_FALSE(is_resizable_style(0, dialog));
  WindowShape splitter;
  splitter.type = 'v';
  EXPECT_TRUE(initial_window_styles(splitter).splitter_class);
  WindowShape help;
  help.flags36 = 0x01;
  EXPECT_EQ(initial_window_styles(help).ex_style, kContextHelpExStyle);
}

// The third argument tells whether the window has an owner: without one the plain window becomes a
// popup, with one a child. The fourth, when false, takes the clip-siblings bit out of the child
// styles.
TEST(PanelWindowGeometry, OwnedWindowsAreChildrenAndUnownedPlainOnesPopups) {
  WindowShape plain;
  plain.type = 'p';
  EXPECT_EQ(final_window_styles(initial_window_styles(plain), plain, false, true).style, kBorderStyle | kPopupStyle);
  EXPECT_EQ(final_window_styles(initial_window_styles(plain), plain, true, true).style, kBorderStyle | kChildStyles);
  EXPECT_EQ(final_window_styles(initial_window_styles(plain), plain, true, false).style,
            kBorderStyle | (kChildStyles & ~kClipSiblingsStyle));
  WindowShape tool;
  tool.type = 'f';
  EXPECT_EQ(final_window_styles(initial_window_styles(tool), tool, false, true).ex_style, kToolWindowExStyle);
  WindowShape clipping;
  clipping.menu_rows = 1;
  clipping.flags36 = 0x02;
  // Only the one bit is tested, since flag 0x02 adds it to whatever else the window's style holds.
  EXPECT_NE(final_window_styles(initial_window_styles(clipping), clipping, false, true).style & kClipChildrenStyle, 0u);
}

// The metrics hold the width times 8 and the height times 16, so the fallback cell gives 8 * 8 =
// 64 and 16 * 16 = 256. Ten columns are then 10 * 64 / 8 = 80 pixels. Visible cells round up: 81
// pixels touch 11 columns, while 32 pixels are exactly 2 rows. A negative width falls back like
// zero.
TEST(PanelWindowGeometry, ACellOfZeroCountsAsEightBySixteen) {
  const CellMetrics zero = cell_metrics(0, 0);
  EXPECT_EQ(zero.width8, 64);
  EXPECT_EQ(zero.height16, 256);
  EXPECT_EQ(columns_to_pixels(zero, 10), 80);
  EXPECT_EQ(rows_to_pixels(zero, 2), 32);
  EXPECT_EQ(visible_columns_of(zero, 81), 11);
  EXPECT_EQ(visible_rows_of(zero, 32), 2);
  const CellMetrics negative = cell_metrics(-3, 0);
  EXPECT_EQ(negative.width8, 64);
}

TEST(PanelWindowGeometry, ABarCostsTheCellsItCoversRoundedUp) {
  test::CurrentWindowCell window(8, 16);
  const CellMetrics cell = cell_metrics(8, 16);
  const CellConversionSlots& slots = cell_conversions();
  // 17 pixels reach into a second row of 16 and a third column of 8; exactly 16 pixels cost one
  // row.
  EXPECT_EQ(rows_for_pixels(cell, slots, 17), 2);
  EXPECT_EQ(rows_for_pixels(cell, slots, 16), 1);
  EXPECT_EQ(columns_for_pixels(cell, slots, 17), 3);
  SizeRequest request;
  request.visible_columns = 40;
  request.visible_rows = 10;
  request.panel_columns = 80;
  request.panel_rows = 10;
  request.resizable = true;
  // 40 visible columns of 80 call for a horizontal bar. The height is 8 * 16 + 17 = 145 instead of
  // 160, and the rows lost to the bar do not bring in a vertical one.
  ClientPlan plan = plan_client_area(request, cell, slots);
  EXPECT_TRUE(plan.horizontal_bar);
  EXPECT_FALSE(plan.vertical_bar);
  EXPECT_EQ(plan.height, 8 * 16 + 17);  // two rows lost to a 17-pixel bar, the bar added back
  // From here one setting changes at a time, and the request carries over. Keeping the horizontal
  // size or mode 'n' suppresses the bar; mode 'm' gives a vertical bar although all 10 rows fit; a
  // window that is not resizable gets none even with 'm'.
  request.keep_horizontal = true;
  EXPECT_FALSE(plan_client_area(request, cell, slots).horizontal_bar);
  request.keep_horizontal = false;
  request.scroll_mode = 'n';
  EXPECT_FALSE(plan_client_area(request, cell, slots).horizontal_bar);
  request.scroll_mode = 'm';
  EXPECT_TRUE(plan_client_area(request, cell, slots).vertical_bar);
  request.resizable = false;
  EXPECT_FALSE(plan_client_area(request, cell, slots).vertical_bar);
}

// A row unit is 4 pixels and a column unit 2, so row 10 and column 20 both land at 40. The size
// still counts whole cells: 10 * 8 and 5 * 16 are both 80.
TEST(PanelWindowGeometry, PositionsAreInRowAndColumnUnitsOrCentred) {
  test::CurrentWindowCell window(8, 16);
  const CellMetrics cell = cell_metrics(8, 16);
  const CellConversionSlots& slots = cell_conversions();
  SizeRequest request;
  request.visible_columns = 10;
  request.visible_rows = 5;
  request.row = 10;
  request.column = 20;
  ClientPlan plan = plan_client_area(request, cell, slots);
  EXPECT_EQ(plan.top, 40);
  EXPECT_EQ(plan.left, 40);
  EXPECT_EQ(plan.width, 80);
  EXPECT_EQ(plan.height, 80);
  request.pixel_positions = true;
  EXPECT_EQ(plan_client_area(request, cell, slots).top, 10);
  // The marker counts only when row and column both hold it. The position is then 0 and not -9999
  // * 4, and a flag leaves the centring to be done later.
  request.row = request.column = -9999;
  plan = plan_client_area(request, cell, slots);
  EXPECT_TRUE(plan.centre_on_screen);
  EXPECT_EQ(plan.top, 0);
  request.row = request.column = -9998;
  EXPECT_TRUE(plan_client_area(request, cell, slots).centre_in_owner);
  // With the column at 0 the pair is broken, and -9998 is an ordinary row again.
  request.column = 0;
  EXPECT_FALSE(plan_client_area(request, cell, slots).centre_in_owner);
}

// The row gives y and the column gives x, so the pixel case 10, 20 comes out as x 20, y 10. Half a
// centring pair is taken literally: row -9998 gives -9998 * 4 = -39992, which no longer fits 16
// bits, hence the wider results.
TEST(PanelWindowGeometry, AWindowsOriginIsItsRowAndColumnInUnitsAndCentringPairsStartAtZero) {
  struct Case {
    std::int16_t row, column;
    bool pixels;
    std::int32_t x, y;
  };
  const Case cases[] = {{10, 20, false, 40, 40}, {10, 20, true, 20, 10},      {-3, 5, false, 10, -12},
                        {-9999, -9999, false, 0, 0}, {-9998, -9998, true, 0, 0}, {-9998, 4, false, 8, -39992}};
  for (const Case& c : cases) {
    const PixelPoint at = window_origin(c.row, c.column, c.pixels);
    EXPECT_EQ(at.x, c.x) << c.row << "," << c.column;
    EXPECT_EQ(at.y, c.y) << c.row << "," << c.column;
  }
}

// The system folder comes before the runtime folder. A trailing backslash is not doubled, and an
// empty folder is left out, since joining it would give a path that is not full.
TEST(SystemLibrary, OnlyFullPathsInTheSystemAndRuntimeFolders) {
  EXPECT_EQ(system_library_candidates("C:\\windows\\system32", "C:\\app", "ctl3d32.dll"),
            (std::vector<std::string>{"C:\\windows\\system32\\ctl3d32.dll", "C:\\app\\ctl3d32.dll"}));
  EXPECT_EQ(system_library_candidates("C:\\windows\\system32\\", "", "ctl3d32.dll"),
            (std::vector<std::string>{"C:\\windows\\system32\\ctl3d32.dll"}));
  // A name that carries a path or a drive yields nothing, even with both folders given; otherwise
  // it could lead out of them.
  EXPECT_TRUE(system_library_candidates("C:\\sys", "C:\\app", "..\\ctl3d32.dll").empty());
  EXPECT_TRUE(system_library_candidates("C:\\sys", "C:\\app", "c:ctl3d32.dll").empty());
  // With no folder the list is empty and does not fall back to the bare name, which the loader
  // would look for along its own search path.
  EXPECT_TRUE(system_library_candidates("", "", "ctl3d32.dll").empty());
}

}  // namespace
}  // namespace wdx
