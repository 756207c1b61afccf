// The built-in colour records and their RGB values.
#include "runtime/model/builtin_colours.h"

#include <array>
#include <cstring>

#include "runtime/model/colour_item.h"
#include "runtime/model/graphics_objects.h"

namespace wdx {

namespace {

namespace cr = colour_record;

// The window system's colour index of system colour numbers 0 to 14: 0 is replaced before it
// is looked up, 12 is the window colour drawn with the hollow brush.
constexpr std::array<int, kHighestSystemColourNumber + 1> kSystemIndex = {5, 8, 5, 14, 13, 7, 4, 18,
                                                                          15, 20, 16, 17, 5, 23, 24};

constexpr std::array<std::uint32_t, kHighestPaletteIndex + 1> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xCCCCCC,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

}  // namespace

int system_colour_index(std::uint8_t number, int three_d_level) {
  // Numbers read from a file may be anything; past the table they are the default.
  if (number > kHighestSystemColourNumber) number = 0;
  if (number == 0) number = three_d_level != 0 ? 8 : 2;
  return kSystemIndex[number];
}

std::uint32_t palette_rgb(std::uint8_t index) { return kPalette[index <= kHighestPaletteIndex ? index : 0]; }

const std::uint8_t* builtin_colour_record(int index, char side) {
  if (index < 1 || index > kBuiltInColours || index == kEditorColour) return nullptr;
  return kBuiltInColourRecords[static_cast<std::size_t>(index - 1)][side == 'f' ? 0 : 1].data();
}

std::uint32_t colour_record_rgb(const std::uint8_t* record) {
  switch (cr::Kind::get(record)) {
    case cr::kSystem:
      // Without a window the flat look applies.
      return system_colour_rgb(system_colour_index(cr::SystemNumber::get(record), 0));
    case cr::kPalette:
      return palette_rgb(cr::PaletteIndex::get(record));
    case cr::kPattern:
      return 0;
    default:
      return make_rgb(cr::Red::get(record), cr::Green::get(record), cr::Blue::get(record));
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
