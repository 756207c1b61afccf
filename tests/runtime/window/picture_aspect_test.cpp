// A rectangle fitted to a picture's proportions: which side shrinks, where it is centred, and
// a picture without a size leaving the rectangle alone.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/window/picture_aspect.h"

namespace wdx {
namespace {

// The table fills these members by position, so their order is part of every case: picture size,
// rectangle as given, rectangle expected back.
struct AspectCase {
  const char* what;
  std::int32_t pw, ph;
  std::int16_t x, y, w, h;              // given
  std::int16_t fx, fy, fw, fh;          // fitted
};

class FitToAspect : public testing::TestWithParam<AspectCase> {};

TEST_P(FitToAspect, ShrinksOneSideAndCentresIt) {
  const AspectCase& c = GetParam();
  std::int16_t x = c.x, y = c.y, w = c.w, h = c.h;
  // The rectangle goes in through the four variables and comes back in them, so they are copies of
  // the constant case. The result is 0 even where the picture has no usable size.
  EXPECT_EQ(fit_to_aspect(c.pw, c.ph, x, y, w, h), 0);
  EXPECT_EQ(x, c.fx) << c.what;
  EXPECT_EQ(y, c.fy) << c.what;
  EXPECT_EQ(w, c.fw) << c.what;
  EXPECT_EQ(h, c.fh) << c.what;
}

// 200 x 100 in 100 x 100 keeps the width: 100 x 100 / 200 = 50 high, moved down (100 - 50) / 2 =
// 25. 400 x 100 in 400 x 50 would need 100 rows, so the height stays and the width becomes 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitToAspect,
    testing::Values(AspectCase{"wide picture, square space: full width", 200, 100, 0, 0, 100, 100, 0, 25, 100, 50},
                    AspectCase{"tall picture, square space: full height", 100, 200, 0, 0, 100, 100, 25, 0, 50, 100},
                    AspectCase{"square picture keeps the offset it is centred from", 100, 100, 10, 10, 80, 40, 30,
                               10, 40, 40},
                    AspectCase{"wide picture too tall at full width: full height", 400, 100, 0, 0, 400, 50, 100, 0,
                               200, 50},
                    AspectCase{"tall picture too wide at full height: full width", 100, 400, 0, 0, 50, 400, 0, 100,
                               50, 200},
                    AspectCase{"odd leftover: centring truncates", 300, 100, 0, 0, 300, 101, 0, 0, 300, 100},
                    AspectCase{"no picture width: unchanged", 0, 100, 5, 6, 7, 8, 5, 6, 7, 8},
                    AspectCase{"no picture height: unchanged", 100, 0, 5, 6, 7, 8, 5, 6, 7, 8},
                    AspectCase{"negative picture size: unchanged", -4, 100, 5, 6, 7, 8, 5, 6, 7, 8}));

}  // namespace
}  // namespace wdx
