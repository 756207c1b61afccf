// The bitmap files that picture fields name: their headers, colour tables and pixel rows
// checked against the bytes actually read, and the changes made to them before they become
// bitmaps (premultiplied alpha, the background colour mapped). A bitmap file comes from
// outside: nothing here reads past the bytes it was given, and what does not fit is refused.
//
// File header (14 bytes) and the two info-header forms, little-endian:
//   file   0 "BM" | 2 u32 file size (0: to the end) | 10 u32 file offset of the pixels
//   core   0 u32 size (12) | 4 u16 width | 6 u16 height | 10 u16 bits; 3-byte colours B G R
//   info   0 u32 size (40+) | 4 i32 width | 8 i32 height (below 0: top-down) | 14 u16 bits |
//          16 u32 compression | 32 u32 colours used; 4-byte colours B G R 0
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"

namespace wdx {

namespace bmp_file_header {
using Signature = ByteField<0, 2>;
using FileSize = LeField<std::uint32_t, 2>;
using PixelOffset = LeField<std::uint32_t, 10>;
inline constexpr std::size_t kSize = 14;
static_assert(PixelOffset::end == kSize);
}  // namespace bmp_file_header

namespace bmp_core_header {
using HeaderSize = LeField<std::uint16_t, 0>;
using Width = LeField<std::uint16_t, 4>;
using Height = LeField<std::uint16_t, 6>;
using BitCount = LeField<std::uint16_t, 10>;
inline constexpr std::size_t kSize = 12;
inline constexpr std::size_t kColourSize = 3;
// A header whose first word is below this is the core form.
inline constexpr std::uint16_t kFirstInfoSize = 13;
static_assert(BitCount::end == kSize);
}  // namespace bmp_core_header

namespace bmp_info_header {
using HeaderSize = LeField<std::uint32_t, 0>;
using Width = LeField<std::int32_t, 4>;
using Height = LeField<std::int32_t, 8>;
using BitCount = LeField<std::uint16_t, 14>;
using Compression = LeField<std::uint32_t, 16>;
using ColoursUsed = LeField<std::uint32_t, 32>;
using Masks = ByteField<40, 12>;  // in the header from the 52-byte form on, else behind it
inline constexpr std::size_t kSize = 40;
inline constexpr std::size_t kColourSize = 4;
inline constexpr std::uint32_t kPlainPixels = 0;
inline constexpr std::uint32_t kBitFields = 3;
static_assert(ColoursUsed::end + 4 == kSize);
}  // namespace bmp_info_header

// The most bytes a bitmap file may have: a larger one is refused before anything is allocated.
inline constexpr std::uint64_t kLargestBitmapFile = 256u << 20;
// Width and height are kept as 16-bit values by the picture cache.
inline constexpr std::int32_t kLargestBitmapSide = 0x7FFF;

enum class BmpRefusal {
  none,
  not_a_bitmap,          // shorter than the file header, or no "BM"
  size_field_too_small,  // 1 to 13: smaller than the file header itself
  size_beyond_file,      // the size field claims more than the file holds
  file_too_large,
  header_beyond_data,
  unknown_header,        // an info header of 13 to 39 bytes
  no_size,               // width or height 0 or below, or too large
  unknown_bit_count,
  compressed,            // run-length, JPEG, PNG or bit fields where they cannot be
  masks_beyond_pixels,
  pixel_offset_in_headers,
  pixel_offset_beyond_data,
  pixels_beyond_data,
};

// A colour as the colour tables keep it: blue, green, red from the low byte up.
inline constexpr std::uint32_t bmp_colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<std::uint32_t>(blue) | (static_cast<std::uint32_t>(green) << 8) |
         (static_cast<std::uint32_t>(red) << 16);
}

// What a sound bitmap file holds, its offsets counted from the file's first byte.
struct BmpLayout {
  BmpRefusal refusal = BmpRefusal::not_a_bitmap;
  bool core_header = false;
  std::int32_t width = 0;
  std::int32_t height = 0;  // as in the file: below 0 the rows run top-down
  std::uint16_t bit_count = 0;
  std::uint32_t compression = bmp_info_header::kPlainPixels;
  std::array<std::uint32_t, 3> masks{};  // red, green, blue with bit fields
  // The colour table of 1-, 4- and 8-bit pictures, always of 2^bits entries: the file's
  // entries (as many as lie before the pixels), black for those it lacks.
  std::uint16_t colour_count = 0;
  std::uint16_t file_colours = 0;
  std::array<std::uint32_t, 256> colours{};
  std::size_t pixel_offset = 0;
  std::size_t row_bytes = 0;
  std::size_t pixel_bytes = 0;  // row_bytes x the number of rows, all inside the data

  bool sound() const { return refusal == BmpRefusal::none; }
  std::int32_t rows() const { return height < 0 ? -height : height; }
};

// The bytes of a file of file_length bytes to read for its bitmap (file header included),
// judged by the size field of its first 14 bytes: the size field, the whole file when it is 0,
// or 0 when the file is refused (why goes to refusal when given).
std::size_t bmp_bytes_to_read(const std::uint8_t* file_header, std::uint64_t file_length,
                              BmpRefusal* refusal = nullptr);

// Checks a whole bitmap file of length bytes and lays it out.
BmpLayout read_bmp_layout(const std::uint8_t* file, std::size_t length);

// 32-bit pixels: true when some alpha byte is not 0, after every pixel's colour was multiplied
// by its alpha (c x a / 255); false (nothing changed) when all are 0 and the picture is opaque.
bool premultiply_alpha(const BmpLayout& layout, std::uint8_t* file);

// 4- and 8-bit pictures: every colour-table entry equal to the colour of the first pixel
// becomes the replacement. Other bit counts are left alone. 0.
int map_bitmap_background(BmpLayout& layout, const std::uint8_t* file, std::uint32_t replacement);

}  // namespace wdx
