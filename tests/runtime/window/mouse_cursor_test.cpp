// The mouse cursor chosen by number and by file, what is remembered and what terminate
// leaves, over the native build's stand-in cursors (and the real ones under Wine).
#include "runtime/window/mouse_cursor.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/request_handlers.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {
namespace {

using cursor_system::Standard;

#ifdef _WIN32
int process_id() { return _getpid(); }
#else
int process_id() { return getpid(); }
#endif

class MouseCursors : public ::testing::Test {
 protected:
  void TearDown() override {
    release_mouse_cursors();
    for (const std::string& path : files_) std::remove(path.c_str());
  }
  // A small cursor file of the 32 x 32 monochrome form; `mark` makes two files differ.
  std::string cursor_file(const std::string& name, std::uint8_t mark) {
    // Both builds' tests run at once: a file of this process's own.
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::to_string(process_id()) + name)).string();
    std::vector<std::uint8_t> bytes(6 + 16 + 40 + 8 + 128 + 128, 0);
    put_u16le(bytes.data() + 2, 2);  // cursor
    put_u16le(bytes.data() + 4, 1);
    bytes[6] = 32;
    bytes[7] = 32;
    put_u16le(bytes.data() + 6 + 4, 1);  // hot spot
    put_u16le(bytes.data() + 6 + 6, 1);
    put_u32le(bytes.data() + 6 + 8, 40 + 8 + 256);
    put_u32le(bytes.data() + 6 + 12, 22);
    std::uint8_t* header = bytes.data() + 22;
    put_u32le(header, 40);
    put_u32le(header + 4, 32);
    put_u32le(header + 8, 64);
    put_u16le(header + 12, 1);
    put_u16le(header + 14, 1);
    bytes[22 + 40 + 4] = 0xFF;  // palette: black, white
    bytes[22 + 40 + 5] = 0xFF;
    bytes[22 + 40 + 6] = 0xFF;
    for (std::size_t i = 0; i < 128; ++i) bytes[22 + 48 + i] = static_cast<std::uint8_t>(i % 4 == 0 ? mark : 0);
    std::fill(bytes.begin() + 22 + 48 + 128, bytes.end(), 0xFF);  // AND mask: transparent
    bytes[0] = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    files_.push_back(path);
    return path;
  }
  static int load(const std::string& name) { return set_cursor_from_file(name.data(), name.size()); }
  std::vector<std::string> files_;
};

TEST_F(MouseCursors, NumbersChooseTheStandardCursorsAndWhatIsRemembered) {
  struct Case {
    std::int16_t number;
    int answer;
    std::uint64_t remembered;  // after the call; ~0: as before
  };
  constexpr std::uint64_t kSame = ~std::uint64_t{0};
  const std::uint64_t wait = cursor_system::load_standard(Standard::wait);
  const std::uint64_t size_we = cursor_system::load_standard(Standard::size_we);
  const Case cases[] = {
      {-2, 0, 0},        {-1, 0, 0},     {6, 0, wait},  {-2, 1, kSame}, {-1, 0, wait}, {11, 1, kSame},
      {10, 0, size_we},  {5, 0, size_we}, {0, 0, 0},     {-2, 0, 0},     {3, 0, kSame}, {-7, 0, 0},
  };
  std::uint64_t before = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(set_mouse_cursor(c.number), c.answer) << c.number;
    if (c.number == 3) {
      EXPECT_EQ(remembered_mouse_cursor(), cursor_system::load_standard(Standard::size_ns));
    } else {
      EXPECT_EQ(remembered_mouse_cursor(), c.remembered == kSame ? before : c.remembered) << c.number;
    }
    before = remembered_mouse_cursor();
  }
  const std::uint64_t one = cursor_system::load_standard(Standard::up_arrow);
  set_mouse_cursor(1);
  EXPECT_EQ(remembered_mouse_cursor(), one);
  set_mouse_cursor(7);
  EXPECT_EQ(remembered_mouse_cursor(), cursor_system::load_standard(Standard::size_nwse));
}

TEST_F(MouseCursors, TheFileLoadedLastIsRememberedAgainAfterTheCursorWasForgotten) {
  const std::string first = cursor_file("wdx_cursor_a.cur", 0xAA);
  ASSERT_EQ(load(first), 0);
  const std::uint64_t file_cursor = remembered_mouse_cursor();
  ASSERT_NE(file_cursor, 0u);
  set_mouse_cursor(0);
  EXPECT_EQ(remembered_mouse_cursor(), 0u);
  EXPECT_EQ(load(first + "   "), 0);
  EXPECT_EQ(remembered_mouse_cursor(), file_cursor);  // loaded once: the same cursor
  set_mouse_cursor(6);
  EXPECT_EQ(load(first), 0);
  EXPECT_EQ(remembered_mouse_cursor(), file_cursor);
}

TEST_F(MouseCursors, ANameThatCannotBeLoadedAnswersOneAndChangesNothing) {
  set_mouse_cursor(6);
  const std::uint64_t before = remembered_mouse_cursor();
  const std::string too_long(kMostCursorFileName + 1, 'x');
  const std::string cases[] = {"", "     ", "no_such_cursor_file.cur", too_long};
  for (const std::string& name : cases) {
    EXPECT_EQ(load(name), 1) << name.size();
    EXPECT_EQ(remembered_mouse_cursor(), before);
  }
  EXPECT_EQ(set_cursor_from_file(nullptr, 4), 1);
}

TEST_F(MouseCursors, TerminateForgetsTheCursorsAndTheFile) {
  ASSERT_EQ(load(cursor_file("wdx_cursor_b.cur", 0x55)), 0);
  release_mouse_cursors();
  EXPECT_EQ(window_layer_state().mouse_cursor, MouseCursorState{});
  EXPECT_EQ(remembered_mouse_cursor(), 0u);
}

TEST_F(MouseCursors, TheHandlersTakeTheShapeFromTheFirstWordAndTheNameFromATextBlock) {
  std::vector<std::uint8_t> shape(4, 0);
  put_i16le(shape.data(), 6);
  EXPECT_EQ(handle_set_mouse_shape(shape.data()), 0);
  EXPECT_EQ(remembered_mouse_cursor(), cursor_system::load_standard(Standard::wait));
  put_i16le(shape.data(), 11);
  EXPECT_EQ(handle_set_mouse_shape(shape.data()), 0);
  EXPECT_EQ(remembered_mouse_cursor(), cursor_system::load_standard(Standard::wait));

  const std::string name = cursor_file("wdx_cursor_c.cur", 0x11);
  std::array<std::uint8_t, 4 + kMostCursorFileName + 6> block{};
  ASSERT_LE(name.size(), kMostCursorFileName);
  std::fill(block.begin() + 4, block.end(), ' ');
  put_u16le(block.data() + 2, static_cast<std::uint16_t>(name.size() + 6));
  std::copy(name.begin(), name.end(), block.begin() + 4);
  EXPECT_EQ(handle_load_cursor(block.data()), 0);
  EXPECT_NE(remembered_mouse_cursor(), cursor_system::load_standard(Standard::wait));
  put_u16le(block.data() + 2, 3);
  EXPECT_EQ(handle_load_cursor(block.data()), 1);
}

}  // namespace
}  // namespace wdx
