// Decisions where the text leaves room:
// - A cell of 0 (or less) in the record counts as 8 by 16 wherever it is read, the eighths and
//   sixteenths included: a caller's block may carry 0 there, and conversions divide by them.
// - The design screen stays off when the screen's size cannot be read (0), as it does for a
//   missing option: scaling by 0 would put everything at the origin.
// - ?OAR is read with ?OWD and ?OHT, and the screen is fitted to the aspect once: the fitted
//   size is what later scaling uses, so fitting it again changes nothing but rounding.
#include "runtime/window/cell_metrics.h"

#include "runtime/common/build_config.h"
#include "runtime/common/byte_layout.h"
#include "runtime/config/option_cache.h"
#include "runtime/config/options.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/graphics_objects.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_measure.h"
#include "runtime/window/cell_metrics_services.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace fx = window_fixed;
namespace op = window_options;

constexpr std::uint8_t kThreeDLook = 0x01;  // options byte 32
constexpr std::uint8_t kFirstStockCellFont = 3;
constexpr std::uint8_t kLastStockCellFont = 8;
// Written to the units byte by desktop_cell_metrics. It lies outside 3 to 8, so init_cell_metrics
// does not measure, and it also returns there before the design scaling.
constexpr std::uint8_t kMeasuredVisibleSize = 255;
constexpr int kDesignSwitch = 6;  // ?FON: design-scaled slots, no measured cells

CellMetricsState& state() { return window_layer_state().cell_metrics; }

// Products as the 32-bit arithmetic gives them, without overflow in C++.
std::int32_t mul32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

std::int32_t div32(std::int32_t n, std::int32_t d) {
  if (d == 0) return 0;
  // The lowest 32-bit value divided by -1 overflows, which is undefined in C++; the wrapping
  // product gives that value back instead.
  if (d == -1) return mul32(n, -1);
  return n / d;
}

// Division rounding up, for non-negative counts (a divisor of 0 or less: none).
std::int32_t ceiling_div(std::int32_t n, std::int32_t d) { return d <= 0 ? 0 : (n + d - 1) / d; }

bool is_stock_cell_font(std::uint8_t n) { return n >= kFirstStockCellFont && n <= kLastStockCellFont; }

std::int16_t whole_cell_width() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  const std::int16_t width = fixed != nullptr ? fx::CellWidth::get(fixed) : 0;
  return width > 0 ? width : fx::kDefaultCellWidth;
}

std::int16_t whole_cell_height() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  const std::int16_t height = fixed != nullptr ? fx::CellHeight::get(fixed) : 0;
  return height > 0 ? height : fx::kDefaultCellHeight;
}

// The four design conversions read the record and the design screen at each call, so a changed
// cell or an exchanged design width takes effect without installing the slots again.
std::int32_t design_columns(std::int32_t n) { return design_columns_to_pixels(state().design, whole_cell_width(), n); }
std::int32_t design_rows(std::int32_t n) { return design_rows_to_pixels(state().design, whole_cell_height(), n); }
std::int32_t design_tenth_columns(std::int32_t n) {
  return design_tenth_columns_to_pixels(state().design, whole_cell_width(), n);
}
std::int32_t design_tenth_rows(std::int32_t n) {
  return design_tenth_rows_to_pixels(state().design, whole_cell_height(), n);
}

// The off value is -1 because 0 means not determined yet: init_cell_metrics would run the whole
// determination again at each call.
void turn_design_off(DesignScreen& design) { design.design_width = design.design_height = -1; }

// Scaling is turned off first and on only after the checks have passed, so an early return leaves
// it off, and init_cell_metrics does not ask again while the width stays -1.
void determine_design_screen() {
  DesignScreen& design = state().design;
  turn_design_off(design);
  if (kLibraryBuild) return;
  // Each answer may sit in the shared environment buffer: taken as a number at once.
  const char* owd = get_option("?OWD");
  const std::int32_t design_width = owd != nullptr ? option_number(owd) : 0;
  const char* oht = get_option("?OHT");
  const std::int32_t design_height = oht != nullptr ? option_number(oht) : 0;
  if (design_width <= 0 || design_height <= 0) return;
  std::int32_t screen_width = 0, screen_height = 0;
  screen_resolution(screen_width, screen_height);
  if (screen_width <= 0 || screen_height <= 0) return;
  design.screen_width = screen_width;
  design.screen_height = screen_height;
  // With equal sizes the factor would be 1, so scaling stays off; the screen size is recorded all
  // the same.
  if (screen_width == design_width && screen_height == design_height) return;
  design.design_width = design_width;
  design.design_height = design_height;
  const char* oar = get_option("?OAR");
  // Only the wish is noted here; init_cell_metrics does the fitting before its first scaling.
  design.fit_aspect = oar != nullptr && oar[0] == '1';
  // Fonts made so far have the unscaled size; they are made again at the scaled one.
  release_all_fonts();
  // With the switch on, the slots scale the whole-pixel cell at each conversion. Without it the
  // screen slots stay, and the scale reaches them through the sub-unit words that
  // prepare_cell_metrics writes.
  if (font_switch_on(kDesignSwitch)) state().slots = design_cell_conversions();
}

std::uint8_t current_options_byte(std::size_t offset) {
  const std::uint8_t* options = runtime_context().window.options;
  // Without an options block the answer 0 means no division shift and no 3D flag.
  return options != nullptr ? options[offset] : 0;
}

}  // namespace

// --- The arithmetic ---------------------------------------------------------------------------

CellMetrics cell_metrics(std::int16_t cell_width, std::int16_t cell_height) {
  if (cell_width <= 0) cell_width = fx::kDefaultCellWidth;
  if (cell_height <= 0) cell_height = fx::kDefaultCellHeight;
  return {cell_width * 8, cell_height * 16};
}

std::int32_t columns_to_pixels(const CellMetrics& cell, std::int32_t columns) {
  // The shift rounds down where a division would round toward zero: -1 column at 60 eighths is -60
  // >> 3 = -8, not -7.
  return mul32(columns, cell.width8) >> 3;
}
std::int32_t rows_to_pixels(const CellMetrics& cell, std::int32_t rows) { return mul32(rows, cell.height16) >> 4; }
std::int32_t tenth_columns_to_pixels(const CellMetrics& cell, std::int32_t tenths) {
  // The 80 is 8 sub-units times 10 tenths: 15 tenths at 64 eighths are 960 / 80 = 12 pixels.
  return mul32(tenths, cell.width8) / 80;
}
std::int32_t tenth_rows_to_pixels(const CellMetrics& cell, std::int32_t tenths) {
  return mul32(tenths, cell.height16) / 160;
}

std::int16_t visible_columns_of(const CellMetrics& cell, std::int32_t width) {
  // A partly shown column counts as visible: 100 pixels at 64 eighths are 800 / 64 = 12.5, so 13
  // columns.
  return static_cast<std::int16_t>(ceiling_div(mul32(width, 8), cell.width8));
}
std::int16_t visible_rows_of(const CellMetrics& cell, std::int32_t height) {
  return static_cast<std::int16_t>(ceiling_div(mul32(height, 16), cell.height16));
}

std::int32_t design_columns_to_pixels(const DesignScreen& design, std::int32_t cell_width, std::int32_t n) {
  if (design.design_width <= 0) return mul32(n, cell_width);
  // Multiplying before the single division keeps the fraction until the end: 10 columns of 8
  // pixels on a 1024 screen designed for 640 are 81920 / 640 = 128.
  return div32(mul32(mul32(n, cell_width), design.screen_width), design.design_width);
}

std::int32_t design_rows_to_pixels(const DesignScreen& design, std::int32_t cell_height, std::int32_t n) {
  if (design.design_height <= 0) return mul32(n, cell_height);
  return div32(mul32(mul32(n, cell_height), design.screen_height), design.design_height);
}

std::int32_t design_tenth_columns_to_pixels(const DesignScreen& design, std::int32_t cell_width, std::int32_t n) {
  if (design.design_width <= 0) return div32(mul32(n, cell_width), 10);
  // The tenths go into the divisor so that rounding happens once: 15 tenths of an 8-pixel cell,
  // 1024 over 640, are 122880 / 6400 = 19.
  return div32(mul32(mul32(n, cell_width), design.screen_width), mul32(design.design_width, 10));
}

std::int32_t design_tenth_rows_to_pixels(const DesignScreen& design, std::int32_t cell_height, std::int32_t n) {
  if (design.design_height <= 0) return div32(mul32(n, cell_height), 10);
  return div32(mul32(mul32(n, cell_height), design.screen_height), mul32(design.design_height, 10));
}

std::int32_t scale_cell_by_design(std::int32_t sub_units, std::int32_t screen, std::int32_t design,
                                  std::int32_t precision) {
  if (design <= 0) return sub_units;
  // A precision rounds the factor itself first, so it changes the result: 64 sub-units at 1024
  // over 800 with precision 10 use 10240 / 800 = 12 and give 768 / 10 = 76, where the plain
  // division below gives 81.
  if (precision != 0) return div32(mul32(sub_units, div32(mul32(screen, precision), design)), precision);
  return div32(mul32(sub_units, screen), design);
}

// Shrinks one side of the recorded screen so that both directions scale by the same factor, up to
// rounding. A 640 by 480 design on 1280 by 720 would need a height of 960, which does not fit, so
// the width becomes 720 * 640 / 480 = 960 and both factors are 1.5.
void fit_to_aspect(DesignScreen& design) {
  const std::int32_t owd = design.design_width;
  const std::int32_t oht = design.design_height;
  if (owd <= 0 || oht <= 0) return;
  const std::int32_t height_for_width = div32(mul32(design.screen_width, oht), owd);
  const std::int32_t width_for_height = div32(mul32(design.screen_height, owd), oht);
  // A landscape design tries the full width first: 640 by 480 on 1280 by 1024 needs a height of
  // 960, which fits.
  if (owd > oht && height_for_width <= design.screen_height) {
    design.screen_height = height_for_width;
  } else if (width_for_height <= design.screen_width) {
    design.screen_width = width_for_height;
  } else {
    // Reached by a square or portrait design too wide at full height: 600 by 800 on 800 by 1200
    // would need a width of 900, so the height becomes 800 * 800 / 600 = 1066.
    design.screen_height = height_for_width;
  }
}

std::int16_t hundredths_to_cells(std::int16_t value, std::int16_t cell_pixels, std::int16_t default_cell) {
  const std::int32_t cell = cell_pixels > 0 ? cell_pixels : default_cell;
  // Truncates to whole cells: 100 units are 96 pixels, which in 8-pixel cells is 9600 / 800 = 12.
  // The default cell must be positive, since it guards the division.
  return static_cast<std::int16_t>(mul32(value, 96) / (cell * 100));
}

int three_d_level(bool three_d, bool ctl3d_loaded, int major_version) {
  if (!three_d) return 0;
  // From major version 4 on the system counts as giving support by itself, so level 1 needs both
  // an older version and no loaded library.
  return !ctl3d_loaded && major_version < 4 ? 1 : 2;
}

void measured_cell(const StockFontMeasure& measure, std::uint8_t width_shift, std::uint8_t height_shift,
                   std::int32_t& width8, std::int32_t& height16) {
  // The leading belongs to the row: height 13 and leading 3 make 16 pixels or 256 sixteenths, and
  // a shift of 1 halves that to 128.
  height16 = mul32(measure.height + measure.external_leading, 16);
  // A shift of 32 or more is undefined on a 32-bit value, so such a byte is ignored.
  if (height_shift != 0 && height_shift < 32) height16 >>= height_shift;
  std::int32_t width = measure.digits_extent / 10;
  // The wider of the average character and the average digit wins, so digits are not cramped: an
  // extent of 85 gives 8, which beats an average width of 7 and makes 64 eighths.
  if (measure.average_width > width) width = measure.average_width;
  width8 = mul32(width, 8);
  if (width_shift != 0 && width_shift < 32) width8 >>= width_shift;
}

// --- The slots and the design screen -----------------------------------------------------------

std::int32_t screen_columns_to_pixels(std::int32_t n) { return columns_to_pixels(current_cell_metrics(), n); }
std::int32_t screen_rows_to_pixels(std::int32_t n) { return rows_to_pixels(current_cell_metrics(), n); }
std::int32_t screen_tenth_columns_to_pixels(std::int32_t n) {
  return tenth_columns_to_pixels(current_cell_metrics(), n);
}
std::int32_t screen_tenth_rows_to_pixels(std::int32_t n) { return tenth_rows_to_pixels(current_cell_metrics(), n); }

CellConversionSlots design_cell_conversions() {
  return {design_columns, design_rows, design_tenth_columns, design_tenth_rows};
}

// The reference is to the live table, so it shows a set installed later; a caller that wants to
// keep the present set must copy it.
const CellConversionSlots& cell_conversions() { return state().slots; }

CellConversionSlots install_cell_conversions(const CellConversionSlots& slots) {
  const CellConversionSlots replaced = state().slots;
  state().slots = slots;
  return replaced;
}

// Both 0 (not determined) and -1 (off) answer false.
bool design_scaling_on() { return state().design.design_width > 0; }

const DesignScreen& design_screen() { return state().design; }

// Calling it again with the same variable restores the width. Storing 0 would mark the screen as
// undetermined and let init_cell_metrics read the options again, so -1 is the value that means
// off.
int swap_design_width(std::int32_t* width) {
  if (width == nullptr) return 0;
  const std::int32_t kept = state().design.design_width;
  state().design.design_width = *width;
  *width = kept;
  return 0;
}

std::int32_t design_scaled_x(std::int32_t value) {
  const DesignScreen& design = state().design;
  // On a 1024 screen designed for 640, a value of 100 becomes 102400 / 640 = 160.
  return design.design_width > 0 ? div32(mul32(value, design.screen_width), design.design_width) : value;
}

std::int32_t design_scaled_y(std::int32_t value) {
  const DesignScreen& design = state().design;
  return design.design_height > 0 ? div32(mul32(value, design.screen_height), design.design_height) : value;
}

// --- On the current window ---------------------------------------------------------------------

int init_cell_metrics(std::uint8_t cell_font, std::int16_t* width8, std::int16_t* height16) {
  if (width8 == nullptr || height16 == nullptr) return 0;
  // With the design switch on, a stock font number is not measured and falls through to the
  // scaling below.
  if (is_stock_cell_font(cell_font) && !font_switch_on(kDesignSwitch)) {
    StockFontMeasure measure;
    // A failed measurement leaves the caller's preset sizes standing, and the answer is 0 as for
    // success.
    if (!measure_stock_cell_font(cell_font, measure)) return 0;
    std::int32_t width = 0, height = 0;
    measured_cell(measure, current_options_byte(op::CellWidthDivision::offset),
                  current_options_byte(op::CellHeightDivision::offset), width, height);
    *width8 = static_cast<std::int16_t>(width);
    *height16 = static_cast<std::int16_t>(height);
    return 0;
  }
  DesignScreen& design = state().design;
  // Must come before the test below, which could not tell an undetermined screen from one that is
  // off.
  if (design.design_width == 0) determine_design_screen();
  if (design.design_width <= 0 || cell_font == kMeasuredVisibleSize) return 0;
  if (design.fit_aspect && !design.aspect_fitted) {
    fit_to_aspect(design);
    design.aspect_fitted = true;
  }
  *width8 = static_cast<std::int16_t>(
      scale_cell_by_design(*width8, design.screen_width, design.design_width, option_ocw()));
  *height16 = static_cast<std::int16_t>(
      scale_cell_by_design(*height16, design.screen_height, design.design_height, option_och()));
  return 0;
}

void prepare_cell_metrics() {
  std::uint8_t* fixed = runtime_context().window.fixed;
  if (fixed == nullptr) return;
  // The sub-units go back into 16-bit words, so they hold cells of at most 4095 pixels in width
  // and 2047 in height.
  const CellMetrics whole = cell_metrics(fx::CellWidth::get(fixed), fx::CellHeight::get(fixed));
  std::int16_t width8 = static_cast<std::int16_t>(whole.width8);
  std::int16_t height16 = static_cast<std::int16_t>(whole.height16);
  // The presets go in as input and come back measured, scaled or unchanged; whichever it is, the
  // two words written below are what the screen slots convert with.
  init_cell_metrics(op::CellUnits::get(runtime_context().window.options), &width8, &height16);
  fx::CellSubWidth::put(fixed, width8);
  fx::CellSubHeight::put(fixed, height16);
}

int desktop_cell_metrics() {
  CurrentWindow& window = runtime_context().window;
  if (window.fixed == nullptr) return 0;
  // Held across the whole call, so measuring and reading the screen size can share one context.
  const bool took = hold_desktop_dc();
  // Has to run before the conversions below: it writes the sub-units they read and may install the
  // design slots.
  prepare_cell_metrics();
  std::uint8_t* fixed = window.fixed;
  std::uint8_t* options = window.options;
  const CellConversionSlots& slots = cell_conversions();
  // The field changes its unit from cells to pixels in place, so a second call on the same record
  // would convert it again.
  fx::VisibleColumns::put(fixed, static_cast<std::int16_t>(slots.columns(fx::VisibleColumns::get(fixed))));
  fx::VisibleRows::put(fixed, static_cast<std::int16_t>(slots.rows(fx::VisibleRows::get(fixed))));
  if (is_stock_cell_font(op::CellUnits::get(options))) {
    // The shifts are already contained in the measured sub-units. Clearing them and marking the
    // units byte keeps a later init_cell_metrics from measuring or scaling this window again.
    op::CellWidthDivision::put(options, 0);
    op::CellHeightDivision::put(options, 0);
    op::CellUnits::put(options, kMeasuredVisibleSize);
  } else if (design_scaling_on()) {
    // The visible size in design pixels, which the design slots scale back to the screen's.
    const DesignScreen& design = state().design;
    const std::int32_t width8 = design.screen_width * 8 / design.design_width;
    const std::int32_t height16 = design.screen_height * 16 / design.design_height;
    // On a 1280 screen designed for 640, width8 is 16, so 640 screen pixels become 320 design
    // pixels. Rounding up avoids losing a partly covered one.
    const std::int32_t columns = ceiling_div(fx::VisibleColumns::get(fixed) * 8, width8);
    const std::int32_t rows = ceiling_div(fx::VisibleRows::get(fixed) * 16, height16);
    // A design more than eight times as wide as the screen makes width8 0; the count in screen
    // pixels then stays.
    if (width8 > 0) fx::VisibleColumns::put(fixed, static_cast<std::int16_t>(columns));
    if (height16 > 0) fx::VisibleRows::put(fixed, static_cast<std::int16_t>(rows));
  }
  if (took) release_desktop_dc();
  return 0;
}

CellMetrics current_cell_metrics() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  CellMetrics cell;
  if (fixed == nullptr) return cell;
  const std::int16_t width8 = fx::CellSubWidth::get(fixed);
  const std::int16_t height16 = fx::CellSubHeight::get(fixed);
  // Each word is checked by itself, so one unset dimension keeps its default of 64 or 256 and the
  // visible-cell divisions do not meet a 0.
  if (width8 > 0) cell.width8 = width8;
  if (height16 > 0) cell.height16 = height16;
  return cell;
}

int current_3d_level() {
  const bool window_asks = (current_options_byte(op::Flags32::offset) & kThreeDLook) != 0;
  // The option is asked only when the window's own flag is clear; it can add the 3D look but not
  // take it away.
  const bool three_d = window_asks || option_u3d();
  return three_d_level(three_d, three_d_library_loaded(), window_system_major_version());
}

int hundredths_inch_to_cells(std::uint8_t* x_word, std::uint8_t* y_word) {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  const std::int16_t width = fixed != nullptr ? fx::CellWidth::get(fixed) : 0;
  const std::int16_t height = fixed != nullptr ? fx::CellHeight::get(fixed) : 0;
  if (x_word != nullptr) {
    // The size is replaced in place, so converting the same word twice shrinks it twice. A missing
    // record passes 0, which selects the default cell.
    put_i16le(x_word, hundredths_to_cells(get_i16le(x_word), width, fx::kDefaultCellWidth));
  }
  if (y_word != nullptr) {
    put_i16le(y_word, hundredths_to_cells(get_i16le(y_word), height, fx::kDefaultCellHeight));
  }
  return 0;
}

// WindowFontFitting declares no override of this, so its callers get the level of the current
// window from here.
int CellFontFitting::get_3d_level() { return current_3d_level(); }

int CellWindowView::units_to_pixels_96(std::uint8_t* x_word, std::uint8_t* y_word) {
  return hundredths_inch_to_cells(x_word, y_word);
}

}  // namespace wdx
