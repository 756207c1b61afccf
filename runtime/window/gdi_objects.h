// The window layer's seam to the graphics system for what the model makes without a window:
// fonts (created from their arguments, deleted, stock fonts) and the colours of the system
// colour numbers. Handles cross it as 64-bit values, 0 for none. On Windows these are GDI
// objects; the native build hands out counted stand-ins, so the model and its tests run there.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

using GdiHandle = std::uint64_t;

inline constexpr std::size_t kFontFaceMax = 31;  // characters of a face name

// The arguments of a font creation.
struct FontRequest {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;  // tenths of a degree
  std::int32_t orientation = 0;
  std::int32_t weight = 0;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  std::uint8_t character_set = 0;
  std::uint8_t output_precision = 0;
  std::uint8_t clip_precision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitch = 0;  // 1 fixed, 2 variable
  char face[kFontFaceMax + 1] = {};  // empty: no face
};

// A new font, 0 when the system refuses it.
GdiHandle create_gdi_font(const FontRequest& request);
// Deletes a font this seam created; other values (0, stock fonts, unknown values) are ignored.
void delete_gdi_font(GdiHandle font);
// The number of created fonts not deleted yet.
std::size_t live_gdi_font_count();
// The arguments a created font was made with (face, height, width, weight, italic, underline,
// strike-out, character set); false for a value that is no live created font.
bool describe_gdi_font(GdiHandle font, FontRequest& out);

enum class StockFont : std::uint8_t { default_gui, ansi_variable, system, ansi_fixed, system_fixed };
GdiHandle stock_gdi_font(StockFont font);

// The low byte of the window system's version.
int window_system_major_version();

// The red, green and blue (0x00bbggrr) of a system colour index (COLOR_WINDOWTEXT ...).
std::uint32_t system_colour_rgb(int index);

}  // namespace wdx
