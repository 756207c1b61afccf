// The built-in colours 1 to 10: their foreground and background colour records, and the red,
// green and blue that get-colour answers for them. Colour 6 is the editor's live colour and
// has no record here.
#pragma once

#include <cstdint>

namespace wdx {

// The 8-byte colour record of a built-in colour's side ('f' foreground, any other letter
// background); null for colour 6 and for an index outside 1 to 10.
const std::uint8_t* builtin_colour_record(int index, char side);
// The RGB (0x00bbggrr) a colour record stands for: system colours by their number, palette
// colours from the palette, the dot pattern as black, RGB kinds from their bytes.
std::uint32_t colour_record_rgb(const std::uint8_t* record);
// Writes two colour records (foreground, background) of kind 'r' with the colour's red,
// green and blue into out (16 bytes). 0, or 1 for colour 6 or an index outside 1 to 10.
int colour_rgb_pair(int index, std::uint8_t* out);

}  // namespace wdx
