// The window layer's seam to the graphics system: the fonts and system colours the model
// asks for (graphics_objects.h), on Windows as GDI objects, in the native build as counted
// stand-ins, so the model and its tests run there too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/model/graphics_objects.h"

namespace wdx {

class GdiObjects final : public GraphicsObjects {
 public:
  GdiHandle create_gdi_font(const FontRequest& request) override;
  void delete_gdi_font(GdiHandle font) override;
  GdiHandle stock_gdi_font(StockFont font) override;
  int window_system_major_version() override;
  std::uint32_t system_colour_rgb(int index) override;
};

// The number of created fonts not deleted yet.
std::size_t live_gdi_font_count();
// The arguments a created font was made with (face, height, width, weight, italic, underline,
// strike-out, character set); false for a value that is no live created font.
bool describe_gdi_font(GdiHandle font, FontRequest& out);

}  // namespace wdx
