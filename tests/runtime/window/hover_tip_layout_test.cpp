// The hover tip's size and place: wrapped beyond 200 pixels, below the window or above it in
// the lower half of the screen, and kept on the screen.
#include <gtest/gtest.h>

#include "runtime/window/hover_tip_layout.h"

namespace wdx {
namespace {

struct TipCase {
  const char* what;
  TipRoom room;
  TipBox box;
};

TEST(HoverTipLayout, WrapsWideTextsAndStaysOnTheScreen) {
  // room: text width and height, window left, top, bottom, screen width and height.
  const TipCase cases[] = {
      {"short, below", {100, 16, 50, 100, 120, 1024, 768}, {50, 120, 108, 24, 1}},
      {"200 is not wrapped", {200, 16, 50, 100, 120, 1024, 768}, {50, 120, 208, 24, 1}},
      {"201 takes two lines", {201, 16, 50, 100, 120, 1024, 768}, {50, 120, 120, 40, 2}},
      {"450 takes three lines", {450, 16, 50, 100, 120, 1024, 768}, {50, 120, 170, 56, 3}},
      {"lower half: above", {100, 16, 50, 500, 520, 1024, 768}, {50, 476, 108, 24, 1}},
      {"at the right edge: pulled left", {100, 16, 1000, 100, 120, 1024, 768}, {916, 120, 108, 24, 1}},
      {"wider than the screen: at its left", {100, 16, 10, 100, 120, 60, 768}, {0, 120, 108, 24, 1}},
      {"no height measured", {0, 0, 5, 10, 20, 1024, 768}, {5, 20, 8, 9, 1}},
  };
  for (const TipCase& c : cases) {
    EXPECT_EQ(place_hover_tip(c.room), c.box) << c.what;
  }
}

}  // namespace
}  // namespace wdx
