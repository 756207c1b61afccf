// How cells become pixels: the four conversions every placing goes through (the table of
// slots, with its screen and design-scaled sets), the cell size of the current window (taken
// from its record, measured from a stock font or scaled from a design screen), the design
// screen of the process, the 3D level and the 1/100-inch sizes of a panel.
//
// The arithmetic is 32-bit signed as the callers keep it: products wrap, divisions truncate
// toward zero and the shifts of whole columns and rows round toward minus infinity.
#pragma once

#include <cstdint>


namespace wdx {

// The cell in eighths and sixteenths of a pixel (words 19 and 20 of a window record).
struct CellMetrics {
  std::int32_t width8 = 64;
  std::int32_t height16 = 256;
};
// The sub-units of a whole-pixel cell; a cell of 0 counts as 8 by 16 (a block applied by
// set-window or a stored panel may carry 0, and the conversions back divide by it).
CellMetrics cell_metrics(std::int16_t cell_width, std::int16_t cell_height);
// The screen conversions: n x eighths >> 3, n x sixteenths >> 4, n x eighths / 80 and
// n x sixteenths / 160.
std::int32_t columns_to_pixels(const CellMetrics& cell, std::int32_t columns);
std::int32_t rows_to_pixels(const CellMetrics& cell, std::int32_t rows);
std::int32_t tenth_columns_to_pixels(const CellMetrics& cell, std::int32_t tenths);
std::int32_t tenth_rows_to_pixels(const CellMetrics& cell, std::int32_t tenths);
// The visible cells a client area of that many pixels shows (rounded up).
std::int16_t visible_columns_of(const CellMetrics& cell, std::int32_t width);
std::int16_t visible_rows_of(const CellMetrics& cell, std::int32_t height);

// A count of columns, rows or tenths of them into pixels.
using CellConversion = std::int32_t (*)(std::int32_t);

struct CellConversionSlots {
  CellConversion columns = nullptr;        // slot 0
  CellConversion rows = nullptr;           // slot 1
  CellConversion tenth_columns = nullptr;  // slot 2
  CellConversion tenth_rows = nullptr;     // slot 3
  bool operator==(const CellConversionSlots&) const = default;
};

// The screen set: on the current window's eighths and sixteenths (words 19 and 20).
std::int32_t screen_columns_to_pixels(std::int32_t n);
std::int32_t screen_rows_to_pixels(std::int32_t n);
std::int32_t screen_tenth_columns_to_pixels(std::int32_t n);
std::int32_t screen_tenth_rows_to_pixels(std::int32_t n);
constexpr CellConversionSlots screen_cell_conversions() {
  return {screen_columns_to_pixels, screen_rows_to_pixels, screen_tenth_columns_to_pixels,
          screen_tenth_rows_to_pixels};
}
// The design set: on its whole-pixel cell (words 16 and 17) scaled from the design screen.
CellConversionSlots design_cell_conversions();

// The design screen: design width and height 0 while not determined, -1 with scaling off,
// else the ?OWD and ?OHT values; the screen size (fitted to the design's aspect with ?OAR).
struct DesignScreen {
  std::int32_t design_width = 0;
  std::int32_t design_height = 0;
  std::int32_t screen_width = 0;
  std::int32_t screen_height = 0;
  bool fit_aspect = false;  // ?OAR begins with "1"
  bool aspect_fitted = false;
  bool operator==(const DesignScreen&) const = default;
};

// What the cell metrics keep for the process. Nothing resets it but a fresh process: fonts
// already created at the scaled size and windows already sized depend on it, so terminate
// keeps it (the ?U3D, ?OCW and ?OCH answers stay in the option cache likewise).
struct CellMetricsState {
  CellConversionSlots slots = screen_cell_conversions();
  DesignScreen design;
  bool operator==(const CellMetricsState&) const = default;
};

// The slots every placing calls.
const CellConversionSlots& cell_conversions();
// Installs another set of slots (the printer set while a panel is printed) and answers the
// set it replaces, to be put back.
CellConversionSlots install_cell_conversions(const CellConversionSlots& slots);

bool design_scaling_on();
const DesignScreen& design_screen();
// Exchanges the design width with *width (print-panel turns scaling off around its painting).
int swap_design_width(std::int32_t* width);
// A horizontal or vertical pixel value scaled by the design screen (as it is when scaling is off).
std::int32_t design_scaled_x(std::int32_t value);
std::int32_t design_scaled_y(std::int32_t value);

// --- The arithmetic, free of any state -----------------------------------------------------

std::int32_t design_columns_to_pixels(const DesignScreen& design, std::int32_t cell_width, std::int32_t n);
std::int32_t design_rows_to_pixels(const DesignScreen& design, std::int32_t cell_height, std::int32_t n);
std::int32_t design_tenth_columns_to_pixels(const DesignScreen& design, std::int32_t cell_width, std::int32_t n);
std::int32_t design_tenth_rows_to_pixels(const DesignScreen& design, std::int32_t cell_height, std::int32_t n);
// A cell dimension in sub-units scaled by screen / design, with the precision c of ?OCW or
// ?OCH (0: none).
std::int32_t scale_cell_by_design(std::int32_t sub_units, std::int32_t screen, std::int32_t design,
                                  std::int32_t precision);
// Fits the screen size to the design's aspect ratio.
void fit_to_aspect(DesignScreen& design);
// A size of which 100 make 96 pixels into cells of that many pixels (a cell of 0 counts as
// the default one).
std::int16_t hundredths_to_cells(std::int16_t value, std::int16_t cell_pixels, std::int16_t default_cell);
// 0 flat, 1 3D without the window system's support, 2 with it.
int three_d_level(bool three_d, bool ctl3d_loaded, int major_version);

// What a stock font measured as: its text metrics and the extent of "0123456789".
struct StockFontMeasure {
  std::int32_t height = 0;
  std::int32_t external_leading = 0;
  std::int32_t average_width = 0;
  std::int32_t digits_extent = 0;
};
// The measured cell in eighths and sixteenths, divided by 2 to the shifts.
void measured_cell(const StockFontMeasure& measure, std::uint8_t width_shift, std::uint8_t height_shift,
                   std::int32_t& width8, std::int32_t& height16);

// --- On the current window -------------------------------------------------------------------

// Fills *width8 and *height16 (preset from the whole-pixel cell) by the cell font number:
// 3 to 8 measured from stock font -n, else scaled by the design screen when it is on (which
// the first call that does not measure determines). 0.
int init_cell_metrics(std::uint8_t cell_font, std::int16_t* width8, std::int16_t* height16);
// Words 19 and 20 of the current window from words 16 and 17 (0 counts as 8 by 16), then
// init_cell_metrics with its options byte 33.
void prepare_cell_metrics();
// The current window's visible size from cells into pixels measured on the desktop. 0.
int desktop_cell_metrics();
// The current window's cell in eighths and sixteenths as the slots read it.
CellMetrics current_cell_metrics();
// The 3D level of the current window (its options byte 32 bit 0, else ?U3D): get_3d_level.
int current_3d_level();
// x and y (16-bit words, either may be null) from 1/100 inch into cells of the current
// window: units_to_pixels_96. 0.
int hundredths_inch_to_cells(std::uint8_t* x_word, std::uint8_t* y_word);

}  // namespace wdx
