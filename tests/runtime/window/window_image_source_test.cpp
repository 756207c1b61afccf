// What a window-image name asks for: the screen, or a window name cut at NUL or "." and padded.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/window/window_image.h"

namespace wdx {
namespace {

// Feeds raw names to image_source_of and checks whether each means the screen or a window, and the
// 8-byte name that results. Each name is cut at the first NUL or full stop, or after 8 bytes, and
// filled up with spaces.
struct SourceCase {
  const char* given;
  std::size_t given_size;
  bool desktop;
  const char* window_name;  // 8 bytes
};

TEST(WindowImageSource, NameCutAtNulOrFullStopAndPadded) {
  const SourceCase cases[] = {
      {"DESKTOP .", 9, true, "DESKTOP "},
      {"DESKTOP1", 8, true, "DESKTOP1"},
      {"DESKTOP\0", 8, true, "DESKTOP "},
      {"DESK.TOP", 8, false, "DESK    "},
      {"MAIN    .", 9, false, "MAIN    "},
      {"MAIN.xyz", 8, false, "MAIN    "},
      {"AB\0junkX", 8, false, "AB      "},
      {"ABCDEFGHIJ", 10, false, "ABCDEFGH"},
      {".ABCDEFG", 8, false, "        "},
  };
  for (const SourceCase& c : cases) {
    std::uint8_t name[16] = {};
    std::memcpy(name, c.given, c.given_size);
    const ImageSource source = image_source_of(name);
    const std::string shown(c.given, c.given_size);
    EXPECT_EQ(source.desktop, c.desktop) << shown;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(source.window_name), 8), c.window_name) << shown;
  }
}

}  // namespace
}  // namespace wdx
