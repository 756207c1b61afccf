// Static items, lines and box characters as they land on a real panel window under Wine: each
// box character's shape probed where the cell metrics put it, lines with and without their 3D
// pair, line items drawn from their first character, and the measured width of a text item.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/model/field_colours.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/item_display.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/static_items.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/line_drawing.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/shown_panel.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;
using test::hex;
using test::window_of;
using Picture = test::WindowPicture;

// Puts static items, lines and box characters on a shown panel window and judges them by the
// pixels read back. A test stores its items through dispatch if it has any, calls prefill to give
// the client area one known colour, draws or paints, and only then takes a Picture; a pixel still
// in the prefill colour was not drawn. Expected positions come from the runtime's own cell metrics
// through cell_at, so no cell size is written down here. paint_static takes no argument, so
// find_static has to select the item just before it.
constexpr std::int16_t kTerminate = 16;
// Stands for "not drawn" in the checks, so a colour that is expected somewhere must differ from
// it; SetUp and the later tests assert this before they rely on it.
constexpr COLORREF kPrefill = RGB(10, 200, 30);
constexpr std::uint8_t kInk = 1;

// A cell as the runtime's metrics put it on the window.
struct Cell {
  int x = 0, y = 0, w = 0, h = 0;
  // The division rounds down: a cell 8 pixels wide at x 80 has its middle at 84, with 4 pixels to
  // the left of it and 3 to the right.
  int cx() const { return x + w / 2; }
  int cy() const { return y + h / 2; }
};

// The metrics are read again on each call, so this belongs after SetUp has opened the panel. Width
// and height are the extent of one column and one row, which makes x + w and y + h the first
// pixels past the cell.
Cell cell_at(int row, int column) {
  const CellMetrics metrics = current_cell_metrics();
  return Cell{columns_to_pixels(metrics, column), rows_to_pixels(metrics, row), columns_to_pixels(metrics, 1),
              rows_to_pixels(metrics, 1)};
}

class StaticItemsOnWindow : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    window_ = test::open_shown_panel("STATICS", 50, 14, "Statics");
    // These asserts are fatal: without a window, or with an ink that equals the prefill, the test
    // body is skipped, while TearDown still runs.
    ASSERT_NE(window_, nullptr);
    // 'f' asks for the foreground of a colour; the tests below ask for 'b' where they need a
    // background.
    ink_ = colour_rgb(kInk, 'f');
    ASSERT_NE(hex(ink_), hex(kPrefill));
  }
  // Terminate goes to the runtime before the base fixture tears down, the reverse of the order in
  // SetUp.
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  // The client area in the prefill colour, with no paint pending to wipe what is drawn next.
  void prefill() { test::fill_client(window_, kPrefill); }
  // A failed assert in here ends only this helper and not the calling test, which goes on to its
  // own find_static or get check.
  void put_static(const test::StaticDef& item) {
    std::vector<std::uint8_t> block = test::static_put_block(item);
    ASSERT_EQ(dispatch(test::kPutStatic, block), 0);
  }
  HWND window_ = nullptr;
  COLORREF ink_ = 0;
};

// Probes the centre of one cell and the outermost pixel of its middle lines on each side. Missing
// strokes are checked as strictly as drawn ones: 191 must have ink at the left and bottom ends and
// the untouched prefill at the right and top ends.
TEST_F(StaticItemsOnWindow, EachBoxCharacterDrawsItsShapeInItsCell) {
  // The ends of a cell's middle lines: left, right, top, bottom; the middle is always drawn.
  struct Case {
    int code;
    bool left, right, top, bottom;
  };
  // Several codes share one shape: 205 has the row of 196, 201 that of 218, and 65 and 219 both
  // that of 179, the plain vertical stroke.
  const std::vector<Case> cases = {
      {191, true, false, false, true},  {218, false, true, false, true}, {192, false, true, true, false},
      {217, true, false, true, false},  {197, true, true, true, true},   {194, true, true, false, true},
      {196, true, true, false, false},  {180, true, false, true, true},  {195, false, true, true, true},
      {193, true, true, true, false},   {179, false, false, true, true}, {65, false, false, true, true},
      {205, true, true, false, false},  {201, false, true, false, true}, {219, false, false, true, true},
  };
  const Cell c = cell_at(4, 10);
  // The probes need distinct pixels. At a width of 6 they are x, x + 3 and x + 5, so an end can
  // still be told from the middle.
  ASSERT_GE(c.w, 6);
  ASSERT_GE(c.h, 6);
  for (const Case& k : cases) {
    // Filled again for each code, or the strokes of the character before would count for this one.
    prefill();
    draw_box_char(4, 10, k.code, kInk);
    const Picture picture(window_);
    const std::string name = "box_" + std::to_string(k.code);
    picture.save(name);
    const auto expect_at = [&](int x, int y, bool drawn, const char* where) {
      EXPECT_EQ(hex(picture.at(x, y)), hex(drawn ? ink_ : kPrefill)) << name << " " << where;
    };
    expect_at(c.cx(), c.cy(), true, "middle");
    expect_at(c.x, c.cy(), k.left, "left");
    expect_at(c.x + c.w - 1, c.cy(), k.right, "right");
    expect_at(c.cx(), c.y, k.top, "top");
    expect_at(c.cx(), c.y + c.h - 1, k.bottom, "bottom");
    // Nothing outside the cell.
    EXPECT_EQ(picture.count_not(kPrefill, 0, 0, picture.width(), c.y), 0) << name;
    // With the strip above, these checks cover the whole picture except the cell: full-width
    // strips above and below, then the parts right and left of it on its own rows. The right and
    // bottom bounds are exclusive.
    EXPECT_EQ(picture.count_not(kPrefill, 0, c.y + c.h, picture.width(), picture.height()), 0) << name;
    EXPECT_EQ(picture.count_not(kPrefill, c.x + c.w, c.y, picture.width(), c.y + c.h), 0) << name;
    EXPECT_EQ(picture.count_not(kPrefill, 0, c.y, c.x, c.y + c.h), 0) << name;
  }
}

// Draws the same two lines three times: plain, with 3D asked for while the window's 3D look is
// off, and with both on. Only the last may show the light line, one pixel left of the vertical
// line and one pixel above the horizontal one.
TEST_F(StaticItemsOnWindow, LinesRunThroughTheCellMiddleWithTheirLightLineBesideThemIn3D) {
  const Cell c = cell_at(2, 5);
  // Line lengths are tenths of a cell: 35 is three and a half rows and 75 seven and a half
  // columns. In cells of 8 by 16 pixels that would be 56 and 60 pixels.
  const int length = tenth_rows_to_pixels(current_cell_metrics(), 35);
  const int across = tenth_columns_to_pixels(current_cell_metrics(), 75);
  struct Case {
    bool three_d;
    std::uint8_t window_flags;  // options byte 32: bit 0 the 3D look
  };
  for (const Case k : {Case{false, 0}, Case{true, 0}, Case{true, 1}}) {
    // Written on each pass, so the 3D bit depends on the case alone and not on the pass before.
    window_options::Flags32::put(runtime_context().window.options, k.window_flags);
    const bool pair = k.three_d && current_3d_level() == 2;
    ASSERT_EQ(pair, k.window_flags == 1) << "the 3D look at level 2 under Wine";
    // The light line takes the background of colour 9. It has to differ from the ink, or the
    // probes beside the lines could not tell the two apart.
    const COLORREF light = colour_rgb(9, 'b');
    ASSERT_NE(hex(light), hex(ink_));
    prefill();
    draw_vertical_line(2, 5, 35, kInk, k.three_d ? 1 : 0);
    // The vertical line starts at row 2 and ends halfway through row 5, so this one at row 8 does
    // not cross it.
    draw_horizontal_line(8, 5, 75, kInk, k.three_d ? 1 : 0);
    const Picture picture(window_);
    picture.save(std::string("lines_") + (pair ? "3d" : (k.three_d ? "3d_flat" : "plain")));
    // Down the middle of the column for its length, no further.
    EXPECT_EQ(hex(picture.at(c.cx(), c.y)), hex(ink_));
    EXPECT_EQ(hex(picture.at(c.cx(), c.y + length - 1)), hex(ink_));
    // Together with the probe before it this fixes the length exactly: the last inked pixel is at
    // length - 1 and the next one is untouched.
    EXPECT_EQ(hex(picture.at(c.cx(), c.y + length)), hex(kPrefill));
    EXPECT_EQ(hex(picture.at(c.cx() + 1, c.y + 1)), hex(kPrefill));
    EXPECT_EQ(hex(picture.at(c.cx() - 1, c.y + 1)), hex(pair ? light : kPrefill));
    const Cell h = cell_at(8, 5);
    EXPECT_EQ(hex(picture.at(h.x, h.cy())), hex(ink_));
    EXPECT_EQ(hex(picture.at(h.x + across - 1, h.cy())), hex(ink_));
    EXPECT_EQ(hex(picture.at(h.x + across, h.cy())), hex(kPrefill));
    EXPECT_EQ(hex(picture.at(h.x + 1, h.cy() + 1)), hex(kPrefill));
    EXPECT_EQ(hex(picture.at(h.x + 1, h.cy() - 1)), hex(pair ? light : kPrefill));
  }
}

TEST_F(StaticItemsOnWindow, ALineItemIsDrawnFromItsFirstCharacter) {
  // 205 across its width, 186 down its height, 218 as a corner in its cell.
  put_static(test::StaticDef{1, 3, 4, 120, 0, 0, kInk, 'l', 0, 0, "\xCD"});
  // Id 2 at row 5, column 20, 10 tenths wide and 40 high, which is one column by four rows. Its
  // length comes from the height, whereas the first item takes its length from the width of 120.
  put_static(test::StaticDef{2, 5, 20, 10, 40, 0, kInk, 'l', 0, 0, "\xBA"});
  put_static(test::StaticDef{3, 9, 30, 10, 10, 0, kInk, 'l', 0, 0, "\xDA"});
  // The fill comes after storing and before painting, so the picture holds only what paint_static
  // draws.
  prefill();
  for (const std::int16_t id : {std::int16_t{1}, std::int16_t{2}, std::int16_t{3}}) {
    ASSERT_NE(find_static(id, 0, 0, nullptr), 0u);
    paint_static();
  }
  const Picture picture(window_);
  picture.save("line_items");
  const CellMetrics metrics = current_cell_metrics();
  const Cell across = cell_at(3, 4);
  const int width = tenth_columns_to_pixels(metrics, 120);
  EXPECT_EQ(hex(picture.at(across.x, across.cy())), hex(ink_));
  EXPECT_EQ(hex(picture.at(across.x + width - 1, across.cy())), hex(ink_));
  EXPECT_EQ(hex(picture.at(across.x + width, across.cy())), hex(kPrefill));
  // A line, not a text: one pixel row, nothing above or below it.
  EXPECT_EQ(picture.count_not(kPrefill, across.x, across.y, across.x + width, across.cy()), 0);
  EXPECT_EQ(picture.count_not(kPrefill, across.x, across.cy() + 1, across.x + width, across.y + across.h), 0);
  const Cell down = cell_at(5, 20);
  const int height = tenth_rows_to_pixels(metrics, 40);
  EXPECT_EQ(hex(picture.at(down.cx(), down.y)), hex(ink_));
  EXPECT_EQ(hex(picture.at(down.cx(), down.y + height - 1)), hex(ink_));
  EXPECT_EQ(hex(picture.at(down.cx(), down.y + height)), hex(kPrefill));
  EXPECT_EQ(hex(picture.at(down.cx() + 1, down.y + 1)), hex(kPrefill));
  const Cell corner = cell_at(9, 30);
  EXPECT_EQ(hex(picture.at(corner.x + corner.w - 1, corner.cy())), hex(ink_));
  EXPECT_EQ(hex(picture.at(corner.cx(), corner.y + corner.h - 1)), hex(ink_));
  EXPECT_EQ(hex(picture.at(corner.x, corner.cy())), hex(kPrefill));
  EXPECT_EQ(hex(picture.at(corner.cx(), corner.y)), hex(kPrefill));
}

// The stored width of 0 asks for measuring, and the get call answers the result in the word at
// offset 6. The three trailing blanks of the text must not count.
TEST_F(StaticItemsOnWindow, ATextStoredWithWidthZeroGetsTheWidthItsFontMeasures) {
  put_static(test::StaticDef{1, 2, 2, 0, 0, 0, kInk, 0, 0, 0, "Name of the customer   "});
  std::vector<std::uint8_t> block = test::static_get_block(1, 0, 0);
  ASSERT_EQ(dispatch(test::kGetStatic, block), 0);
  // The extent of the trimmed text in the panel's font, in tenths of the window's cell.
  apply_font(0);
  HDC dc = GetDC(nullptr);
  // current_font gives the handle as a number, and it is valid here because apply_font(0) ran
  // first. The object selected before is kept, to be put back before the DC is released.
  HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(current_font().handle)));
  SIZE extent{};
  // 20 is the length of the text without its trailing blanks.
  GetTextExtentPoint32A(dc, "Name of the customer", 20, &extent);
  SelectObject(dc, before);
  ReleaseDC(nullptr, dc);
  ASSERT_GT(extent.cx, 40);
  const int width8 = current_cell_metrics().width8;
  // width8 is eight times the cell width, so pixels * 80 / width8 gives tenths of a column. An
  // extent of 120 pixels at a width8 of 64 makes 150, and the added 1 gives 151.
  EXPECT_EQ(test::base_word(block, 6), extent.cx * 80 / width8 + 1);
}


// The pixels of a rectangle that are exactly a colour.
int count_of(const Picture& picture, COLORREF colour, int left, int top, int right, int bottom) {
  // The rectangle is clipped to the picture before its area is taken, so that pixels outside it
  // are not counted as matches. In a 10 by 2 rectangle with 17 pixels of other colours, 3 remain.
  const int area = (std::min(right, picture.width()) - std::max(left, 0)) * (std::min(bottom, picture.height()) - std::max(top, 0));
  return area - picture.count_not(colour, left, top, right, bottom);
}

TEST_F(StaticItemsOnWindow, AStaticTextIsPaintedInItsCellsAndAlignedInItsWidth) {
  put_static(test::StaticDef{1, 5, 8, 0, 0, 0, kInk, 0, 0, 0, "Total"});
  put_static(test::StaticDef{2, 8, 8, 250, 0, 0, kInk, 'a', 'r', 0, "Right"});
  prefill();
  for (const std::int16_t id : {std::int16_t{1}, std::int16_t{2}}) {
    ASSERT_NE(find_static(id, 0, 0, nullptr), 0u);
    paint_static();
  }
  const Picture picture(window_);
  picture.save("static_texts");
  const CellMetrics metrics = current_cell_metrics();
  std::vector<std::uint8_t> block = test::static_get_block(1, 0, 0);
  ASSERT_EQ(dispatch(test::kGetStatic, block), 0);
  // Item 1 was stored with width 0, so its extent on the window is known only from the measured
  // width in the get answer.
  const int width = tenth_columns_to_pixels(metrics, test::base_word(block, 6));
  const Cell text = cell_at(5, 8);
  // Drawn inside its cells in its colour's ink, nothing beside them on its row.
  EXPECT_GT(count_of(picture, ink_, text.x, text.y, text.x + width, text.y + text.h), 10);
  EXPECT_EQ(picture.count_not(kPrefill, 0, text.y, text.x, text.y + text.h), 0);
  EXPECT_EQ(picture.count_not(kPrefill, text.x + width, text.y, picture.width(), text.y + text.h), 0);
  EXPECT_EQ(picture.count_not(kPrefill, 0, text.y - text.h, picture.width(), text.y), 0);
  // Right-aligned in its 25 columns: the ink in the right part, none in the left half.
  const Cell right = cell_at(8, 8);
  const int right_width = tenth_columns_to_pixels(metrics, 250);
  // An aligned text stored without a height takes one and a half rows, so the probed area is 15
  // tenths high.
  const int top = right.y, bottom = right.y + tenth_rows_to_pixels(metrics, 15);
  EXPECT_GT(count_of(picture, ink_, right.x + right_width / 2, top, right.x + right_width, bottom), 10);
  // Counts ink only, so a background painted across the item's width would not fail this check,
  // but a glyph in the left half would.
  EXPECT_EQ(count_of(picture, ink_, right.x, top, right.x + right_width / 2, bottom), 0);
}

TEST_F(StaticItemsOnWindow, ThePanelsAreaIsFilledInItsColour) {
  const RuntimeContext& context = runtime_context();
  std::uint8_t* fixed = context.panel.block + context.panel.fixed;
  // Size and origin go straight into the panel's fixed part. With 20 columns by 5 rows from row 2,
  // column 3, the area ends at row 6, column 22, and the first cell past it is row 7, column 23.
  panel_fixed::Width::put(fixed, 20);
  panel_fixed::Height::put(fixed, 5);
  panel_fixed::OriginRow::put(fixed, 2);
  panel_fixed::OriginColumn::put(fixed, 3);
  prefill();
  erase_panel_area();
  const Picture picture(window_);
  picture.save("panel_area");
  const COLORREF background = colour_rgb(font_index_of(0), 'b');
  ASSERT_NE(hex(background), hex(kPrefill));
  const Cell first = cell_at(2, 3), past = cell_at(7, 23);
  EXPECT_EQ(hex(picture.at(first.x, first.y)), hex(background));
  EXPECT_EQ(hex(picture.at(past.x - 1, past.y - 1)), hex(background));
  // The four probes from here on lie just outside one side each: right, below, left and above.
  EXPECT_EQ(hex(picture.at(past.x + 1, past.y - 2)), hex(kPrefill));
  EXPECT_EQ(hex(picture.at(past.x - 2, past.y + 1)), hex(kPrefill));
  EXPECT_EQ(hex(picture.at(first.x - 1, first.y + 3)), hex(kPrefill));
  EXPECT_EQ(hex(picture.at(first.x + 3, first.y - 1)), hex(kPrefill));
}

// Paints the same item twice, with the option off and on, and counts ink on the single pixel row
// where the underline belongs.
TEST_F(StaticItemsOnWindow, WithStaticMnemonicsTheCharacterAfterTheTildeIsUnderlined) {
  put_static(test::StaticDef{1, 4, 6, 40, 0, 0, kInk, 0, 0, 0, "~OK"});
  apply_font(0);
  HDC dc = GetDC(nullptr);
  HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(current_font().handle)));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SIZE o{};
  GetTextExtentPoint32A(dc, "O", 1, &o);
  SelectObject(dc, before);
  ReleaseDC(nullptr, dc);
  const Cell cell = cell_at(4, 6);
  // One pixel below the baseline offset: an ascent of 13 puts it 14 pixels under the cell's top.
  // The assert after it keeps that row inside the item's own cell.
  const int underline_y = cell.y + metrics.tmAscent + 1;
  ASSERT_LT(underline_y, cell.y + cell.h);
  const RuntimeContext& context = runtime_context();
  std::uint8_t* options = context.panel.block + context.panel.options;
  for (const bool mnemonics : {false, true}) {
    panel_options::Flags68::put(options, mnemonics ? 0x04 : 0);
    prefill();
    ASSERT_NE(find_static(1, 0, 0, nullptr), 0u);
    paint_static();
    const Picture picture(window_);
    picture.save(mnemonics ? "mnemonic_on" : "mnemonic_off");
    // The underline runs under the O only; without the option the tilde is drawn as text.
    const int under_o = count_of(picture, ink_, cell.x, underline_y, cell.x + o.cx, underline_y + 1);
    if (mnemonics) {
      // Each pixel under the O must be ink, from the cell's left edge on. That also shows the
      // tilde takes up no room, since otherwise the O would start further right.
      EXPECT_EQ(under_o, o.cx);
      EXPECT_LT(count_of(picture, ink_, cell.x + o.cx + 1, underline_y, cell.x + 3 * o.cx, underline_y + 1), o.cx);
    } else {
      EXPECT_LT(under_o, o.cx);
    }
  }
}

}  // namespace
}  // namespace wdx
