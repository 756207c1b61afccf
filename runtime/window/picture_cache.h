// The picture cache: pictures of picture fields loaded once per name into a fixed table of
// named slots shared by every panel of the process, and the field facts that choose and load
// them. The bitmap files and the image library behind it are the window system's
// (picture_sources.h); without windows a slot keeps its name and no picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/window/picture_cache_state.h"
#include "runtime/window/picture_names.h"

namespace wdx {

PictureCacheState& picture_cache();

// The picture kinds of attribute byte 30 that the cache and the drawing tell apart.
namespace picture_kind {
inline constexpr std::uint8_t kPlain = 0;
inline constexpr std::uint8_t kOwnPalette = 1;
inline constexpr std::uint8_t kFirstButton = 2;
inline constexpr std::uint8_t kCustomControl = 5;
inline constexpr std::uint8_t kSplitter = 6;
inline constexpr std::uint8_t kLastDrawn = 10;
inline constexpr std::uint8_t kHiddenWindow = 0x80;  // the field's child window was hidden
}  // namespace picture_kind

namespace picture_sizing {
inline constexpr std::uint8_t kStretch = 'f';
inline constexpr std::uint8_t kKeepAspect = 'a';
inline constexpr std::uint8_t kFieldToPicture = 'i';
inline constexpr std::uint8_t kCaptionOnly = 't';
}  // namespace picture_sizing

// Attribute byte 38.
inline constexpr std::uint8_t kAlternateNames = 0x20;
inline constexpr std::uint8_t kMapBackground = 0x80;

// What the cache reads of the current picture field.
struct PictureFieldFacts {
  bool field = false;            // a current field with its records
  std::uint8_t kind = 0;         // attribute byte 30
  std::uint8_t flags38 = 0;
  std::uint8_t sizing = 0;       // attribute byte 61
  std::uint8_t entry_style = 0;  // attribute byte 65
  std::uint8_t frame_style = 0;  // attribute byte 72
  std::size_t name_length = 12;  // base word 15 as picture_name_length_of reads it
  bool greyed = false;           // display protection 'g'
  bool pressed = false;          // its control holds the mouse capture
};
PictureFieldFacts current_picture_facts();

// The slot count, reading ?IMA at the first call.
std::int16_t picture_slot_count();

// What find_cached_picture found: the name (NUL-terminated, at most 256 characters), its
// length and offset within the value, and the first free slot (-1 none).
struct CachedPictureName {
  char name[kLongestPictureName + 1] = {};
  std::size_t length = 0;
  std::size_t offset = 0;
  std::int16_t free_slot = -1;
};
// The slot of the picture the current field's value names, or the slot count when it is not
// cached. With sizing 't' only the length and offset are reported and the answer is 0.
std::int16_t find_cached_picture(const char* value, std::size_t length, CachedPictureName& found);

// Loads the current field's picture into the cache (when it is not there, or the palette rules
// ask for it again).
void load_picture(const char* value, std::size_t length);

// Lets a slot's picture go and clears the slot. 0.
int free_picture_slot(std::int16_t slot);
// Frees every slot, the shared palette and the image library. 0.
int free_picture_cache();

// The current field's colour id: its own, else its panel's unless that is 4, else its window's.
std::int16_t field_colour_id();

}  // namespace wdx
