// A rectangle fitted to a picture's proportions, centred in the space it was given.
#pragma once

#include <cstdint>

namespace wdx {

// Shrinks the width or the height of (x, y, w, h) so that it keeps pw : ph, and centres the
// shrunk side. A picture without a width or a height leaves the rectangle as it is. 0.
int fit_to_aspect(std::int32_t pw, std::int32_t ph, std::int16_t& x, std::int16_t& y, std::int16_t& w,
                  std::int16_t& h);

}  // namespace wdx
