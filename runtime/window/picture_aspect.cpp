/*
 * Shrinks a box in place to a picture's proportions, centred along the shortened side.
 */
#include "runtime/window/picture_aspect.h"

namespace wdx {

int fit_to_aspect(std::int32_t pw, std::int32_t ph, std::int16_t& x, std::int16_t& y, std::int16_t& w,
                  std::int16_t& h) {
  // Both sizes are divisors below; the box stays unchanged here.
  if (pw <= 0 || ph <= 0) return 0;
  const std::int64_t width_at_full_height = static_cast<std::int64_t>(h) * pw / ph;
  const std::int64_t height_at_full_width = static_cast<std::int64_t>(w) * ph / pw;
  const auto fit_height = [&] {
    // Centring needs the old h, so y moves first.
    y = static_cast<std::int16_t>(y + (h - height_at_full_width) / 2);
    h = static_cast<std::int16_t>(height_at_full_width);
  };
  // A 200x100 picture in a 100x100 box: h becomes 50, y moves down 25.
  if (ph < pw && height_at_full_width <= h) {
    fit_height();
  } else if (width_at_full_height <= w) {
    x = static_cast<std::int16_t>(x + (w - width_at_full_height) / 2);
    w = static_cast<std::int16_t>(width_at_full_height);
  } else {
    fit_height();
  }
  return 0;
}

}  // namespace wdx
