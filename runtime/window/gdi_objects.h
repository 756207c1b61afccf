// The window layer's seam to the graphics system: the fonts and system colours the model
// asks for (graphics_objects.h), and the brushes, pens and bitmaps of the colour cache; on
// Windows as GDI objects, in the native build as counted stand-ins (fonts) or values made
// from their arguments (the colour objects), so the model, the cache and their tests run
// there too.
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

// The colour cache's objects; 0 when the system refuses one. Only what these made is given to
// delete_colour_object.
GdiHandle create_solid_brush(std::uint32_t rgb);
GdiHandle create_solid_pen(std::uint32_t rgb);  // 1 pixel wide
// The 8 x 8 monochrome bitmap whose only clear bit is the bottom-right pixel, and a pattern
// brush of it.
GdiHandle create_dot_pattern_bitmap();
GdiHandle create_pattern_brush(GdiHandle bitmap);
void delete_colour_object(GdiHandle object);
// The stock hollow brush (never deleted).
GdiHandle hollow_brush_handle();
// The colour a device context shows for an RGB; dc 0: the current panel window's.
std::uint32_t nearest_colour(GdiHandle dc, std::uint32_t rgb);
// Fixes 8 x 8 pattern brushes to the panel: the brush is unrealized and the context's brush
// origin moved back by the first visible column and row modulo 8.
void align_brush_origin(GdiHandle dc, GdiHandle brush, int first_column, int first_row);
// The colour the visual theme gives edit frames in a window; false while no theme reports one.
bool theme_frame_colour(GdiHandle window, std::uint32_t& rgb);

}  // namespace wdx
