// The colours of the palette that pictures without their own share on a palette display: the
// system's first 40 colours, then a cube of six levels per primary.
#pragma once

#include <array>
#include <cstdint>

namespace wdx {

inline constexpr int kPaletteEntries = 256;
inline constexpr int kSystemPaletteEntries = 40;

struct PaletteColour {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const PaletteColour&) const = default;
};

// The shared palette from the first 40 entries of the system palette; red changes fastest in
// the cube, then green, then blue.
std::array<PaletteColour, kPaletteEntries> shared_palette_colours(
    const std::array<PaletteColour, kSystemPaletteEntries>& system);

// Whether a screen of that many colour-table entries (-1 true colour) uses palettes at all.
bool palette_display(std::int32_t device_colours);

}  // namespace wdx
