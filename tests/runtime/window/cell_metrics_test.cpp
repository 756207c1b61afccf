// Cells into pixels: the slots on the current window, the design screen of the static build,
// the measured cell, the 3D level and the 1/100-inch sizes. Built against both builds (the
// design screen is on only in the static one) and for both systems: the design screens are
// fractions of the screen the system reports (the native build's stand-in is 1024 by 768)
// and the measured cells follow the stock font it measures.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "runtime/common/build_config.h"
#include "runtime/config/product.h"
#include "runtime/model/font_fitting.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/graphics_objects.h"
#include "runtime/model/window_view.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/window/cell_measure.h"
#include "runtime/window/cell_metrics.h"
#include "tests/runtime/window/current_window_cell.h"

namespace wdx {
namespace {

namespace fx = window_fixed;
namespace op = window_options;

// An option of the running build's prefix as an environment value ("" unsets it).
class ScopedOption {
 public:
  // The variable has to be set before the runtime first reads the option, because the value read
  // is kept in the option cache; hence the tests declare their options ahead of the call that
  // reads them.
  ScopedOption(const char* letters, const char* value) : name_(std::string(runtime_prefix()) + letters) {
    set_environment_value(name_.c_str(), value);
  }
  // Leaves the variable unset whatever it held before, so a test that needs an option absent can
  // follow one that set it.
  ~ScopedOption() { set_environment_value(name_.c_str(), ""); }
  // A copy would unset the variable at its own end while the first object still counts on it.
  ScopedOption(const ScopedOption&) = delete;
  ScopedOption& operator=(const ScopedOption&) = delete;

 private:
  // Kept for the destructor, which must unset exactly the variable the constructor set.
  std::string name_;
};

// ?OWD and ?OHT set to numerator / denominator of the screen's size (a multiple of 8 each).
class DesignFraction {
 public:
  // Multiplies before dividing so that the fraction keeps its precision: 5/8 of 1024 by 768 gives
  // 640 by 480, where 5 / 8 taken first would give 0.
  DesignFraction(int numerator, int denominator) {
    std::int32_t width = 0, height = 0;
    screen_resolution(width, height);
    owd_.emplace("OWD", std::to_string(width * numerator / denominator).c_str());
    oht_.emplace("OHT", std::to_string(height * numerator / denominator).c_str());
  }

 private:
  // Optional because the values are known only after the screen is asked in the constructor's
  // body, and a ScopedOption can be neither copied nor assigned.
  std::optional<ScopedOption> owd_, oht_;
};

// The stock font's cell as the system measures it.
std::pair<std::int32_t, std::int32_t> measured(int n, std::uint8_t width_shift, std::uint8_t height_shift) {
  // An EXPECT, since an ASSERT returns without a value and would not compile in a function that
  // returns the pair.
  StockFontMeasure measure;
  EXPECT_TRUE(measure_stock_cell_font(n, measure));
  std::int32_t width8 = 0, height16 = 0;
  measured_cell(measure, width_shift, height_shift, width8, height16);
  return {width8, height16};
}

TEST(CellSlots, TheScreenSetOnTheCurrentWindowsSubUnits) {
  // Widths are in eighths of a pixel and heights in sixteenths, so 64 and 256 are a cell of 8 by
  // 16 pixels. The slot is an index into the conversions array below.
  struct Case {
    std::int16_t width8, height16;
    int slot;
    std::int32_t n, pixels;
  };
  // Whole cells are shifted: -1 column of 60 eighths is -60 >> 3 = -8. Tenths are divided: -1
  // tenth of it is -60 / 80 = 0, and -15 tenths of a row of 200 sixteenths are -3000 / 160 = -18.
  const Case cases[] = {
      {64, 256, 0, 10, 80},  {64, 256, 1, 3, 48},   {64, 256, 2, 15, 12}, {64, 256, 3, 15, 24},
      {64, 256, 0, -3, -24},
      // 7.5 pixels: the shift rounds down, the division truncates toward zero.
      {60, 256, 0, -1, -8},  {60, 256, 2, -1, 0},   {60, 256, 0, 3, 22},  {64, 200, 1, 2, 25},
      {64, 200, 3, -15, -18},
  };
  for (const Case& c : cases) {
    // A window made anew for each case, so the sub-units of the case before cannot carry over.
    test::CurrentWindowCell window(8, 16);
    window.set_sub_units(c.width8, c.height16);
    const CellConversionSlots& slots = cell_conversions();
    // The order here gives the slot numbers of the table their meaning; changing it means
    // renumbering the cases.
    const CellConversion conversions[] = {slots.columns, slots.rows, slots.tenth_columns, slots.tenth_rows};
    EXPECT_EQ(conversions[c.slot](c.n), c.pixels) << "slot " << c.slot << " of " << c.n << " with " << c.width8
                                                  << "/" << c.height16;
  }
}

// Zero and negative sub-units both fall back to 64 and 256. The conversions are asked before the
// metrics are prepared, so they must substitute the default themselves: 10 x 64 >> 3 = 80 and 2 x
// 256 >> 4 = 32.
TEST(CellSlots, SubUnitsOfZeroCountAsTheDefaultCell) {
  test::CurrentWindowCell window(0, 0);
  window.set_sub_units(0, -5);
  EXPECT_EQ(cell_conversions().columns(10), 80);
  EXPECT_EQ(cell_conversions().rows(2), 32);
  // Preparing goes further and writes the defaults into the window's record in place of the 0 and
  // the -5.
  prepare_cell_metrics();
  EXPECT_EQ(fx::CellSubWidth::get(window.fixed()), 64);
  EXPECT_EQ(fx::CellSubHeight::get(window.fixed()), 256);
}

TEST(CellSlots, AReplacedSetIsHandedBackToBePutBack) {
  test::CurrentWindowCell window(8, 16);
  // A copy, so that the last comparison is against the set as it was before the swap and not
  // against whatever is installed by then.
  const CellConversionSlots screen = cell_conversions();
  const CellConversionSlots replaced = install_cell_conversions(design_cell_conversions());
  EXPECT_EQ(replaced, screen_cell_conversions());
  EXPECT_EQ(cell_conversions(), design_cell_conversions());
  install_cell_conversions(replaced);
  EXPECT_EQ(cell_conversions(), screen);
}

// The first design is half the screen each way, so results double: 10 columns of 8 pixels give 10
// x 8 x 1024 / 512 = 160, and 15 tenths of a row give 15 x 16 x 2 / 10 = 48.
TEST(DesignArithmetic, ScalesByScreenOverDesignTruncatingTowardZero) {
  DesignScreen design;
  design.design_width = 512;
  design.design_height = 384;
  design.screen_width = 1024;
  design.screen_height = 768;
  EXPECT_EQ(design_columns_to_pixels(design, 8, 10), 160);
  EXPECT_EQ(design_rows_to_pixels(design, 16, 3), 96);
  EXPECT_EQ(design_tenth_columns_to_pixels(design, 8, 15), 24);
  EXPECT_EQ(design_tenth_rows_to_pixels(design, 16, 15), 48);
  // A design three times the screen leaves remainders, and the negative counts then tell
  // truncation from rounding down: -2.33 must become -2, not -3.
  DesignScreen odd;
  odd.design_width = odd.design_height = 3000;
  odd.screen_width = odd.screen_height = 1000;
  EXPECT_EQ(design_columns_to_pixels(odd, 7, -1), -2);  // -7000 / 3000
  // The tenths join the divisor: -5 x 7 x 1000 is -35000, and -35000 / 30000 truncates to -1.
  EXPECT_EQ(design_tenth_rows_to_pixels(odd, 7, -5), -1);
}

TEST(DesignArithmetic, TheCellPrecisionOptionRoundsTheRatioFirst) {
  struct Case {
    std::int32_t sub_units, screen, design, precision, scaled;
  };
  // With a precision the ratio is first cut to a whole number of that many parts. For 10, 1000 x
  // 10 / 640 = 15 and 64 x 15 / 10 = 96; for 100, the ratio is 156 and 64 x 156 / 100 = 99.
  // Precision 0 multiplies straight through to 100, and a design of 0 leaves the sub-units as they
  // are.
  const Case cases[] = {{64, 1000, 640, 0, 100},  {64, 1000, 640, 10, 96}, {64, 1000, 640, 100, 99},
                        {256, 768, 384, 0, 512}, {256, 768, 384, 7, 512}, {64, 800, 0, 0, 64}};
  for (const Case& c : cases) {
    EXPECT_EQ(scale_cell_by_design(c.sub_units, c.screen, c.design, c.precision), c.scaled)
        << c.sub_units << " " << c.screen << "/" << c.design << " c=" << c.precision;
  }
}

TEST(DesignArithmetic, TheScreenIsFittedToTheDesignsAspect) {
  struct Case {
    std::int32_t owd, oht, width, height, fitted_width, fitted_height;
  };
  // Traced for the second row: a width of 1920 asks for a height of 1920 x 600 / 800 = 1440, more
  // than 1080, so the height stays and the width becomes 1080 x 800 / 600 = 1440. In the last row
  // 2000 x 600 / 800 = 1500 exceeds 1024, and the height becomes 1024 x 800 / 600 = 1365.
  const Case cases[] = {
      {800, 600, 1280, 1024, 1280, 960},  // wider design: the height follows the width
      {800, 600, 1920, 1080, 1440, 1080},  // too tall for the screen: the width follows the height
      {600, 800, 1024, 768, 576, 768},     // taller design: the width follows the height
      {600, 800, 1024, 2000, 1024, 1365},  // ... unless it would not fit: the height follows
  };
  for (const Case& c : cases) {
    DesignScreen design;
    design.design_width = c.owd;
    design.design_height = c.oht;
    design.screen_width = c.width;
    design.screen_height = c.height;
    // Changes the screen's size in place, which is why each case fills a design of its own.
    fit_to_aspect(design);
    EXPECT_EQ(design.screen_width, c.fitted_width) << c.owd << "x" << c.oht << " on " << c.width << "x" << c.height;
    EXPECT_EQ(design.screen_height, c.fitted_height) << c.owd << "x" << c.oht << " on " << c.width << "x" << c.height;
  }
}

TEST(CellArithmetic, HundredthsOfAnInchAndTheLevelAndTheMeasuredCell) {
  EXPECT_EQ(hundredths_to_cells(100, 8, 8), 12);  // 9600 / 800
  // A cell size of 0 takes the last argument instead, so the result is that of a cell of 8 pixels.
  EXPECT_EQ(hundredths_to_cells(100, 0, 8), 12);
  EXPECT_EQ(hundredths_to_cells(-100, 16, 16), -6);
  // The first flag turns the level on at all. Below version 4 the second flag decides between 1
  // and 2; at 4 the level is 2 without it.
  EXPECT_EQ(three_d_level(false, false, 6), 0);
  EXPECT_EQ(three_d_level(true, false, 3), 1);
  EXPECT_EQ(three_d_level(true, true, 3), 2);
  EXPECT_EQ(three_d_level(true, false, 4), 2);
  struct Case {
    StockFontMeasure measure;
    std::uint8_t width_shift, height_shift;
    std::int32_t width8, height16;
  };
  // The measure lists height, leading, average width and the width of ten digits. For the first
  // row the width is max(75 / 10, 6) x 8 = 56 and the height (13 + 3) x 16 = 256; the shifts are
  // applied to these sub-units last.
  const Case cases[] = {
      {{13, 3, 6, 75}, 0, 0, 56, 256},  // the digits' tenth (7) beats the average width (6)
      {{13, 3, 9, 75}, 0, 0, 72, 256},  // the average width beats it
      {{13, 3, 6, 75}, 1, 2, 28, 64},   // divided by 2 and by 4
      {{16, 0, 8, 80}, 3, 0, 8, 256},
  };
  for (const Case& c : cases) {
    std::int32_t width8 = 0, height16 = 0;
    measured_cell(c.measure, c.width_shift, c.height_shift, width8, height16);
    EXPECT_EQ(width8, c.width8);
    EXPECT_EQ(height16, c.height16);
  }
}

TEST(CellMetricsOnTheWindow, AStockCellFontIsMeasuredAndShifted) {
  const auto [width8, height16] = measured(3, 1, 0);
  // The doubling is exact because an unshifted width is whole pixels times 8, so halving it loses
  // no bit.
  EXPECT_EQ(measured(3, 0, 0).first, 2 * width8);  // the shift halves the width
  test::CurrentWindowCell window(5, 5);
  // The unit number picks the stock font to measure, the same 3 that was passed to measured above;
  // the window's 5 by 5 cell must give way to it.
  op::CellUnits::put(window.options(), 3);
  op::CellWidthDivision::put(window.options(), 1);
  prepare_cell_metrics();
  EXPECT_EQ(fx::CellSubWidth::get(window.fixed()), width8);
  EXPECT_EQ(fx::CellSubHeight::get(window.fixed()), height16);
  EXPECT_EQ(cell_conversions().columns(10), (10 * width8) >> 3);
  // A measured cell leaves the design screen undetermined.
  EXPECT_EQ(design_screen().design_width, 0);
}

TEST(CellMetricsOnTheWindow, TheDesignScreenFollowsTheBuild) {
  std::int32_t screen_width = 0, screen_height = 0;
  screen_resolution(screen_width, screen_height);
  const ScopedOption owd("OWD", std::to_string(screen_width / 2).c_str());
  const ScopedOption oht("OHT", ("x" + std::to_string(screen_height / 2)).c_str());  // non-digits are skipped
  test::CurrentWindowCell window(8, 16);
  // A reference to the runtime's own slot, so the release done while preparing shows up here. A
  // font is put there first to give that release something to act on.
  GdiHandle& bold = stock_bold_font();
  bold = create_gdi_font(FontRequest{});
  prepare_cell_metrics();
  if (kLibraryBuild) {
    // -1 records that the options were looked at and no scaling applies, as distinct from 0 for a
    // screen not determined yet.
    EXPECT_EQ(design_screen().design_width, -1);
    EXPECT_EQ(design_screen().design_height, -1);
    EXPECT_FALSE(design_scaling_on());
    EXPECT_EQ(fx::CellSubWidth::get(window.fixed()), 64);
    EXPECT_NE(bold, 0u) << "no font is released in the library build";
    release_stock_font_records();
    return;
  }
  ASSERT_TRUE(design_scaling_on());
  EXPECT_EQ(design_screen().design_width, screen_width / 2);
  EXPECT_EQ(design_screen().design_height, screen_height / 2);
  EXPECT_EQ(fx::CellSubWidth::get(window.fixed()), 128);
  EXPECT_EQ(fx::CellSubHeight::get(window.fixed()), 512);
  EXPECT_EQ(bold, 0u) << "the fonts are made again at the scaled size";
  // Without ?FON switch 6 the screen slots stay and read the scaled sub-units.
  EXPECT_EQ(cell_conversions(), screen_cell_conversions());
  EXPECT_EQ(cell_conversions().columns(10), 160);
  EXPECT_EQ(design_scaled_x(100), 200);
  EXPECT_EQ(design_scaled_y(-3), -6);
  // A visible size already measured into pixels is not scaled again.
  std::int16_t width8 = 64, height16 = 256;
  // 255 is the unit value desktop_cell_metrics leaves behind once it has turned the visible size
  // into pixels; scaling here as well would double the 64.
  init_cell_metrics(255, &width8, &height16);
  EXPECT_EQ(width8, 64);
}

TEST(CellMetricsOnTheWindow, SwitchSixInstallsTheDesignSlotsAndStopsMeasuring) {
  const DesignFraction half(1, 2);
  // Switches are counted from 0, so switch 6 is the seventh character.
  const ScopedOption fon("FON", "000000100");
  test::CurrentWindowCell window(8, 16);
  op::CellUnits::put(window.options(), 4);  // not measured with switch 6
  prepare_cell_metrics();
  if (kLibraryBuild) {
    EXPECT_EQ(cell_conversions(), screen_cell_conversions());
    EXPECT_EQ(cell_conversions().columns(10), 80);
    return;
  }
  EXPECT_EQ(cell_conversions(), design_cell_conversions());
  EXPECT_EQ(cell_conversions().columns(10), 160);  // 10 x 8 x 2
  EXPECT_EQ(cell_conversions().tenth_rows(15), 48);
  const std::int32_t design_width = design_screen().design_width;
  // Swapping -1 in switches the scaling off and hands the width out; swapping the same variable
  // again puts it back. The second swap depends on the variable still holding the first one's
  // result.
  std::int32_t width = -1;
  swap_design_width(&width);
  EXPECT_EQ(width, design_width);
  EXPECT_FALSE(design_scaling_on());
  swap_design_width(&width);
  EXPECT_TRUE(design_scaling_on());
}

TEST(CellMetricsOnTheWindow, TheWidthPrecisionOptionRoundsTheDesignRatio) {
  const DesignFraction five_eighths(5, 8);
  // Affects the width alone. Without it the width would be 64 x 8 / 5 = 102 and not 85.
  const ScopedOption ocw("OCW", "3");
  test::CurrentWindowCell window(8, 16);
  prepare_cell_metrics();
  if (kLibraryBuild) {
    EXPECT_EQ(fx::CellSubWidth::get(window.fixed()), 64);
    return;
  }
  EXPECT_EQ(fx::CellSubWidth::get(window.fixed()), 85);    // 64 x (8 x 3 / 5 = 4) / 3
  EXPECT_EQ(fx::CellSubHeight::get(window.fixed()), 409);  // 256 x 8 / 5, no ?OCH
}

TEST(CellMetricsOnTheWindow, ADesignOfTheScreensOwnSizeIsNoScaling) {
  // Both options are present and valid here; it is the equality with the screen that turns scaling
  // off, so neither the cell nor the fonts are touched.
  const DesignFraction whole(1, 1);
  test::CurrentWindowCell window(8, 16);
  GdiHandle& bold = stock_bold_font();
  bold = create_gdi_font(FontRequest{});
  prepare_cell_metrics();
  EXPECT_FALSE(design_scaling_on());
  EXPECT_EQ(design_screen().design_width, -1);
  EXPECT_NE(bold, 0u) << "no font is released";
  EXPECT_EQ(fx::CellSubWidth::get(window.fixed()), 64);
  release_stock_font_records();
}

TEST(CellMetricsOnTheWindow, OneMissingDesignOptionIsNoScaling) {
  const ScopedOption owd("OWD", "320");
  test::CurrentWindowCell window(8, 16);
  prepare_cell_metrics();
  EXPECT_FALSE(design_scaling_on());
  EXPECT_EQ(fx::CellSubWidth::get(window.fixed()), 64);
}

TEST(CellMetricsOnTheWindow, TheDesktopMeasuresTheVisibleSize) {
  const auto [width8, height16] = measured(3, 1, 1);
  test::CurrentWindowCell window(8, 16);
  fx::VisibleColumns::put(window.fixed(), 10);
  fx::VisibleRows::put(window.fixed(), 3);
  op::CellUnits::put(window.options(), 3);
  op::CellWidthDivision::put(window.options(), 1);
  op::CellHeightDivision::put(window.options(), 1);
  // Replaces the counts of columns and rows by pixels in the same fields. The unit becomes 255 and
  // the divisions 0, so that preparing the metrics later does not take those pixels for cells.
  desktop_cell_metrics();
  EXPECT_EQ(fx::VisibleColumns::get(window.fixed()), (10 * width8) >> 3);
  EXPECT_EQ(fx::VisibleRows::get(window.fixed()), (3 * height16) >> 4);
  EXPECT_EQ(op::CellUnits::get(window.options()), 255);
  EXPECT_EQ(op::CellWidthDivision::get(window.options()), 0);
  EXPECT_EQ(op::CellHeightDivision::get(window.options()), 0);
}

TEST(CellMetricsOnTheWindow, TheDesktopSizeOfADesignedWindowIsInDesignPixels) {
  const DesignFraction five_eighths(5, 8);
  const ScopedOption fon("FON", "0000001");
  test::CurrentWindowCell window(8, 16);
  fx::VisibleColumns::put(window.fixed(), 10);
  fx::VisibleRows::put(window.fixed(), 3);
  desktop_cell_metrics();
  if (kLibraryBuild) {
    EXPECT_EQ(fx::VisibleColumns::get(window.fixed()), 80);
    EXPECT_EQ(fx::VisibleRows::get(window.fixed()), 48);
    return;
  }
  // 10 x 8 x 8 / 5 = 128 screen pixels, 80 design pixels again, rounded up (sub-units 12 and 25).
  EXPECT_EQ(fx::VisibleColumns::get(window.fixed()), 86);
  // 3 x 16 x 8 / 5 is cut to 76 screen pixels, and 76 x 16 / 25 = 48.64 is rounded up to 49. The
  // columns go the same way: 128 x 8 / 12 = 85.3 becomes 86.
  EXPECT_EQ(fx::VisibleRows::get(window.fixed()), 49);
}

TEST(CellMetricsOnTheWindow, TheThreeDLevelByWindowAndOption) {
  test::CurrentWindowCell window(8, 16);
  EXPECT_EQ(get_3d_level(), 0);
  op::Flags32::put(window.options(), 0x01);
  EXPECT_EQ(get_3d_level(), 2);  // the stand-in's window system is major version 6
  op::Flags32::put(window.options(), 0);
  {
    const ScopedOption u3d("U3D", "1x");
    EXPECT_EQ(get_3d_level(), 0) << "?U3D was read once, before it was set";
  }
  // Emptying the cache makes the next call read the environment again. The option is set anew
  // below because the inner one was unset at the end of its block.
  config_state().options = OptionCacheState{};
  const ScopedOption u3d("U3D", "1x");
  EXPECT_EQ(get_3d_level(), 2);
}

TEST(CellMetricsOnTheWindow, HundredthsOfAnInchBecomeCellsOfTheWindow) {
  test::CurrentWindowCell window(8, 20);
  std::uint8_t x[2], y[2];
  put_i16le(x, 100);
  put_i16le(y, 250);
  // Converts both words in place, across by the cell's width and down by its height: 100 x 96 /
  // 800 = 12.
  units_to_pixels_96(x, y);
  EXPECT_EQ(get_i16le(x), 12);
  EXPECT_EQ(get_i16le(y), 12);  // 24000 / 2000
  // The first call overwrote x with 12, so the input is stored again before a null y is tried; a
  // null pointer skips that direction.
  put_i16le(x, 100);
  units_to_pixels_96(x, nullptr);
  EXPECT_EQ(get_i16le(x), 12);
  units_to_pixels_96(nullptr, nullptr);
}

}  // namespace
}  // namespace wdx
