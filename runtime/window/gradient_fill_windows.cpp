/*
 * Fills a rectangle by handing GDI two corner vertices and letting GradientFill blend between
 * them, across or down as colour_gradient decides. A positive corner size adds a temporary clip,
 * undone before returning.
 */
#include <windows.h>

#include "runtime/window/colour_cache.h"
#include "runtime/window/gradient_fill.h"

namespace wdx {

namespace {

// Vertex channels are 16 bits wide, so each 8-bit channel goes into the high byte: 0x80 becomes
// 0x8000.
TRIVERTEX vertex(LONG x, LONG y, std::uint32_t rgb) {
  TRIVERTEX v{};
  v.x = x;
  v.y = y;
  v.Red = static_cast<COLOR16>(GetRValue(rgb) << 8);
  v.Green = static_cast<COLOR16>(GetGValue(rgb) << 8);
  v.Blue = static_cast<COLOR16>(GetBValue(rgb) << 8);
  v.Alpha = 0;
  return v;
}

}  // namespace

int fill_gradient_in(void* dc_handle, const FrameRect& rect, std::uint8_t colour, std::int32_t corner) {
  GradientColours colours;
  HDC dc = static_cast<HDC>(dc_handle);
  if (dc == nullptr || !colour_gradient(colour, colours) || rect.right <= rect.left || rect.bottom <= rect.top) {
    return 0;
  }
  TRIVERTEX vertices[2] = {vertex(rect.left, rect.top, colours.start), vertex(rect.right, rect.bottom, colours.end)};
  GRADIENT_RECT mesh{0, 1};
  HRGN region = nullptr;
  int saved = 0;
  // The rounded frame is clipped with the corners it is drawn with, so no corner of the fill
  // shows outside it.
  if (corner > 0) {
    saved = SaveDC(dc);
    region = CreateRoundRectRgn(rect.left, rect.top, rect.right, rect.bottom, corner, corner);
    if (region != nullptr) ExtSelectClipRgn(dc, region, RGN_AND);
  }
  GradientFill(dc, vertices, 2, &mesh, 1, colours.vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
  if (corner > 0) {
    // RestoreDC brings back the caller's clip. ExtSelectClipRgn worked on a copy of the region, so
    // the region itself still has to be deleted here.
    RestoreDC(dc, saved);
    if (region != nullptr) DeleteObject(region);
  }
  return 0;
}

}  // namespace wdx
