/*
 * Builds the shared palette's colours and tells which colour counts call for palettes.
 */
#include "runtime/window/picture_palette.h"

namespace wdx {

std::array<PaletteColour, kPaletteEntries> shared_palette_colours(
    const std::array<PaletteColour, kSystemPaletteEntries>& system) {
  constexpr std::uint8_t kLevels[6] = {0, 51, 102, 153, 204, 255};
  std::array<PaletteColour, kPaletteEntries> colours{};
  for (int i = 0; i < kSystemPaletteEntries; ++i) colours[i] = system[i];
  for (int k = 0; k < kPaletteEntries - kSystemPaletteEntries; ++k) {
    // The 216 cube colours fill entries 40 to 255; k = 7 gives red 51, green 51, blue 0.
    colours[kSystemPaletteEntries + k] = {kLevels[k % 6], kLevels[(k / 6) % 6], kLevels[k / 36]};
  }
  return colours;
}

bool palette_display(std::int32_t device_colours) { return device_colours >= 17 && device_colours <= 256; }

}  // namespace wdx
