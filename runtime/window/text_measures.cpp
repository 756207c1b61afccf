/*
 * Turns pixel extents of text in a given font into tenths of the current window's columns and
 * rows. Width and wrapped height follow the same path: the font is applied, its handle is selected
 * into the fitting device, the text is measured there, and the pixels are scaled by the current
 * cell metrics. A button caption first loses its markers, then takes the width path.
 */
#include "runtime/window/text_measures.h"

#include <algorithm>
#include <string>

#include "runtime/model/fonts_colours.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/font_device.h"

namespace wdx {

namespace {

constexpr std::int32_t kDefaultWidth8 = 64, kDefaultHeight16 = 256;
constexpr std::size_t kLongestMeasured = 32000;

int measured_length(std::size_t length) { return static_cast<int>(std::min(length, kLongestMeasured)); }

std::int32_t text_pixels(const char* text, std::size_t length, std::int16_t font_id) {
  // Returns before the font is applied, so an empty text leaves the current font as it was.
  if (text == nullptr || length == 0) return 0;
  apply_font(font_id);
  std::int32_t extent = 0;
  with_font_device([&](FontDevice& device) {
    device.select_font(current_font().handle);
    extent = device.text_extent(text, measured_length(length));
  });
  return extent;
}

}  // namespace

// The division truncates and the added 1 covers the dropped fraction: with the default cell of 64
// eighths (8 pixels), 20 pixels give 1600 / 64 = 25, then 26 tenths. Zero pixels therefore give 1,
// not 0.
std::int16_t pixels_to_tenth_columns(std::int32_t pixels, std::int32_t cell_width8) {
  if (cell_width8 <= 0) cell_width8 = kDefaultWidth8;
  return static_cast<std::int16_t>(pixels * 80 / cell_width8 + 1);
}

std::int16_t pixels_to_tenth_rows(std::int32_t pixels, std::int32_t cell_height16) {
  if (cell_height16 <= 0) cell_height16 = kDefaultHeight16;
  return static_cast<std::int16_t>(pixels * 160 / cell_height16 + 1);
}

std::int16_t measure_text_columns(const char* text, std::size_t length, std::int16_t font_id) {
  return pixels_to_tenth_columns(text_pixels(text, length, font_id), current_cell_metrics().width8);
}

std::int16_t measure_text_rows(const char* text, std::size_t length, std::int16_t font_id, std::int16_t width) {
  std::int32_t height = 0;
  if (text != nullptr && length > 0) {
    apply_font(font_id);
    const std::int32_t pixels_wide = cell_conversions().tenth_columns(width);
    with_font_device([&](FontDevice& device) {
      device.select_font(current_font().handle);
      height = device.wrapped_text_height(text, measured_length(length), pixels_wide);
    });
  }
  return pixels_to_tenth_rows(height, current_cell_metrics().height16);
}

std::int16_t button_caption_columns(const char* text, std::size_t length, std::int16_t font_id) {
  std::string caption;
  if (text != nullptr) {
    caption.assign(text, length);
    caption.erase(std::remove(caption.begin(), caption.end(), '~'), caption.end());
  }
  return measure_text_columns(caption.data(), caption.size(), font_id);
}

}  // namespace wdx
