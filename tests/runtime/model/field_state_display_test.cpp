// The rectangle a field takes off the screen, by border type, on a cell of 8 x 16 pixels.
#include <gtest/gtest.h>

#include <string>

#include "runtime/model/field_display.h"

namespace wdx {
namespace {

TEST(FieldArea, BorderTypesSetTheHeightOfAFieldOfHeightZeroAndWidenThreeDFrames) {
  struct Case {
    std::uint8_t border;
    std::int16_t height;
    std::int32_t combo;
    FieldArea area;
  };
  // Row 3, column 10, 20 columns: top 48, left 80, width 160.
  const Case cases[] = {
      {0, 0, 0, {48, 80, 160, 16}},    {'a', 0, 0, {48, 80, 160, 24}},  {'l', 0, 0, {48, 80, 160, 24}},
      {'L', 0, 0, {48, 80, 160, 24}},  {'f', 0, 0, {48, 80, 160, 24}},  {'b', 0, 0, {48, 80, 160, 16}},
      {'a', 20, 0, {48, 80, 160, 32}}, {'3', 10, 0, {46, 78, 165, 21}}, {'t', 10, 0, {46, 78, 165, 21}},
      {'t', 10, 22, {46, 78, 165, 26}}, {'3', 10, 22, {46, 78, 165, 21}}, {'r', 0, 0, {46, 78, 165, 21}},
      {'s', 0, 0, {46, 78, 165, 21}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(field_area(3, 10, 200, c.height, c.border, 8, 16, c.combo), c.area)
        << std::string(1, static_cast<char>(c.border ? c.border : '0')) << " height " << c.height;
  }
  // A cell of 0 counts as 8 by 16.
  EXPECT_EQ(field_area(3, 10, 200, 0, 'a', 0, 0, 0), (FieldArea{48, 80, 160, 24}));
}

}  // namespace
}  // namespace wdx
