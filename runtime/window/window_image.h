// The image of a window, or of the whole screen, copied into the shared device context: what
// print-window puts on its page.
#pragma once

#include <cstdint>

#include "runtime/model/window_pool.h"

namespace wdx {

struct ImageRectangle {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

namespace image_sizing {
inline constexpr std::uint8_t kPrinterSize = 'i';  // the image's own size in printer pixels
inline constexpr std::uint8_t kKeepAspect = 'a';   // the rectangle fitted to the image
}  // namespace image_sizing

// What a name asks for: the whole screen (a name beginning "DESKTOP"), or the window whose
// 8-byte name is the name up to its first NUL or "." (at most 8 bytes), blank-padded.
struct ImageSource {
  bool desktop = false;
  std::uint8_t window_name[kWindowNameSize] = {};
};
ImageSource image_source_of(const std::uint8_t* name);

// Copies the image stretched into the rectangle of the shared device context; the rectangle
// is first sized by the sizing letter and is answered in place. A window no record names draws
// nothing; the current window is the same afterwards. 0.
int draw_window_image(const std::uint8_t* name, ImageRectangle& rectangle, std::uint8_t sizing);

}  // namespace wdx
