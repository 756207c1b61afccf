// A click inside an entry field puts the cursor on the character under the mouse: the mouse
// as the click handling keeps it (content pixels) against the extents of the field's text run,
// on the current window's cell and scroll position.
#include "runtime/window/panel_mouse.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/common/installed.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/click_conversation.h"
#include "tests/runtime/window/current_window_cell.h"

namespace wdx {
namespace {

// The text "abcdefgh" at 8 pixels a character, and "iiWWii" proportionally.
const std::vector<std::int32_t> kFixed = {8, 16, 24, 32, 40, 48, 56, 64};
const std::vector<std::int32_t> kProportional = {3, 6, 18, 30, 33, 36};

struct ClickCase {
  const char* name;
  std::int16_t first_column;  // the window's scroll position
  std::int32_t client_x;      // where the user clicked
  std::int16_t column;        // the field's column on the window grid
  std::size_t start;          // the first character shown
  std::int32_t offset;        // of an alignment
  const std::vector<std::int32_t>* extents;
  std::size_t expected;
};

TEST(ClickInAnEntryField, TheCursorGoesToTheCharacterUnderTheMouse) {
  const ClickCase cases[] = {
      {"on the first character", 0, 32, 4, 0, 0, &kFixed, 0},
      {"on the fourth", 0, 32 + 27, 4, 0, 0, &kFixed, 3},
      {"past the text: its last place", 0, 300, 4, 0, 0, &kFixed, 7},
      {"left of the field's text", 0, 20, 4, 0, 0, &kFixed, 0},
      {"a window scrolled by two columns", 2, 32 + 11, 6, 0, 0, &kFixed, 1},
      {"a field shown from its third character", 0, 32 + 9, 4, 2, 0, &kFixed, 3},
      {"right-aligned 16 pixels in", 0, 32 + 16 + 9, 4, 0, 16, &kFixed, 1},
      {"between proportional letters", 0, 32 + 19, 4, 0, 0, &kProportional, 3},
  };
  for (const ClickCase& c : cases) {
    test::CurrentWindowCell window(8, 16);
    window_fixed::FirstColumn::put(window.fixed(), c.first_column);
    const ContentPoint mouse = mouse_to_panel_pixels(c.client_x, 40);
    EXPECT_EQ(char_index_at(mouse.x, c.column, c.offset, c.start, *c.extents), c.expected) << c.name;
  }
}

// On a measured cell the mouse comes back to the window's own pixels before it is measured.
TEST(ClickInAnEntryField, AMeasuredCellMeasuresTheClickInTheWindowsOwnPixels) {
  test::CurrentWindowCell window(8, 16);
  window.set_sub_units(60, 240);  // 7.5 pixels a column
  // The field at column 4 starts at pixel 30; pixel 30 + 20 lies in the third character.
  const ContentPoint mouse = mouse_to_panel_pixels(50, 0);
  EXPECT_EQ(char_index_at(mouse.x, 4, 0, 0, kFixed), 2u);
}

// What the conversation is told: the mouse of the click in content pixels.
class SeenMouse final : public ClickConversation {
 public:
  void set_mouse_position(std::int16_t x, std::int16_t y) override {
    seen_x = x;
    seen_y = y;
  }
  std::int16_t seen_x = 0, seen_y = 0;
};

TEST(MouseToPanelPixels, TheConversationKeepsTheMouseOfTheWholeContent) {
  SeenMouse seen;
  ClickConversation* before = installed<ClickConversation>();
  install<ClickConversation>(seen);
  {
    test::CurrentWindowCell window(8, 16);
    window_fixed::FirstColumn::put(window.fixed(), 5);
    window_fixed::FirstRow::put(window.fixed(), 3);
    mouse_to_panel_pixels(10, 20);
  }
  installed<ClickConversation>() = before;
  EXPECT_EQ(seen.seen_x, 10 + 5 * 8);
  EXPECT_EQ(seen.seen_y, 20 + 3 * 16);
}

}  // namespace
}  // namespace wdx
