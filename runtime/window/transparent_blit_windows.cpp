// A bitmap copied with one colour left out: a monochrome mask of the transparent pixels cuts
// the source's shape out of the destination, and the masked source is laid into the hole.
#include <windows.h>

#include "runtime/window/drawing_services.h"

namespace wdx {

namespace {

HDC dc_of(GdiHandle value) { return reinterpret_cast<HDC>(static_cast<std::uintptr_t>(value)); }

// A memory context with a bitmap of its own, both deleted with it.
class WorkSurface {
 public:
  WorkSurface(HDC like, int width, int height, bool monochrome)
      : dc_(CreateCompatibleDC(like)),
        bitmap_(monochrome ? CreateBitmap(width, height, 1, 1, nullptr) : CreateCompatibleBitmap(like, width, height)) {
    if (dc_ != nullptr && bitmap_ != nullptr) old_ = SelectObject(dc_, bitmap_);
    // Monochrome bits laid on colour: 0 becomes black and 1 white, so AND keeps or clears.
    if (dc_ != nullptr) {
      SetTextColor(dc_, RGB(0, 0, 0));
      SetBkColor(dc_, RGB(255, 255, 255));
    }
  }
  ~WorkSurface() {
    if (old_ != nullptr) SelectObject(dc_, old_);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  WorkSurface(const WorkSurface&) = delete;
  WorkSurface& operator=(const WorkSurface&) = delete;
  bool ready() const { return old_ != nullptr; }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_ = nullptr;
};

}  // namespace

int transparent_blit(GdiHandle destination, GdiHandle source, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, std::uint32_t transparent_rgb) {
  HDC to = dc_of(destination);
  HDC from = dc_of(source);
  if (to == nullptr || from == nullptr || width <= 0 || height <= 0) return 0;
  SetMapMode(from, GetMapMode(to));
  WorkSurface mask(to, width, height, true);      // 1 where the source is transparent
  WorkSurface opaque(to, width, height, true);    // 1 where it is not
  WorkSurface shape(to, width, height, false);    // the source, black where transparent
  WorkSurface result(to, width, height, false);   // the destination with the source laid in
  if (!mask.ready() || !opaque.ready() || !shape.ready() || !result.ready()) return 0;
  const COLORREF background = SetBkColor(from, transparent_rgb);
  BitBlt(mask.dc(), 0, 0, width, height, from, 0, 0, SRCCOPY);
  SetBkColor(from, background);
  BitBlt(opaque.dc(), 0, 0, width, height, mask.dc(), 0, 0, NOTSRCCOPY);
  BitBlt(shape.dc(), 0, 0, width, height, from, 0, 0, SRCCOPY);
  BitBlt(shape.dc(), 0, 0, width, height, opaque.dc(), 0, 0, SRCAND);
  BitBlt(result.dc(), 0, 0, width, height, to, x, y, SRCCOPY);
  BitBlt(result.dc(), 0, 0, width, height, mask.dc(), 0, 0, SRCAND);
  BitBlt(result.dc(), 0, 0, width, height, shape.dc(), 0, 0, SRCPAINT);
  BitBlt(to, x, y, width, height, result.dc(), 0, 0, SRCCOPY);
  return 0;
}

}  // namespace wdx
