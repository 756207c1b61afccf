/*
 * Builds small bitmap and cursor files in memory, field by field in little-endian order, and can
 * write such bytes to disk. The bitmap builder works out the sizes of header, colour table and
 * padded row first, because the pixel offset and the file size follow from them. It then fills the
 * headers and the table and asks the spec's pixel function for each pixel. The buffers start as
 * zeros, so header fields that are not set read as 0.
 */
#include "tests/runtime/window/bmp_files.h"

#include <algorithm>
#include <cstdio>

#include "runtime/common/byte_layout.h"

namespace wdx::test {

std::vector<std::uint8_t> bmp_file(const BmpSpec& spec) {
  const std::size_t header = spec.core_header ? 12 : 40;
  const std::size_t entry = spec.core_header ? 3 : 4;
  const std::size_t table = spec.bits <= 8 ? spec.colours.size() * entry : 0;
  // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes.
  const std::size_t row = (static_cast<std::size_t>(spec.width) * spec.bits + 31) / 32 * 4;
  const std::size_t pixels_at = 14 + header + table;
  std::vector<std::uint8_t> file(pixels_at + row * static_cast<std::size_t>(spec.height), 0);
  std::uint8_t* bytes = file.data();
  if (bytes == nullptr) return file;
  bytes[0] = 'B';
  bytes[1] = 'M';
  put_u32le(bytes + 2, static_cast<std::uint32_t>(file.size()));
  put_u32le(bytes + 10, static_cast<std::uint32_t>(pixels_at));
  std::uint8_t* h = bytes + 14;
  if (spec.core_header) {
    put_u32le(h, 12);
    put_u16le(h + 4, static_cast<std::uint16_t>(spec.width));
    put_u16le(h + 6, static_cast<std::uint16_t>(spec.height));
    put_u16le(h + 8, 1);
    put_u16le(h + 10, spec.bits);
  } else {
    put_u32le(h, 40);
    put_i32le(h + 4, spec.width);
    // A negative height is how the format marks rows stored top-down.
    put_i32le(h + 8, spec.top_down ? -spec.height : spec.height);
    put_u16le(h + 12, 1);
    put_u16le(h + 14, spec.bits);
    if (spec.bits <= 8) put_u32le(h + 32, static_cast<std::uint32_t>(spec.colours.size()));
  }
  for (std::size_t i = 0; spec.bits <= 8 && i < spec.colours.size(); ++i) {
    std::uint8_t* c = bytes + 14 + header + i * entry;
    c[0] = static_cast<std::uint8_t>(spec.colours[i]);
    c[1] = static_cast<std::uint8_t>(spec.colours[i] >> 8);
    c[2] = static_cast<std::uint8_t>(spec.colours[i] >> 16);
  }
  for (int y = 0; y < spec.height; ++y) {
    // Stored bottom-up, row 0 of a picture 3 high lands in stored row 3 - 1 - 0 = 2.
    const int stored = spec.top_down ? y : spec.height - 1 - y;
    std::uint8_t* r = bytes + pixels_at + static_cast<std::size_t>(stored) * row;
    for (int x = 0; x < spec.width; ++x) {
      const std::uint32_t p = spec.pixel(x, y);
      switch (spec.bits) {
        // The leftmost pixel takes the highest bit, and the bits are ORed into a byte that started
        // as 0, so the neighbours' bits stay.
        case 1: r[x / 8] = static_cast<std::uint8_t>(r[x / 8] | ((p & 1) << (7 - x % 8))); break;
        case 4: r[x / 2] = static_cast<std::uint8_t>(r[x / 2] | ((p & 15) << (x % 2 == 0 ? 4 : 0))); break;
        case 8: r[x] = static_cast<std::uint8_t>(p); break;
        case 16: put_u16le(r + 2 * x, static_cast<std::uint16_t>(p)); break;
        case 24:
          r[3 * x] = static_cast<std::uint8_t>(p);
          r[3 * x + 1] = static_cast<std::uint8_t>(p >> 8);
          r[3 * x + 2] = static_cast<std::uint8_t>(p >> 16);
          break;
        case 32: put_u32le(r + 4 * x, p); break;
        default: break;
      }
    }
  }
  return file;
}

std::vector<std::uint8_t> cursor_file(std::uint8_t mark, std::uint8_t hot_spot) {
  std::vector<std::uint8_t> bytes(6 + 16 + 40 + 8 + 128 + 128, 0);
  put_u16le(bytes.data() + 2, 2);  // cursor
  put_u16le(bytes.data() + 4, 1);
  bytes[6] = 32;
  bytes[7] = 32;
  put_u16le(bytes.data() + 6 + 4, hot_spot);
  put_u16le(bytes.data() + 6 + 6, hot_spot);
  put_u32le(bytes.data() + 6 + 8, 40 + 8 + 256);
  put_u32le(bytes.data() + 6 + 12, 22);
  std::uint8_t* header = bytes.data() + 22;
  put_u32le(header, 40);
  put_u32le(header + 4, 32);
  // The height counts both masks, 32 rows of colour bits and 32 of AND bits.
  put_u32le(header + 8, 64);
  put_u16le(header + 12, 1);
  put_u16le(header + 14, 1);
  header[40 + 4] = header[40 + 5] = header[40 + 6] = 0xFF;  // palette: black, white
  // The AND mask is transparent but for the marked pixels, so the mark is what the cursor shows.
  std::fill(bytes.begin() + 22 + 48 + 128, bytes.end(), 0xFF);
  for (std::size_t row = 0; row < 32; ++row) {
    // With a mark of 0xF0 the first four pixels of a row are white (AND 0, colour 1) and the next
    // four transparent (AND 1, colour 0).
    header[48 + 4 * row] = mark;
    header[48 + 128 + 4 * row] = static_cast<std::uint8_t>(~mark);
  }
  return bytes;
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The close comes first in the condition so that the file is closed even after a short write.
  return std::fclose(file) == 0 && written;
}

}  // namespace wdx::test
