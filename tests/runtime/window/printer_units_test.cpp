// Screen pixels into printer pixels: the arithmetic at printer resolutions, the rows' stretch,
// and printer_x / printer_y on the state (without a device context the screen's 96 per inch).
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/window/printer_units.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {
namespace {

struct DeviceCase {
  std::int32_t pixels, dpi, expected;
};

TEST(PrinterUnits, ScreenPixelsBecomeDevicePixelsTruncating) {
  const DeviceCase cases[] = {
      {10, 600, 62},  {96, 300, 300}, {1, 96, 1}, {0, 600, 0}, {-10, 600, -62}, {8, 600, 50}, {16, 600, 100},
  };
  for (const DeviceCase& c : cases) {
    EXPECT_EQ(screen_to_device_pixels(c.pixels, c.dpi), c.expected) << c.pixels << " at " << c.dpi;
  }
}

TEST(PrinterUnits, RowsStretchOnlyWithBothTermsOfTheStretch) {
  EXPECT_EQ(stretch_printer_rows(1600, 1650, 1600), 1650);
  EXPECT_EQ(stretch_printer_rows(100, 1650, 1600), 103);
  EXPECT_EQ(stretch_printer_rows(100, 0, 0), 100);
  EXPECT_EQ(stretch_printer_rows(100, 0, 1600), 100);
  EXPECT_EQ(stretch_printer_rows(100, 5, 0), 100);  // no divisor: no stretch, no fault
}

TEST(PrinterUnits, WithoutADeviceContextPixelsStayAndRowsFollowTheStretch) {
  PrintState& print = window_layer_state().print;
  const PrintState saved = print;
  EXPECT_EQ(printer_x(123), 123);
  EXPECT_EQ(printer_y(123), 123);
  print.stretch_numerator = 1650;
  print.stretch_denominator = 1600;
  EXPECT_EQ(printer_x(1600), 1600);
  EXPECT_EQ(printer_y(1600), 1650);
  print = saved;
}

}  // namespace
}  // namespace wdx
