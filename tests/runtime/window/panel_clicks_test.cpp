// Where a click lands, without a window: content pixels, cells, the character under the mouse,
// the wheel's line steps, the right-click mode and an icon link's document.
#include "runtime/window/panel_clicks.h"

#include <gtest/gtest.h>

#include <vector>

namespace wdx {
namespace {

// Each test runs a table or a short list of inputs through one plain function and compares the
// result, so no window or message is involved. The scale built here carries the cell twice: as
// whole pixels, and as width times 8 and height times 16, which can express a fraction of a pixel.
// A click is followed in the order of the tests: client pixels become content pixels, content
// pixels become a cell or a character index. Wheel, right-click and document parsing stand apart
// from that path.
ClickScale scale(std::int16_t width, std::int16_t height, std::int32_t width8, std::int32_t height16,
                 std::int16_t first_column = 0, std::int16_t first_row = 0) {
  return {width, height, width8, height16, first_column, first_row};
}

// The scroll position is added in whole-pixel cells, 3 columns of 8 giving 24. A measured width8
// of 60 means 7.5 pixels a column, so x 75 becomes 75 * 64 / 60 = 80.
TEST(ContentPoint, ClientPixelsBecomeContentPixelsOfTheWholePanelInWholePixelCells) {
  struct Case {
    const char* name;
    ClickScale scale;
    std::int32_t x, y;
    ContentPoint expected;
  };
  const Case cases[] = {
      {"plain cell", scale(8, 16, 64, 256), 37, 50, {37, 50}},
      {"scrolled by 3 columns and 2 rows", scale(8, 16, 64, 256, 3, 2), 37, 50, {37 + 24, 50 + 32}},
      // A measured cell of 7.5 x 15.5 pixels: client pixels are taken back to 8 x 16 cells.
      {"measured cell", scale(8, 16, 60, 248), 75, 155, {80, 160}},
      {"left of the client area", scale(8, 16, 64, 256, 1, 0), -4, 0, {4, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(content_point(c.x, c.y, c.scale), c.expected) << c.name;
}

// CellPoint takes the row first: x 40 and y 72 give row 4, column 5. Division has to round down,
// because truncation would put pixel -1 into cell 0.
TEST(CellOf, ACellHoldsItsPixelsAndThePixelsLeftOfTheContentBelongToTheCellBefore) {
  const ClickScale s = scale(8, 16, 64, 256);
  EXPECT_EQ(cell_of({0, 0}, s), (CellPoint{0, 0}));
  EXPECT_EQ(cell_of({7, 15}, s), (CellPoint{0, 0}));
  EXPECT_EQ(cell_of({8, 16}, s), (CellPoint{1, 1}));
  EXPECT_EQ(cell_of({40, 72}, s), (CellPoint{4, 5}));
  EXPECT_EQ(cell_of({-1, -1}, s), (CellPoint{-1, -1}));
}

// Extents are running right edges, and an edge belongs to the next character: target 8 is not
// below 8, so index 1 is found. Targets outside the run are held to its first or last index.
TEST(CharUnder, TheFirstCharacterWhoseExtentPassesTheTargetIsUnderTheMouse) {
  const std::vector<std::int32_t> fixed = {8, 16, 24, 32};     // "abcd", 8 pixels each
  const std::vector<std::int32_t> narrow_wide = {3, 6, 18, 30};  // "iiWW"
  struct Case {
    const char* name;
    const std::vector<std::int32_t>* extents;
    std::int32_t target;
    std::size_t expected;
  };
  const Case cases[] = {
      {"left of the run", &fixed, -5, 0},
      {"first pixel", &fixed, 0, 0},
      {"last pixel of the first", &fixed, 7, 0},
      {"first pixel of the second", &fixed, 8, 1},
      {"inside the third", &fixed, 20, 2},
      {"beyond the run: its last", &fixed, 400, 3},
      {"between narrow letters", &narrow_wide, 4, 1},
      {"on the first wide letter", &narrow_wide, 6, 2},
      {"on the second wide letter", &narrow_wide, 18, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(char_under(c.target, *c.extents), c.expected) << c.name;
  EXPECT_EQ(char_under(10, {}), 0u) << "an empty run";
}

// The remainder goes in and comes out by reference, and 120 makes one step. After +60, a delta of
// -60 leaves -60; plain addition would leave 0 and lose the start of the new direction.
TEST(WheelSteps, DeltasAddUpToWholeStepsAndAReversalStartsAfresh) {
  struct Turn {
    std::int16_t delta;
    int steps;
    std::int16_t remainder;
  };
  struct Case {
    const char* name;
    std::vector<Turn> turns;
  };
  const Case cases[] = {
      {"60 and 60 make one line up after the second", {{60, 0, 60}, {60, 1, 0}}},
      {"-60 after +60 scrolls nothing and keeps -60", {{60, 0, 60}, {-60, 0, -60}}},
      {"one notch down", {{-120, -1, 0}}},
      {"three notches at once", {{360, 3, 0}}},
      {"a notch and a half keeps the half", {{-180, -1, -60}, {-60, -1, 0}}},
  };
  for (const Case& c : cases) {
    std::int16_t remainder = 0;
    for (const Turn& turn : c.turns) {
      EXPECT_EQ(wheel_steps(remainder, turn.delta), turn.steps) << c.name;
      EXPECT_EQ(remainder, turn.remainder) << c.name;
    }
  }
}

// In the second option 1 wins over 2, so 3 gives 'y'. The conversation's value matters just for
// 'r'; 'y' and 'n' pass through unchanged.
TEST(RightClickMode, TheOptionsChooseEditMenusReturnOrNothingAndTheConversationOverrulesReturn) {
  EXPECT_EQ(right_click_mode(0, 0), 'n');
  EXPECT_EQ(right_click_mode(4, 0), 'y');
  EXPECT_EQ(right_click_mode(0, 1), 'y');
  EXPECT_EQ(right_click_mode(0, 3), 'y');
  EXPECT_EQ(right_click_mode(0, 2), 'r');
  EXPECT_EQ(conversation_right_click_mode('r', 'r'), 'n');
  EXPECT_EQ(conversation_right_click_mode('r', 'o'), 'n');
  EXPECT_EQ(conversation_right_click_mode('r', 0), 'y');
  EXPECT_EQ(conversation_right_click_mode('y', 'r'), 'y');
  EXPECT_EQ(conversation_right_click_mode('n', 'y'), 'n');
}

// Unknown options such as -x are dropped without effect, and -W counts like -w. Blanks inside the
// name survive, and a lone dash is taken as the document.
TEST(ShellDocument, OptionsInFrontAreTakenOffAndOnlyWAsksToWait) {
  struct Case {
    const char* text;
    bool wait;
    const char* document;
  };
  const Case cases[] = {
      {"manual.pdf   ", false, "manual.pdf"},
      {"-w manual.pdf", true, "manual.pdf"},
      {"  -x -W  c:\\docs\\a b.txt  ", true, "c:\\docs\\a b.txt"},
      {"-q", false, ""},
      {"", false, ""},
      {"-", false, "-"},
      {"report-w.doc", false, "report-w.doc"},
  };
  for (const Case& c : cases) {
    const ShellDocument found = shell_document_of(c.text);
    EXPECT_EQ(found.wait, c.wait) << c.text;
    EXPECT_EQ(found.document, c.document) << c.text;
  }
}

}  // namespace
}  // namespace wdx
