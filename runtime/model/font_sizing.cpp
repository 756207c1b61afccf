/*
 * Computes font sizes in integers from the values passed in and keeps no state. The ratios share
 * one helper that truncates at each use, so regrouping the steps can change a result by a pixel.
 * The design functions hand their input back when scaling is off, the spacing functions turn a
 * shortfall in pixels into a word of thousands, and the printer target chains several scalings in
 * a fixed order.
 */
#include "runtime/model/font_sizing.h"

#include <algorithm>

#include "runtime/config/option_cache.h"

namespace wdx {

namespace {

// The 64-bit product keeps large sizes from overflowing before the division.
std::int32_t scaled(std::int32_t value, std::int32_t by, std::int32_t over) {
  if (over <= 0) return value;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(value) * by / over);
}

}  // namespace

std::int32_t design_font_x(const FontDesignScreen& design, std::int32_t value) {
  return design.on() ? scaled(value, design.screen_width, design.design_width) : value;
}

std::int32_t design_font_y(const FontDesignScreen& design, std::int32_t value) {
  return design.on() ? scaled(value, design.screen_height, design.design_height) : value;
}

// Truncating the scale to steps of 1/precision can narrow the result: width 9, screen 1000, design
// 640 and precision 10 give 9 x 15 / 10 = 13, where plain scaling gives 14.
std::int32_t design_font_width(const FontDesignScreen& design, std::int32_t width, std::int32_t precision) {
  if (!design.on()) return width;
  if (precision <= 0) return scaled(width, design.screen_width, design.design_width);
  return scaled(width, scaled(design.screen_width, precision, design.design_width), precision);
}

std::int32_t design_x_width(const FontDesignScreen& design, std::int32_t x) {
  if (!design.on()) return x;
  // Doubling keeps half steps in integers: 1280 over 640 gives 4, so 1 is taken off and an x of 7
  // becomes 13.
  const std::int32_t twice_scale = scaled(2, design.screen_width, design.design_width);
  const std::int32_t less = twice_scale < 3 ? 0 : twice_scale < 5 ? 1 : 2;
  return scaled(x, design.screen_width, design.design_width) - less;
}

std::int16_t sample_extra_spacing(std::int32_t target, std::int32_t extent, std::int32_t letters, bool fractional) {
  if (letters <= 0 || extent >= target) return 0;
  const std::int32_t extra = target - extent;
  std::int32_t word = std::min(extra / letters, kMostExtraPixels) * 1000;
  const std::int32_t rest = extra % letters;
  // Target 100, extent 77 and 10 letters leave 23 pixels: 2000 for the whole ones plus 100 / 3 =
  // 33, the letters per leftover pixel in tenths, makes 2033.
  if (fractional && rest != 0) word += letters * 10 / rest;
  // The fraction can lift a capped 32000 past the 16-bit range.
  return static_cast<std::int16_t>(std::min<std::int32_t>(word, 32767));
}

std::int16_t cell_extra_spacing(std::int32_t cell_width, std::int32_t x_extent) {
  if (x_extent >= cell_width) return 0;
  return static_cast<std::int16_t>(std::min(cell_width - x_extent, kMostExtraPixels) * 1000);
}

// By DPI, a sample of 70 at 300 becomes 218, a 5 percent reduction leaves 208, an adjustment of 50
// on width 8 gives 221, ten letters round it to 220, and a 600-pixel printer gets 440.
std::int32_t printer_sample_target(const PrinterSampleTarget& sample) {
  const std::int32_t dpi = sample.dpi > 0 ? sample.dpi : kDefaultSampleDpi;
  const bool by_dpi = sample.sample_letters && sample.fixed_pitch;
  std::int32_t target = by_dpi ? scaled(sample.sample_width, dpi, 96) : scaled(sample.sample_width, sample.logpixels_x, 96);
  if (sample.reduction != 0) target -= scaled(target, sample.reduction, 100);
  // A record of width 0 has no width to adjust.
  if (sample.width_adjust != 0 && sample.screen_width != 0) {
    const std::int32_t hundredths = sample.screen_width * 100;
    target = scaled(target, hundredths + sample.width_adjust, hundredths);
  }
  if (by_dpi) {
    // Whole samples' worth of letters (none to round to without letters), back in printer pixels.
    if (sample.letters > 0) target = target / sample.letters * sample.letters;
    target = scaled(target, sample.logpixels_x, dpi);
  }
  return target;
}

std::int32_t sample_dpi(const char* option_value) {
  if (option_value == nullptr) return kDefaultSampleDpi;
  const std::int32_t dpi = option_number(option_value);
  return dpi > 0 ? dpi : kDefaultSampleDpi;
}

}  // namespace wdx
