// The device a font is fitted in: fonts selected into it, their text metrics and the extents
// of texts. On Windows the panel window's device context (the shared one when it is held),
// else the desktop's; in the native build a stand-in that measures the stand-in fonts by the
// sizes they were asked for.
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/model/graphics_objects.h"

namespace wdx {

struct FontTextMetrics {
  std::int32_t height = 0;
  std::int32_t average_width = 0;
  std::int32_t maximum_width = 0;
  std::uint8_t pitch_and_family = 0;  // bit 0 set: variable pitch
};

inline constexpr std::uint8_t kVariablePitchBit = 0x01;

class FontDevice {
 public:
  virtual ~FontDevice() = default;
  // Selects a font into the device (character extra spacing 0).
  virtual void select_font(GdiHandle font) = 0;
  // Puts the font back that the device had before the first select_font.
  virtual void deselect_font() = 0;
  virtual FontTextMetrics text_metrics() = 0;
  virtual std::int32_t text_extent(const char* text, int length) = 0;
  // The height of a text laid out with word breaks (no prefix characters) in a width of pixels.
  virtual std::int32_t wrapped_text_height(const char* text, int length, std::int32_t width) = 0;
  // Whether the selected font is of that face (the system may give another for a face it lacks).
  virtual bool selected_face_is(const char* face) = 0;
};

// Runs work on the fitting device; the device's font and spacing are put back afterwards.
void with_font_device(const std::function<void(FontDevice&)>& work);

// Selects the stock field font of a negative id into the shared device context and makes it
// current (the native build has no stock field fonts: the current font stays).
void select_stock_field_font(std::int16_t id);

}  // namespace wdx
