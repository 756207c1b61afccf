// Where the current picture field lies on its window, in pixels.
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/picture_aspect.h"
#include "runtime/window/picture_cache.h"
#include "runtime/window/picture_drawing.h"

#include <algorithm>

namespace wdx {

int picture_rectangle(ImageRectangle& rectangle, std::int16_t slot, std::uint8_t sizing) {
  const ControlPlace place = field_control_place();
  std::int32_t x = place.x, y = place.y;
  if (get<field_attributes::Usage>(current_field_place().definition.s2) == 'w') x = y = 0;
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
