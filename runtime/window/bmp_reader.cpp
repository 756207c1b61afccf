/*
 * Checks a bitmap file held in memory against its real length and turns its headers into a layout
 * that the later pixel and colour changes rely on. The size check runs first and needs only the
 * first 14 bytes, so it can also be used before the rest is read. Later checks make the reads and
 * subtractions after them valid, so their order matters. The alpha change alters pixels in the
 * buffer, the background change only colours in the layout.
 */
#include "runtime/window/bmp_reader.h"

#include <algorithm>

namespace wdx {

namespace {

namespace ff = bmp_file_header;
namespace core = bmp_core_header;
namespace info = bmp_info_header;

BmpLayout refused(BmpRefusal why) {
  BmpLayout layout;
  layout.refusal = why;
  return layout;
}

bool known_bit_count(std::uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The 16-bit default of plain pixels: five bits each.
constexpr std::array<std::uint32_t, 3> kMasks555 = {0x7C00, 0x03E0, 0x001F};
constexpr std::array<std::uint32_t, 3> kMasks888 = {0xFF0000, 0x00FF00, 0x0000FF};

}  // namespace

std::size_t bmp_bytes_to_read(const std::uint8_t* file_header, std::uint64_t file_length, BmpRefusal* refusal) {
  const auto answer = [&](BmpRefusal why, std::size_t bytes) {
    if (refusal != nullptr) *refusal = why;
    return bytes;
  };
  if (file_header == nullptr || file_length < ff::kSize || file_header[0] != 'B' || file_header[1] != 'M') {
    return answer(BmpRefusal::not_a_bitmap, 0);
  }
  const std::uint64_t size_field = ff::FileSize::get(file_header);
  // For a file of 1000 bytes, a size field of 0 gives 1000, 900 gives 900 and leaves out the last
  // 100, and 1200 is refused.
  const std::uint64_t wanted = size_field == 0 ? file_length : size_field;
  if (wanted < ff::kSize) return answer(BmpRefusal::size_field_too_small, 0);
  if (wanted > file_length) return answer(BmpRefusal::size_beyond_file, 0);
  if (wanted > kLargestBitmapFile) return answer(BmpRefusal::file_too_large, 0);
  return answer(BmpRefusal::none, static_cast<std::size_t>(wanted));
}

BmpLayout read_bmp_layout(const std::uint8_t* file, std::size_t length) {
  BmpRefusal why = BmpRefusal::none;
  const std::size_t data_length = bmp_bytes_to_read(file, length, &why);
  if (data_length == 0) return refused(why);

  BmpLayout layout;
  const std::size_t header_at = ff::kSize;
  // data_length is at least 14 here, so the subtraction cannot wrap. Two bytes are enough to tell
  // the header forms apart; the other fields are read only after the size test of their own form.
  if (data_length - header_at < 2) return refused(BmpRefusal::header_beyond_data);
  const std::uint8_t* header = file + header_at;
  std::size_t header_size = 0;
  std::size_t colour_size = 0;
  std::uint32_t colours_used = 0;
  if (core::HeaderSize::get(header) < core::kFirstInfoSize) {
    header_size = core::kSize;
    if (data_length - header_at < header_size) return refused(BmpRefusal::header_beyond_data);
    layout.core_header = true;
    layout.width = core::Width::get(header);
    layout.height = core::Height::get(header);
    layout.bit_count = core::BitCount::get(header);
    colour_size = core::kColourSize;
  } else {
    if (data_length - header_at < 4) return refused(BmpRefusal::header_beyond_data);
    const std::uint32_t declared = info::HeaderSize::get(header);
    if (declared < info::kSize) return refused(BmpRefusal::unknown_header);
    if (declared > data_length - header_at) return refused(BmpRefusal::header_beyond_data);
    header_size = declared;
    layout.width = info::Width::get(header);
    layout.height = info::Height::get(header);
    layout.bit_count = info::BitCount::get(header);
    layout.compression = info::Compression::get(header);
    colours_used = info::ColoursUsed::get(header);
    colour_size = info::kColourSize;
  }
  // The lower bound on the height also keeps out the most negative 32-bit value, which rows()
  // could not negate.
  if (layout.width <= 0 || layout.width > kLargestBitmapSide || layout.height == 0 ||
      layout.height < -kLargestBitmapSide || layout.height > kLargestBitmapSide) {
    return refused(BmpRefusal::no_size);
  }
  if (!known_bit_count(layout.bit_count)) return refused(BmpRefusal::unknown_bit_count);
  const bool bit_fields = layout.compression == info::kBitFields;
  if (layout.compression != info::kPlainPixels && !(bit_fields && (layout.bit_count == 16 || layout.bit_count == 32))) {
    return refused(BmpRefusal::compressed);
  }

  const std::size_t headers_end = header_at + header_size;
  const std::uint64_t pixel_offset = ff::PixelOffset::get(file);
  // From here on the pixel offset is no smaller than headers_end; the unsigned subtractions for
  // the masks and the colour table depend on that.
  if (pixel_offset < headers_end) return refused(BmpRefusal::pixel_offset_in_headers);
  if (pixel_offset > data_length) return refused(BmpRefusal::pixel_offset_beyond_data);
  layout.pixel_offset = static_cast<std::size_t>(pixel_offset);
  // What lies between the headers and the pixels: the masks, then the colour table.
  std::size_t table_at = headers_end;
  if (bit_fields) {
    // A header of 52 bytes or more holds the masks itself. Behind a shorter one they are the next
    // 12 bytes, which must end before the pixels begin.
    if (header_size >= info::Masks::end) {
      table_at = headers_end;
      for (std::size_t i = 0; i < 3; ++i) layout.masks[i] = get_u32le(header + info::Masks::offset + 4 * i);
    } else {
      if (layout.pixel_offset - headers_end < info::Masks::size) return refused(BmpRefusal::masks_beyond_pixels);
      for (std::size_t i = 0; i < 3; ++i) layout.masks[i] = get_u32le(file + headers_end + 4 * i);
      table_at = headers_end + info::Masks::size;
    }
  } else {
    layout.masks = layout.bit_count == 16 ? kMasks555 : kMasks888;
  }

  if (layout.bit_count <= 8) {
    const std::size_t full = std::size_t{1} << layout.bit_count;
    std::size_t declared = colours_used == 0 || colours_used > full ? full : colours_used;
    // With 8 bits and a 40-byte header the table starts at 54. Pixels at 118 leave room for (118 -
    // 54) / 4 = 16 entries, so at most 16 are read and the other 240 of the 256 stay black.
    const std::size_t room = (layout.pixel_offset - table_at) / colour_size;
    declared = std::min(declared, room);
    layout.colour_count = static_cast<std::uint16_t>(full);
    layout.file_colours = static_cast<std::uint16_t>(declared);
    for (std::size_t i = 0; i < declared; ++i) {
      const std::uint8_t* entry = file + table_at + i * colour_size;
      layout.colours[i] = bmp_colour(entry[2], entry[1], entry[0]);
    }
  }

  const std::uint64_t row_bits = static_cast<std::uint64_t>(layout.width) * layout.bit_count;
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes.
  const std::uint64_t row_bytes = (row_bits + 31) / 32 * 4;
  const std::uint64_t pixel_bytes = row_bytes * static_cast<std::uint64_t>(layout.rows());
  if (pixel_bytes > data_length - layout.pixel_offset) return refused(BmpRefusal::pixels_beyond_data);
  layout.row_bytes = static_cast<std::size_t>(row_bytes);
  layout.pixel_bytes = static_cast<std::size_t>(pixel_bytes);
  // A new layout starts out refused, so sound() becomes true only here, after the last check.
  layout.refusal = BmpRefusal::none;
  return layout;
}

bool premultiply_alpha(const BmpLayout& layout, std::uint8_t* file) {
  if (!layout.sound() || layout.bit_count != 32) return false;
  std::uint8_t* pixels = file + layout.pixel_offset;
  const std::size_t row_pixels = static_cast<std::size_t>(layout.width);
  bool any_alpha = false;
  // This pass only looks, and must come before any pixel changes: with all alpha bytes 0,
  // multiplying would turn the whole picture black.
  for (std::size_t row = 0; row < static_cast<std::size_t>(layout.rows()) && !any_alpha; ++row) {
    const std::uint8_t* p = pixels + row * layout.row_bytes;
    for (std::size_t i = 0; i < row_pixels; ++i) {
      if (p[i * 4 + 3] != 0) {
        any_alpha = true;
        break;
      }
    }
  }
  if (!any_alpha) return false;
  for (std::size_t row = 0; row < static_cast<std::size_t>(layout.rows()); ++row) {
    std::uint8_t* p = pixels + row * layout.row_bytes;
    for (std::size_t i = 0; i < row_pixels; ++i, p += 4) {
      const unsigned alpha = p[3];
      // A colour value of 200 with alpha 128 becomes 25600 / 255 = 100. The alpha byte itself
      // stays, so a second call would darken the pixels again.
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] * alpha / 255);
    }
  }
  return true;
}

int map_bitmap_background(BmpLayout& layout, const std::uint8_t* file, std::uint32_t replacement) {
  if (!layout.sound() || (layout.bit_count != 4 && layout.bit_count != 8)) return 0;
  const std::uint8_t first = file[layout.pixel_offset];
  const std::uint8_t index = layout.bit_count == 8 ? first : static_cast<std::uint8_t>(first & 0x0F);
  // Copied out first, because the loop overwrites this very entry.
  const std::uint32_t background = layout.colours[index];
  for (std::size_t i = 0; i < layout.colour_count; ++i) {
    // Entries are compared by colour, not by index, so duplicates change together. When the
    // background is black, this includes the black entries that fill up a short table.
    if (layout.colours[i] == background) layout.colours[i] = replacement;
  }
  return 0;
}

}  // namespace wdx
