// What the colour object cache keeps for the process: 50 entries of a colour's key, RGB,
// brush and pen, the objects made once (the dot pattern, the info brush), the slots it must
// remember (colour 6's sides, the forced style colour) and the slot bytes of the built-in
// colour records. Handles are 64-bit values, 0 for none, so the state is the same in both
// builds; delete_all_colour_objects deletes every object before terminate resets it.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/model/builtin_colours.h"
#include "runtime/model/graphics_objects.h"

namespace wdx {

inline constexpr std::size_t kColourCacheEntries = 50;
inline constexpr std::size_t kColourKeySize = 6;  // record bytes 1 to 6

struct ColourCacheEntry {
  std::uint8_t slot = 0;  // 1-50, 0 free
  std::array<std::uint8_t, kColourKeySize> key{};
  std::uint32_t rgb = 0;
  GdiHandle brush = 0;  // the stock hollow brush for system colour 12
  GdiHandle pen = 0;
  bool operator==(const ColourCacheEntry&) const = default;
};

struct ColourObjectCache {
  std::array<ColourCacheEntry, kColourCacheEntries> entries{};
  GdiHandle pattern_bitmap = 0;  // colour 4's background
  GdiHandle info_brush = 0;
  GdiHandle theme_frame_pen = 0;
  // A style-sheet colour that every colour_slot answers while set; its record keeps its slot.
  bool style_forced = false;
  ColourRecordBytes style_record{};
  std::array<std::uint8_t, 2> editor_slots{};  // colour 6's foreground and background
  GdiHandle focus_control = 0;  // the control that shows the focus colour
  GdiHandle control_dc = 0;     // the device context of the WM_CTLCOLOR being answered
  // The built-in records, whose byte 0 remembers the slot.
  std::array<BuiltInColourSides, kBuiltInColours> builtin = kBuiltInColourRecords;
  std::array<BuiltInColourSides, 3> library = kLibraryColourRecords;
  std::uint32_t live_objects = 0;  // brushes, pens and bitmaps made and not deleted yet
  bool operator==(const ColourObjectCache&) const = default;
};

}  // namespace wdx
