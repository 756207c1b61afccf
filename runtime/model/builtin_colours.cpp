// The built-in colour records and their RGB values.
#include "runtime/model/builtin_colours.h"

#include <array>
#include <cstring>

#include "runtime/model/colour_item.h"
#include "runtime/model/graphics_objects.h"

namespace wdx {

namespace {

namespace cr = colour_record;

using Record = std::array<std::uint8_t, cr::kSize>;

constexpr Record system_colour(std::uint8_t number) { return {0, cr::kSystem, number, 0, 0, 0, 0, 0}; }
constexpr Record palette_colour(std::uint8_t index) { return {0, cr::kPalette, 0, index, 0, 0, 0, 0}; }
constexpr Record kDotPattern = {0, cr::kPattern, 0, 0, 0, 0, 0, 0};

// Colours 1 to 10, foreground and background.
constexpr std::array<std::array<Record, 2>, kBuiltInColours> kBuiltIn = {{
    {system_colour(1), system_colour(2)},
    {system_colour(3), system_colour(4)},
    {system_colour(5), system_colour(6)},
    {palette_colour(0), kDotPattern},
    {palette_colour(15), palette_colour(8)},
    {Record{}, Record{}},  // the editor's live colour
    {system_colour(13), system_colour(14)},
    {system_colour(7), system_colour(8)},
    {system_colour(9), system_colour(10)},
    {system_colour(11), system_colour(12)},
}};

// The window system's colour index of system colour numbers 1 to 14 (12 is the window colour
// drawn with the hollow brush).
constexpr std::array<int, 15> kSystemIndex = {5, 8, 5, 14, 13, 7, 4, 18, 15, 20, 16, 17, 5, 23, 24};

constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xCCCCCC,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

std::uint32_t rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8) |
         (static_cast<std::uint32_t>(blue) << 16);
}

}  // namespace

const std::uint8_t* builtin_colour_record(int index, char side) {
  if (index < 1 || index > kBuiltInColours || index == kEditorColour) return nullptr;
  return kBuiltIn[static_cast<std::size_t>(index - 1)][side == 'f' ? 0 : 1].data();
}

std::uint32_t colour_record_rgb(const std::uint8_t* record) {
  switch (cr::Kind::get(record)) {
    case cr::kSystem: {
      // System colour 0 is the button face (3D look) or the window colour; without a window
      // the flat look applies.
      std::uint8_t number = cr::SystemNumber::get(record);
      if (number == 0 || number >= kSystemIndex.size()) number = 2;
      return system_colour_rgb(kSystemIndex[number]);
    }
    case cr::kPalette:
      return kPalette[cr::PaletteIndex::get(record) & 0x0F];
    case cr::kPattern:
      return 0;
    default:
      return rgb(cr::Red::get(record), cr::Green::get(record), cr::Blue::get(record));
  }
}

int colour_rgb_pair(int index, std::uint8_t* out) {
  const std::uint8_t* foreground = builtin_colour_record(index, 'f');
  const std::uint8_t* background = builtin_colour_record(index, 'b');
  if (foreground == nullptr || background == nullptr) return 1;
  const std::uint8_t* sides[] = {foreground, background};
  for (std::size_t i = 0; i < 2; ++i) {
    std::uint8_t* record = out + i * cr::kSize;
    const std::uint32_t value = colour_record_rgb(sides[i]);
    std::memset(record, 0, cr::kSize);
    cr::Kind::put(record, cr::kRgb);
    cr::Red::put(record, static_cast<std::uint8_t>(value));
    cr::Green::put(record, static_cast<std::uint8_t>(value >> 8));
    cr::Blue::put(record, static_cast<std::uint8_t>(value >> 16));
  }
  return 0;
}

}  // namespace wdx
