// Runs the colour object cache over an arbitrary colours list, as a fonts library or
// add-memory-panel hands it over: the list is loaded, then fuzzed operations look colours up,
// force style colours and free colour 6's or every entry. Nothing may crash or read outside
// the tables; every slot answered names an entry in use with its objects; the cache's count
// of objects matches what its entries hold, and emptying it leaves none.
//
// Input: u16 list length n and n bytes of list (its first word is set to n), then operations
// of three bytes: operation, colour index, side (or 8 bytes of a style record).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/gdi_objects.h"
#include "runtime/window/window_layer_state.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using wdx::fuzz::require;

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool done() const { return at >= size; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
};

std::uint32_t objects_held() {
  const wdx::ColourObjectCache& cache = wdx::window_layer_state().colours;
  std::uint32_t held = (cache.pattern_bitmap != 0 ? 1 : 0) + (cache.info_brush != 0 ? 1 : 0);
  for (const wdx::ColourCacheEntry& entry : cache.entries) {
    if (entry.slot == 0) {
      require(entry.brush == 0 && entry.pen == 0);
      continue;
    }
    held += (entry.brush != 0 && entry.brush != wdx::hollow_brush_handle() ? 1 : 0) + (entry.pen != 0 ? 1 : 0);
  }
  return held;
}

void check_slot(std::uint8_t slot) {
  require(slot >= 1 && slot <= wdx::kColourCacheEntries);
  const wdx::ColourCacheEntry& entry = wdx::window_layer_state().colours.entries[slot - 1u];
  require(entry.slot == slot && entry.brush != 0 && entry.pen != 0);
}

void run_operation(Input& in) {
  const std::uint8_t operation = in.byte() % 8;
  const int colour = in.byte();
  const char side = (in.byte() & 1) != 0 ? 'f' : 'b';
  switch (operation) {
    case 0: check_slot(wdx::colour_slot(colour, side)); break;
    case 1: require(wdx::colour_brush(colour, side) != 0); break;
    case 2: require(wdx::colour_pen(colour, side) != 0); break;
    case 3: {
      wdx::GradientColours gradient;
      wdx::colour_gradient(colour, gradient);
      wdx::colour_background_style(colour, side);
      wdx::colour_rgb(colour, side);
      break;
    }
    case 4: {
      std::uint8_t record[8];
      for (std::uint8_t& b : record) b = in.byte();
      wdx::cache_style_colour(record);
      check_slot(wdx::colour_slot(colour, side));
      wdx::cache_style_colour(nullptr);
      break;
    }
    case 5: wdx::delete_colour_objects(); break;
    case 6: wdx::info_brush(); break;
    default: wdx::delete_all_colour_objects(); break;
  }
  require(wdx::live_colour_objects() == objects_held());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size >= 0x10000) return 0;
  wdx::delete_all_colour_objects();
  wdx::release_all_runtime_memory();
  Input in{data, size};
  const std::size_t length = std::min<std::size_t>(wdx::get_u16le(data), size - 2);
  std::vector<std::uint8_t> list(data + 2, data + 2 + length);
  if (list.size() < 2) list.resize(2);
  wdx::put_u16le(list.data(), static_cast<std::uint16_t>(list.size()));
  in.at = 2 + length;
  wdx::load_font_colour_list(list.data(), wdx::kColoursList);
  for (int steps = 0; !in.done() && steps < 400; ++steps) run_operation(in);
  wdx::delete_all_colour_objects();
  require(wdx::live_colour_objects() == 0);
  return 0;
}
