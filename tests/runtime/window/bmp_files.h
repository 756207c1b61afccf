// Bitmap files written by the tests, small and of every form the reader takes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wdx::test {

struct BmpSpec {
  std::int32_t width = 4;
  std::int32_t height = 4;  // rows top-down in the pixel function; stored bottom-up unless top_down
  std::uint16_t bits = 24;
  bool core_header = false;
  bool top_down = false;
  std::vector<std::uint32_t> colours;  // 0x00RRGGBB, for 1, 4 and 8 bits
  // The pixel at (x, y): a colour-table index for 1 to 8 bits, 0x00RRGGBB for 24 bits, 0xAARRGGBB
  // for 32 bits.
  std::function<std::uint32_t(int x, int y)> pixel = [](int, int) { return 0u; };
};

std::vector<std::uint8_t> bmp_file(const BmpSpec& spec);
// A cursor file of one 32 x 32 monochrome image; `mark` makes two files' images differ and the
// hot spot (x and y alike) tells which file a loaded cursor came from.
std::vector<std::uint8_t> cursor_file(std::uint8_t mark, std::uint8_t hot_spot = 1);

// Writes the bytes to a file; false when it could not.
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace wdx::test
