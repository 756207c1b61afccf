// The fonts-and-colours store: the fonts and colours lists of the object area, loaded from the
// fonts library or handed over in caller memory.
#pragma once

#include <cstdint>

namespace wdx {

inline constexpr int kFontsList = 1;
inline constexpr int kColoursList = 2;

// Takes a fonts (kind 1) or colours (kind 2) record from caller memory: u16 length, then the
// items. 0.
int load_font_colour_list(const std::uint8_t* data, int kind);

}  // namespace wdx
