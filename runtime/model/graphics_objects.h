// What the model makes of the graphics system without a window: fonts (created from their
// arguments, deleted, stock fonts) and the colours of the system colour numbers. Handles cross
// it as 64-bit values, 0 for none. The window layer installs its graphics seam at start-up (GDI
// objects on Windows, counted stand-ins in the native build); without it every font is
// refused and every colour is black.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/installed.h"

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

enum class StockFont : std::uint8_t { default_gui, ansi_variable, system, ansi_fixed, system_fixed };

class GraphicsObjects {
 public:
  virtual ~GraphicsObjects() = default;

  // A new font, 0 when the system refuses it.
  virtual GdiHandle create_gdi_font(const FontRequest& /*request*/) { return 0; }

  // Deletes a font the seam created; other values (0, stock fonts, unknown values) are ignored.
  virtual void delete_gdi_font(GdiHandle /*font*/) {}
  virtual GdiHandle stock_gdi_font(StockFont /*font*/) { return 0; }

  // The low byte of the window system's version.
  virtual int window_system_major_version() { return 0; }

  // The red, green and blue (0x00bbggrr) of a system colour index (COLOR_WINDOWTEXT ...).
  virtual std::uint32_t system_colour_rgb(int /*index*/) { return 0; }
};

inline GraphicsObjects& graphics_objects() { return *installed<GraphicsObjects>(); }

inline GdiHandle create_gdi_font(const FontRequest& request) { return graphics_objects().create_gdi_font(request); }
inline void delete_gdi_font(GdiHandle font) { graphics_objects().delete_gdi_font(font); }
inline GdiHandle stock_gdi_font(StockFont font) { return graphics_objects().stock_gdi_font(font); }
inline int window_system_major_version() { return graphics_objects().window_system_major_version(); }
inline std::uint32_t system_colour_rgb(int index) { return graphics_objects().system_colour_rgb(index); }

}  // namespace wdx
