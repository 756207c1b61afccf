// The drawing services' decisions that need no window: the units of window positions and the
// blocks of invert-rectangle and ignore-text, however short.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/drawing_services.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kOpenWindow = 0, kTerminate = 16, kIgnoreText = 120, kInvertRectangle = 144;

class DrawingServices : public test::FreshRuntime {
 protected:
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
};

TEST_F(DrawingServices, WindowPositionsArePixelsOnlyWhenOptionsByte32HasBit7) {
  EXPECT_EQ(window_pos_unit_x(), 2) << "no window";
  EXPECT_EQ(window_pos_unit_y(), 4) << "no window";
  test::WindowSpec spec;
  spec.name = "UNITS";
  std::vector<std::uint8_t> block = test::window_block(spec);
  ASSERT_EQ(dispatch(kOpenWindow, block), 0);
  struct Case {
    std::uint8_t flags32;
    int x, y;
  };
  for (const Case& c : {Case{0x00, 2, 4}, Case{0x7F, 2, 4}, Case{0x80, 1, 1}, Case{0xFF, 1, 1}}) {
    window_options::Flags32::put(runtime_context().window.options, c.flags32);
    EXPECT_EQ(window_pos_unit_x(), c.x) << int{c.flags32};
    EXPECT_EQ(window_pos_unit_y(), c.y) << int{c.flags32};
  }
}

TEST_F(DrawingServices, InvertRectangleAndIgnoreTextAnswerZeroForAnyBlock) {
  test::WindowSpec spec;
  spec.name = "NOWIN";  // show mode 'y': a record without a window
  std::vector<std::uint8_t> window = test::window_block(spec);
  ASSERT_EQ(dispatch(kOpenWindow, window), 0);
  // A length list that names no binary area, and one whose area holds only the first word.
  std::vector<std::uint8_t> no_area = {0, 0, 2, 0};
  EXPECT_EQ(dispatch(kInvertRectangle, no_area), 0);
  std::vector<std::uint8_t> short_area = {0, 0, 4, 0, 2, 0, 9, 9};
  EXPECT_EQ(dispatch(kInvertRectangle, short_area), 0);
  std::vector<std::uint8_t> text = {0, 0, 5, 0, 'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(dispatch(kIgnoreText, text), 0);
  EXPECT_EQ(text[4], 'h');
}

}  // namespace
}  // namespace wdx
