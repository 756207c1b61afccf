// Where the picture cache's pictures come from and go to on the window system: bitmap files
// made into bitmaps, window images and the image library's pictures, and the objects a slot
// holds. Without windows a slot keeps its name and no picture.
#pragma once

#include <cstdint>

#include "runtime/window/picture_cache.h"

namespace wdx {

namespace picture_op {
inline constexpr int kLoad = 1;
inline constexpr int kDraw = 2;
inline constexpr int kFree = 3;
}  // namespace picture_op

// Reads the bitmap file the slot names into it; the slot keeps its name without a bitmap when
// the file cannot be opened or is refused. 0.
int load_bitmap_file(std::int16_t slot, const PictureFieldFacts& facts);

// A window image or an image-library picture loaded, drawn or freed (found: the slot found,
// or the slot count): 1. A bitmap file, which the caller loads and draws itself: 0.
int external_picture_op(int operation, std::int16_t found, std::int16_t free_slot, const char* name);

// Deletes the bitmap and palette a bitmap-file slot holds.
void delete_picture_objects(PictureSlot& slot);
// Deletes the shared palette and unloads the image library.
void release_picture_sources();

// Whether the current field's control window holds the mouse capture (it is pressed).
bool current_control_holds_capture();

}  // namespace wdx
