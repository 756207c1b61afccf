// The built-in colours 1 to 10 (and, in the library build, 251 to 253): their foreground and
// background colour records, the system colour and palette tables the records index, and the
// red, green and blue that get-colour answers for them. Colour 6 is the editor's live colour
// and has no record here.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/model/colour_item.h"

namespace wdx {

using ColourRecordBytes = std::array<std::uint8_t, colour_record::kSize>;

constexpr ColourRecordBytes system_colour_record(std::uint8_t number) {
  return {0, colour_record::kSystem, number, 0, 0, 0, 0, 0};
}
constexpr ColourRecordBytes palette_colour_record(std::uint8_t index) {
  return {0, colour_record::kPalette, 0, index, 0, 0, 0, 0};
}
constexpr ColourRecordBytes rgb_colour_record(std::uint8_t kind, std::uint8_t red, std::uint8_t green,
                                              std::uint8_t blue) {
  return {0, kind, 0, 0, red, green, blue, 0};
}

// Per colour: foreground, background.
using BuiltInColourSides = std::array<ColourRecordBytes, 2>;

inline constexpr std::array<BuiltInColourSides, kBuiltInColours> kBuiltInColourRecords = {{
    {system_colour_record(1), system_colour_record(2)},
    {system_colour_record(3), system_colour_record(4)},
    {system_colour_record(5), system_colour_record(6)},
    {palette_colour_record(0), ColourRecordBytes{0, colour_record::kPattern, 0, 0, 0, 0, 0, 0}},
    {palette_colour_record(15), palette_colour_record(8)},
    {ColourRecordBytes{}, ColourRecordBytes{}},  // the editor's live colour
    {system_colour_record(13), system_colour_record(14)},
    {system_colour_record(7), system_colour_record(8)},
    {system_colour_record(9), system_colour_record(10)},
    {system_colour_record(11), system_colour_record(12)},
}};

// The library build's colours 251 to 253; 253's background is a gradient whose second colour
// is kLibraryGradientEnd.
inline constexpr int kFirstLibraryColour = 251;
inline constexpr int kLastLibraryColour = 253;
inline constexpr std::array<BuiltInColourSides, 3> kLibraryColourRecords = {{
    {system_colour_record(1), rgb_colour_record(colour_record::kRgb, 192, 192, 192)},
    {system_colour_record(1), rgb_colour_record(colour_record::kRgb, 240, 240, 255)},
    {system_colour_record(1), rgb_colour_record(colour_record::kGradient, 183, 211, 252)},
}};
inline constexpr ColourRecordBytes kLibraryGradientEnd = rgb_colour_record(colour_record::kGradientHorizontal, 240, 240, 255);

inline constexpr std::uint8_t kHighestSystemColourNumber = 14;
inline constexpr std::uint8_t kHollowSystemColourNumber = 12;  // window colour, transparent brush
inline constexpr std::uint8_t kHighestPaletteIndex = 15;

// The window system's colour index (COLOR_WINDOWTEXT ...) of a system colour number; a number
// outside 1 to 14 counts as 0: the button face at a 3-D level other than 0, else the window.
int system_colour_index(std::uint8_t number, int three_d_level);
// The RGB (0x00bbggrr) of a palette index; an index above 15 counts as 0.
std::uint32_t palette_rgb(std::uint8_t index);
inline constexpr std::uint32_t make_rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8) |
         (static_cast<std::uint32_t>(blue) << 16);
}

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
