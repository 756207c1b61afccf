// What the picture cache keeps for the process: the named slots of loaded pictures, the round
// the full cache replaces them in, the palette the pictures share, which palette the shared
// device context has realized, and the image library once it was looked for.
#pragma once

#include <array>
#include <cstdint>

namespace wdx {

inline constexpr std::int16_t kPictureSlots = 200;
// The bitmap handle of a window-image picture, which has no bitmap of its own.
inline constexpr std::uintptr_t kWindowImageMarker = 1;

struct PictureSlot {
  bool named = false;  // a free slot has no name
  std::array<char, 257> name{};  // NUL-terminated
  std::uint16_t name_length = 0;
  std::uintptr_t bitmap = 0;   // HBITMAP (or kWindowImageMarker); 0 when it could not be loaded
  std::uintptr_t palette = 0;  // HPALETTE of a picture with its own palette
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::uint8_t bits = 0;
  const char* name_text() const { return name.data(); }
  bool operator==(const PictureSlot&) const = default;
};

enum class ImageLibraryState : char { not_tried = 0, available = 'y', unavailable = 'n' };

struct PictureCacheState {
  std::int16_t slot_count = 0;  // 0 until the first search, then ?IMA (1 to 200) or 200
  std::array<PictureSlot, kPictureSlots> slots{};
  std::int16_t eviction = 0;
  std::uintptr_t shared_palette = 0;
  std::int16_t device_colours = 0;  // 0 until the first bitmap file; -1 on a true-colour screen
  bool own_palette_realized = false;
  bool shared_palette_realized = false;
  ImageLibraryState library_state = ImageLibraryState::not_tried;
  std::uintptr_t library = 0;
  std::uintptr_t library_entry = 0;
  std::uintptr_t memory_dc = 0;  // the screen-compatible context pictures are drawn from, made once
  bool operator==(const PictureCacheState&) const = default;
};

}  // namespace wdx
