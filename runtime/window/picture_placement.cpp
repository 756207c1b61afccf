// Where the current picture field lies on its window, in pixels.
#include "runtime/window/field_controls.h"
#include "runtime/window/picture_aspect.h"
#include "runtime/window/picture_cache.h"
#include "runtime/window/picture_drawing.h"

#include <algorithm>

namespace wdx {

int picture_rectangle(ImageRectangle& rectangle, std::int16_t slot, std::uint8_t sizing) {
  const ControlPlace place = field_control_place();
  // A field of entry style 'w' has no window of its own yet: it too is placed on the panel.
  const std::int32_t x = place.x, y = place.y;
  const auto clamp16 = [](std::int32_t v) { return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -0x8000, 0x7FFF)); };
  std::int16_t fx = clamp16(x), fy = clamp16(y), fw = clamp16(place.width), fh = clamp16(place.height);
  if (sizing == picture_sizing::kKeepAspect && slot >= 0 && slot < kPictureSlots) {
    const PictureSlot& picture = picture_cache().slots[static_cast<std::size_t>(slot)];
    fit_to_aspect(picture.width, picture.height, fx, fy, fw, fh);
  }
  rectangle = {fx, fy, fx + fw, fy + fh};
  return 0;
}

}  // namespace wdx
