// The bitmap reader on files of every form it takes and on broken ones: every broken file is
// refused before anything past its bytes is read, whatever its headers claim.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/window/bmp_reader.h"
#include "tests/runtime/window/bmp_files.h"

namespace wdx {
namespace {

using test::BmpSpec;
using test::bmp_file;

// A sound picture for the given depth. Up to 8 bits the colour table is full (16 entries at 4
// bits) and entry i is i * 0x010203, so a checked colour tells which entry it came from; the pixel
// at (x, y) is index (x + y) modulo the table's size. Above 8 bits there is no table and the
// pixels differ by column.
BmpSpec spec_of(std::uint16_t bits, std::int32_t width = 5, std::int32_t height = 3) {
  BmpSpec spec;
  spec.width = width;
  spec.height = height;
  spec.bits = bits;
  if (bits <= 8) {
    const std::size_t entries = std::size_t{1} << bits;
    for (std::size_t i = 0; i < entries; ++i) spec.colours.push_back(static_cast<std::uint32_t>(i * 0x010203));
  }
  spec.pixel = [bits](int x, int y) {
    return bits <= 8 ? static_cast<std::uint32_t>((x + y) % (1 << bits)) : 0x00102030u + static_cast<std::uint32_t>(x);
  };
  return spec;
}

// One depth with the row size and the number of colours the reader must report for it.
struct DepthCase {
  std::uint16_t bits;
  std::size_t row_bytes;  // for a width of 5
  std::uint16_t colours;
};

class SoundDepths : public testing::TestWithParam<DepthCase> {};

// The builder puts nothing behind the pixels, so the pixel offset plus the pixel bytes must come
// out at exactly the file's size. A wrong header, table or row size would break that sum.
TEST_P(SoundDepths, LayOutHeadersColoursAndRows) {
  const DepthCase& c = GetParam();
  const std::vector<std::uint8_t> file = bmp_file(spec_of(c.bits));
  const BmpLayout layout = read_bmp_layout(file.data(), file.size());
  ASSERT_TRUE(layout.sound()) << static_cast<int>(layout.refusal);
  EXPECT_EQ(layout.width, 5);
  EXPECT_EQ(layout.height, 3);
  EXPECT_EQ(layout.bit_count, c.bits);
  EXPECT_EQ(layout.row_bytes, c.row_bytes);
  EXPECT_EQ(layout.pixel_bytes, c.row_bytes * 3);
  EXPECT_EQ(layout.colour_count, c.colours);
  EXPECT_EQ(layout.pixel_offset + layout.pixel_bytes, file.size());
  // Entry 1 exists only where there is a table; the depths above 8 bits expect 0 colours.
  if (c.colours > 1) {
    EXPECT_EQ(layout.colours[1], 0x010203u);
  }
}

// The row sizes show the padding for a width of 5: one bit needs 5 bits and takes 4 bytes, 16 bits
// need 10 bytes and take 12, 24 bits need 15 and take 16, while 32 bits fill their 20 bytes
// exactly.
INSTANTIATE_TEST_SUITE_P(Depths, SoundDepths,
                         testing::Values(DepthCase{1, 4, 2}, DepthCase{4, 4, 16}, DepthCase{8, 8, 256},
                                         DepthCase{16, 12, 0}, DepthCase{24, 16, 0}, DepthCase{32, 20, 0}));

TEST(BmpReader, ReadsACoreHeaderWithThreeByteColours) {
  BmpSpec spec = spec_of(4);
  spec.core_header = true;
  const std::vector<std::uint8_t> file = bmp_file(spec);
  const BmpLayout layout = read_bmp_layout(file.data(), file.size());
  ASSERT_TRUE(layout.sound());
  EXPECT_TRUE(layout.core_header);
  EXPECT_EQ(layout.file_colours, 16);
  EXPECT_EQ(layout.colours[15], 15u * 0x010203u);
  // The 16 colours take three bytes each here, so the pixels begin at 14 + 12 + 48 = 74; read as
  // four-byte entries, the table would run 16 bytes into the pixels.
  EXPECT_EQ(layout.pixel_offset, 14u + 12u + 16u * 3u);
}

TEST(BmpReader, ASizeFieldOfZeroReadsToTheEndAndALargerFileIsCut) {
  std::vector<std::uint8_t> file = bmp_file(spec_of(24));
  const std::size_t real = file.size();
  // With 0 in the size field the length handed in counts instead.
  put_u32le(&file[2], 0);
  EXPECT_EQ(bmp_bytes_to_read(file.data(), real), real);
  EXPECT_TRUE(read_bmp_layout(file.data(), file.size()).sound());
  put_u32le(&file[2], static_cast<std::uint32_t>(real));
  // The 100 bytes appended lie behind what the size field declares, so they are not to be read.
  file.resize(real + 100, 0xEE);
  EXPECT_EQ(bmp_bytes_to_read(file.data(), file.size()), real);
}

TEST(BmpReader, ATopDownPictureCountsItsRows) {
  BmpSpec spec = spec_of(8);
  spec.top_down = true;
  const std::vector<std::uint8_t> file = bmp_file(spec);
  const BmpLayout layout = read_bmp_layout(file.data(), file.size());
  ASSERT_TRUE(layout.sound());
  // The layout keeps the sign, which tells the row order; rows() gives the count without it, for
  // sizes and loops.
  EXPECT_EQ(layout.height, -3);
  EXPECT_EQ(layout.rows(), 3);
}

TEST(BmpReader, AColourTableCutShortByThePixelsKeepsWhatLiesBeforeThem) {
  // 256 colours declared, 2 written: the pixels begin right after them.
  BmpSpec spec = spec_of(8);
  // With two entries of four bytes the pixels begin at 14 + 40 + 8 = 62. The pixel function still
  // gives indices of 2 and above, which lie past the written colours.
  spec.colours.resize(2);
  std::vector<std::uint8_t> file = bmp_file(spec);
  put_u32le(&file[14 + 32], 256);
  BmpLayout layout = read_bmp_layout(file.data(), file.size());
  ASSERT_TRUE(layout.sound());
  // The declared count stays at 256 while file_colours tells how many entries the file really
  // holds; the entries between the two are black.
  EXPECT_EQ(layout.colour_count, 256);
  EXPECT_EQ(layout.file_colours, 2);
  EXPECT_EQ(layout.colours[1], 0x010203u);
  EXPECT_EQ(layout.colours[200], 0u);
  // The background of the first pixel (index 0 at the bottom-left: (0 + 2) % 256 = 2, black
  // here) is mapped over all 256 entries without going past the table.
  map_bitmap_background(layout, file.data(), 0xABCDEF);
  EXPECT_EQ(layout.colours[2], 0xABCDEFu);
  EXPECT_EQ(layout.colours[255], 0xABCDEFu);
  EXPECT_EQ(layout.colours[1], 0x010203u);
}

TEST(BmpReader, BitFieldsTakeTheirMasksFromBehindTheHeader) {
  // At 2 x 2 pixels of 16 bits the rows take 4 bytes each, so the file is 54 + 8 = 62 bytes long
  // before the masks go in.
  std::vector<std::uint8_t> file = bmp_file(spec_of(16, 2, 2));
  // Room for the masks between the header and the pixels.
  file.insert(file.begin() + 54, 12, 0);
  // The insertion moved the pixels by 12 bytes, so the size field becomes 74 and the pixel offset
  // 54 + 12 = 66. Left as they were, they would describe a file without room for the masks.
  put_u32le(&file[2], static_cast<std::uint32_t>(file.size()));
  put_u32le(&file[10], 66);
  // Compression 3 means bit fields: three 32-bit masks for red, green and blue follow the 40-byte
  // header.
  put_u32le(&file[14 + 16], 3);
  put_u32le(&file[54], 0xF800);
  put_u32le(&file[58], 0x07E0);
  put_u32le(&file[62], 0x001F);
  const BmpLayout layout = read_bmp_layout(file.data(), file.size());
  ASSERT_TRUE(layout.sound()) << static_cast<int>(layout.refusal);
  EXPECT_EQ(layout.masks[0], 0xF800u);
  EXPECT_EQ(layout.masks[2], 0x001Fu);
}

// A broken file: a sound 8-bit file with one change.
struct BrokenCase {
  const char* what;
  std::function<void(std::vector<std::uint8_t>&)> change;
  BmpRefusal refusal;
};

class BrokenFiles : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFiles, AreRefused) {
  const BrokenCase& c = GetParam();
  std::vector<std::uint8_t> file = bmp_file(spec_of(8));
  c.change(file);
  // A copy of exactly its size, so a read past it is seen by the sanitizers.
  const std::vector<std::uint8_t> exact(file);
  // An empty vector's data() may or may not be null, so the empty case passes null explicitly to
  // be the same everywhere.
  const BmpLayout layout = read_bmp_layout(exact.empty() ? nullptr : exact.data(), exact.size());
  EXPECT_FALSE(layout.sound()) << c.what;
  EXPECT_EQ(layout.refusal, c.refusal) << c.what;
}

// Both setters overwrite a little-endian field at a byte offset from the start of the file; the
// field must lie wholly inside the vector, so a case that shortens the file sets only fields that
// are left.
void set32(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) { put_u32le(&f[at], v); }
void set16(std::vector<std::uint8_t>& f, std::size_t at, std::uint16_t v) { put_u16le(&f[at], v); }

// The file each case changes is 1102 bytes long: 14 + 40 bytes of headers, 1024 of colours and 3
// rows of 8 bytes. A case that shortens it also sets the size field, to the new length or to 0,
// because otherwise the size check would refuse it before the check under test. A height of 4000
// asks for 32000 pixel bytes, far more than the 24 there. The last case puts the pixels at 54,
// just where the masks would have to be.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenFiles,
    testing::Values(
        BrokenCase{"empty", [](auto& f) { f.clear(); }, BmpRefusal::not_a_bitmap},
        BrokenCase{"shorter than the file header", [](auto& f) { f.resize(10); }, BmpRefusal::not_a_bitmap},
        BrokenCase{"no BM", [](auto& f) { f[1] = 'A'; }, BmpRefusal::not_a_bitmap},
        BrokenCase{"size field 1", [](auto& f) { set32(f, 2, 1); }, BmpRefusal::size_field_too_small},
        BrokenCase{"size field 13", [](auto& f) { set32(f, 2, 13); }, BmpRefusal::size_field_too_small},
        BrokenCase{"huge size field", [](auto& f) { set32(f, 2, 0xFFFFFFF0u); }, BmpRefusal::size_beyond_file},
        BrokenCase{"size field one past the file",
                   [](auto& f) { set32(f, 2, static_cast<std::uint32_t>(f.size() + 1)); },
                   BmpRefusal::size_beyond_file},
        BrokenCase{"only the file header", [](auto& f) { f.resize(14); set32(f, 2, 14); },
                   BmpRefusal::header_beyond_data},
        BrokenCase{"core header cut", [](auto& f) { set16(f, 14, 12); f.resize(20); set32(f, 2, 20); },
                   BmpRefusal::header_beyond_data},
        BrokenCase{"info header beyond the data", [](auto& f) { set32(f, 14, 0x7FFFFFFF); },
                   BmpRefusal::header_beyond_data},
        BrokenCase{"info header of 20 bytes", [](auto& f) { set32(f, 14, 20); }, BmpRefusal::unknown_header},
        BrokenCase{"width 0", [](auto& f) { set32(f, 18, 0); }, BmpRefusal::no_size},
        BrokenCase{"negative width", [](auto& f) { set32(f, 18, 0xFFFFFFFBu); }, BmpRefusal::no_size},
        BrokenCase{"height 0", [](auto& f) { set32(f, 22, 0); }, BmpRefusal::no_size},
        BrokenCase{"most negative height", [](auto& f) { set32(f, 22, 0x80000000u); }, BmpRefusal::no_size},
        BrokenCase{"huge width", [](auto& f) { set32(f, 18, 0x40000000u); }, BmpRefusal::no_size},
        BrokenCase{"7 bits", [](auto& f) { set16(f, 28, 7); }, BmpRefusal::unknown_bit_count},
        BrokenCase{"0 bits", [](auto& f) { set16(f, 28, 0); }, BmpRefusal::unknown_bit_count},
        BrokenCase{"run-length compressed", [](auto& f) { set32(f, 30, 1); }, BmpRefusal::compressed},
        BrokenCase{"bit fields on 8 bits", [](auto& f) { set32(f, 30, 3); }, BmpRefusal::compressed},
        BrokenCase{"PNG inside", [](auto& f) { set32(f, 30, 5); }, BmpRefusal::compressed},
        BrokenCase{"pixel offset 0", [](auto& f) { set32(f, 10, 0); }, BmpRefusal::pixel_offset_in_headers},
        BrokenCase{"pixel offset inside the info header", [](auto& f) { set32(f, 10, 30); },
                   BmpRefusal::pixel_offset_in_headers},
        BrokenCase{"pixel offset beyond the data", [](auto& f) { set32(f, 10, 0xFFFFFF00u); },
                   BmpRefusal::pixel_offset_beyond_data},
        BrokenCase{"rows beyond the data", [](auto& f) { set32(f, 22, 4000); }, BmpRefusal::pixels_beyond_data},
        BrokenCase{"wide rows beyond the data", [](auto& f) { set32(f, 18, 30000); }, BmpRefusal::pixels_beyond_data},
        BrokenCase{"last row cut", [](auto& f) { f.pop_back(); set32(f, 2, 0); }, BmpRefusal::pixels_beyond_data},
        BrokenCase{"bit fields without room for their masks",
                   [](auto& f) { set16(f, 28, 32); set32(f, 30, 3); set32(f, 10, 54); },
                   BmpRefusal::masks_beyond_pixels}));

TEST(BmpReader, AFileAboveTheLargestIsRefusedBeforeItIsRead) {
  std::vector<std::uint8_t> file = bmp_file(spec_of(24));
  put_u32le(&file[2], 0);
  BmpRefusal why = BmpRefusal::none;
  // The buffer holds only 102 bytes while the length handed in is one above the limit, so the
  // answer has to come from the file header alone. The size field is 0 to make that length the one
  // that counts.
  EXPECT_EQ(bmp_bytes_to_read(file.data(), kLargestBitmapFile + 1, &why), 0u);
  EXPECT_EQ(why, BmpRefusal::file_too_large);
}

TEST(BmpReader, OpaqueThirtyTwoBitPixelsStayAsTheyAre) {
  BmpSpec spec = spec_of(32, 2, 2);
  // The top byte is 0 in each pixel, which is taken as a picture without alpha and not as a wholly
  // transparent one; premultiplying would turn it black.
  spec.pixel = [](int, int) { return 0x00804020u; };
  std::vector<std::uint8_t> file = bmp_file(spec);
  const std::vector<std::uint8_t> before = file;
  const BmpLayout layout = read_bmp_layout(file.data(), file.size());
  EXPECT_FALSE(premultiply_alpha(layout, file.data()));
  EXPECT_EQ(file, before);
}

TEST(BmpReader, AnyAlphaPremultipliesEveryPixel) {
  BmpSpec spec = spec_of(32, 2, 1);
  // One pixel with alpha is enough to make the picture one with alpha, so the second pixel, whose
  // alpha is 0, loses its white.
  spec.pixel = [](int x, int) { return x == 0 ? 0x80FF8040u : 0x00FFFFFFu; };
  std::vector<std::uint8_t> file = bmp_file(spec);
  const BmpLayout layout = read_bmp_layout(file.data(), file.size());
  EXPECT_TRUE(premultiply_alpha(layout, file.data()));
  // The bytes lie in the order blue, green, red, alpha. The first pixel's alpha is 128, so its
  // blue becomes 64 * 128 / 255 = 32, its green 64 and its red 128.
  const std::uint8_t* p = file.data() + layout.pixel_offset;
  EXPECT_EQ(p[0], 0x40 * 0x80 / 255);  // blue
  EXPECT_EQ(p[1], 0x80 * 0x80 / 255);
  EXPECT_EQ(p[2], 0xFF * 0x80 / 255);
  EXPECT_EQ(p[3], 0x80);
  EXPECT_EQ(p[4], 0);  // alpha 0: black
  EXPECT_EQ(p[6], 0);
}

TEST(BmpReader, FourBitBackgroundsAreTheLowNibbleOfTheFirstByte) {
  BmpSpec spec = spec_of(4, 2, 1);
  spec.pixel = [](int x, int) { return x == 0 ? 3u : 5u; };  // first byte 0x35
  std::vector<std::uint8_t> file = bmp_file(spec);
  BmpLayout layout = read_bmp_layout(file.data(), file.size());
  map_bitmap_background(layout, file.data(), 0x123456);
  // The left pixel sits in the high nibble, so the background is the second pixel's index 5 and
  // not the first one's 3, whose colour must stay.
  EXPECT_EQ(layout.colours[5], 0x123456u);
  EXPECT_EQ(layout.colours[3], 3u * 0x010203u);
}

}  // namespace
}  // namespace wdx
