// Without a window system no picture is read or drawn: a slot keeps its name and no picture.
#include <cstring>

#include "runtime/window/picture_drawing.h"
#include "runtime/window/picture_sources.h"

namespace wdx {

int load_bitmap_file(std::int16_t, const PictureFieldFacts&) { return 0; }

int external_picture_op(int, std::int16_t, std::int16_t, const char* name) {
  const PictureSource source = picture_kind_of_name(name, name != nullptr ? std::strlen(name) : 0);
  return source == PictureSource::bitmap_file ? 0 : 1;
}

void delete_picture_objects(PictureSlot& slot) {
  slot.bitmap = 0;
  slot.palette = 0;
}

void release_picture_sources() {}

bool current_control_holds_capture() { return false; }

void draw_picture_field(const char*, std::uint8_t, std::size_t) {}

int draw_picture_placeholder() { return 0; }

}  // namespace wdx
