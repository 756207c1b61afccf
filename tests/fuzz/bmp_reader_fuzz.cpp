// Reads arbitrary bytes as a bitmap file. Nothing may crash or read outside the bytes; a sound
// layout lies wholly inside them (headers, colour table, every pixel row), its colour table
// has 2^bits entries for up to 8 bits, and premultiplying and mapping the background stay
// inside the pixels and the table.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/window/bmp_reader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using wdx::fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes in a buffer of their own size, so a read past them is seen.
  std::vector<std::uint8_t> file(data, data + size);
  const std::uint8_t* bytes = file.empty() ? nullptr : file.data();
  wdx::BmpRefusal why = wdx::BmpRefusal::none;
  const std::size_t wanted = wdx::bmp_bytes_to_read(bytes, file.size(), &why);
  require(wanted <= file.size());
  require((wanted == 0) == (why != wdx::BmpRefusal::none));

  wdx::BmpLayout layout = wdx::read_bmp_layout(bytes, file.size());
  if (!layout.sound()) return 0;
  require(wanted >= wdx::bmp_file_header::kSize);
  require(layout.width > 0 && layout.width <= wdx::kLargestBitmapSide);
  require(layout.rows() > 0 && layout.rows() <= wdx::kLargestBitmapSide);
  require(layout.pixel_offset >= wdx::bmp_file_header::kSize);
  require(layout.pixel_offset + layout.pixel_bytes <= wanted);
  require(layout.row_bytes % 4 == 0);
  require(layout.pixel_bytes == layout.row_bytes * static_cast<std::size_t>(layout.rows()));
  if (layout.bit_count <= 8) {
    require(layout.colour_count == (1u << layout.bit_count));
    require(layout.file_colours <= layout.colour_count);
  } else {
    require(layout.colour_count == 0);
  }
  wdx::premultiply_alpha(layout, file.data());
  wdx::map_bitmap_background(layout, file.data(), 0x00FFFFFF);
  return 0;
}
