// The native build's fitting device: a stand-in font measures as the size it was asked for
// (16 high and half as wide when it names none), a fixed face or pitch with every character
// as wide as the average, a proportional one with its widest twice that; the stock fonts
// measure as small classic ones.
#include <cstring>

#include "runtime/window/font_device.h"
#include "runtime/window/gdi_objects.h"

namespace wdx {

namespace {

struct StockMeasure {
  StockFont font;
  FontTextMetrics metrics;
};

constexpr StockMeasure kStockMeasures[] = {
    {StockFont::default_gui, {13, 5, 11, kVariablePitchBit}}, {StockFont::ansi_variable, {13, 5, 11, kVariablePitchBit}},
    {StockFont::system, {16, 7, 14, kVariablePitchBit}},     {StockFont::ansi_fixed, {12, 8, 8, 0}},
    {StockFont::system_fixed, {16, 8, 8, 0}}};

FontTextMetrics measure_stand_in(GdiHandle font) {
  for (const StockMeasure& stock : kStockMeasures) {
    if (stock_gdi_font(stock.font) == font) return stock.metrics;
  }
  FontRequest request;
  if (!describe_gdi_font(font, request)) return {};
  FontTextMetrics metrics;
  metrics.height = request.height < 0 ? -request.height : request.height;
  if (metrics.height == 0) metrics.height = 16;
  metrics.average_width = request.width > 0 ? request.width : (metrics.height + 1) / 2;
  const bool fixed = request.pitch == 1 || std::strcmp(request.face, "Courier New") == 0;
  metrics.maximum_width = fixed ? metrics.average_width : metrics.average_width * 2;
  metrics.pitch_and_family = fixed ? 0 : kVariablePitchBit;
  return metrics;
}

class StandInFontDevice final : public FontDevice {
 public:
  void select_font(GdiHandle font) override { selected_ = font; }
  void deselect_font() override { selected_ = 0; }
  FontTextMetrics text_metrics() override { return measure_stand_in(selected_); }
  std::int32_t text_extent(const char*, int length) override {
    return length > 0 ? length * measure_stand_in(selected_).average_width : 0;
  }
  // Words of average-width characters broken onto lines as wide as the width.
  std::int32_t wrapped_text_height(const char* text, int length, std::int32_t width) override {
    const FontTextMetrics metrics = measure_stand_in(selected_);
    if (length <= 0 || metrics.average_width <= 0) return 0;
    const std::int32_t per_line = width / metrics.average_width > 0 ? width / metrics.average_width : 1;
    std::int32_t lines = 1, used = 0;
    for (int i = 0; i < length;) {
      int end = i;
      while (end < length && text[end] != ' ') ++end;
      const std::int32_t word = end - i;
      if (used > 0 && used + 1 + word > per_line) {
        ++lines;
        used = 0;
      }
      used += (used > 0 ? 1 : 0) + word;
      while (used > per_line) {
        ++lines;
        used -= per_line;
      }
      i = end + 1;
    }
    return lines * metrics.height;
  }
  bool selected_face_is(const char*) override { return true; }

 private:
  GdiHandle selected_ = 0;
};

}  // namespace

void with_font_device(const std::function<void(FontDevice&)>& work) {
  StandInFontDevice device;
  work(device);
}

void select_stock_field_font(std::int16_t) {}

}  // namespace wdx
