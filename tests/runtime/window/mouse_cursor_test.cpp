// The mouse cursor chosen by number and by file, what is remembered and what terminate
// leaves, over the native build's stand-in cursors (and the real ones under Wine).
#include "runtime/window/mouse_cursor.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#include <process.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/request_handlers.h"
#include "runtime/panelfile/panel_library.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/window/bmp_files.h"

namespace wdx {
namespace {

using cursor_system::Standard;

#ifdef _WIN32
int process_id() { return _getpid(); }
#else
int process_id() { return getpid(); }
#endif

// The hot spot of a cursor loaded from one of the test's files: which file it came from.
int hot_spot_of(std::uint64_t cursor) {
#ifdef _WIN32
  // GetIconInfo hands out new bitmaps that the caller must delete. A monochrome cursor has no
  // color bitmap, hence the check for null.
  ICONINFO info{};
  if (!GetIconInfo(reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(cursor)), &info)) return -1;
  DeleteObject(info.hbmMask);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  return static_cast<int>(info.xHotspot);
#else
  // The low byte of the handle holds the hot spot plus one, so a low byte of 4 gives 3.
  return static_cast<int>(cursor & 0xFF) - 1;  // the stand-in's
#endif
}

class MouseCursors : public ::testing::Test {
 protected:
  void TearDown() override {
    release_mouse_cursors();
    // An empty base means that no panel library is named, which is how the next test must start.
    panel_library_state().companion_base[0] = 0;
    for (const std::string& path : files_) std::remove(path.c_str());
  }
  // A small cursor file of this process's own (both builds' tests run at once).
  std::string cursor_file(const std::string& name, std::uint8_t mark, std::uint8_t hot_spot = 1) {
    const std::string path = temp_path(name);
    EXPECT_TRUE(test::write_file(path, test::cursor_file(mark, hot_spot)));
    // Every file written is noted so that TearDown removes it even when the test fails.
    files_.push_back(path);
    return path;
  }
  static std::string temp_path(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(process_id()) + name)).string();
  }
  // The name is passed with its length, so trailing blanks in it reach the function as part of the
  // name.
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
  // The rows build on each other. -2 answers 0 while no cursor is remembered and 1 once 6 has set
  // the wait cursor; -1 leaves that cursor in place. 11 is refused with 1 and changes nothing, 10
  // and 5 give the same cursor, and 0 and -7 forget it.
  const Case cases[] = {
      {-2, 0, 0},        {-1, 0, 0},     {6, 0, wait},  {-2, 1, kSame}, {-1, 0, wait}, {11, 1, kSame},
      {10, 0, size_we},  {5, 0, size_we}, {0, 0, 0},     {-2, 0, 0},     {3, 0, kSame}, {-7, 0, 0},
  };
  std::uint64_t before = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(set_mouse_cursor(c.number), c.answer) << c.number;
    // Number 3 is compared with its own standard cursor here; the value in its row is not used.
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
  // Trailing blanks do not count, so this is the file loaded before and its cursor comes back.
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
  // An empty name, one of blanks only, a file that does not exist and a name one character over
  // the limit. The wait cursor set before must survive each of them.
  const std::string cases[] = {"", "     ", "no_such_cursor_file.cur", too_long};
  for (const std::string& name : cases) {
    EXPECT_EQ(load(name), 1) << name.size();
    EXPECT_EQ(remembered_mouse_cursor(), before);
  }
  // A null name is refused even though the length says 4.
  EXPECT_EQ(set_cursor_from_file(nullptr, 4), 1);
}

TEST_F(MouseCursors, TerminateForgetsTheCursorsAndTheFile) {
  ASSERT_EQ(load(cursor_file("wdx_cursor_b.cur", 0x55)), 0);
  release_mouse_cursors();
  // Comparing the whole state shows that the file's name and cursor are forgotten too, not just
  // the current cursor.
  EXPECT_EQ(window_layer_state().mouse_cursor, MouseCursorState{});
  EXPECT_EQ(remembered_mouse_cursor(), 0u);
}

TEST_F(MouseCursors, TheHandlersTakeTheShapeFromTheFirstWordAndTheNameFromATextBlock) {
  std::vector<std::uint8_t> shape(4, 0);
  put_i16le(shape.data(), 6);
  EXPECT_EQ(handle_set_mouse_shape(shape.data()), 0);
  EXPECT_EQ(remembered_mouse_cursor(), cursor_system::load_standard(Standard::wait));
  put_i16le(shape.data(), 11);
  // set_mouse_cursor answers 1 for number 11, but the handler still answers 0 and the cursor stays
  // as it was.
  EXPECT_EQ(handle_set_mouse_shape(shape.data()), 0);
  EXPECT_EQ(remembered_mouse_cursor(), cursor_system::load_standard(Standard::wait));

  const std::string name = cursor_file("wdx_cursor_c.cur", 0x11);
  std::array<std::uint8_t, 4 + kMostCursorFileName + 6> block{};
  ASSERT_LE(name.size(), kMostCursorFileName);
  // Blanks fill the block behind the name, so a length that runs past the name takes in only
  // blanks, which loading ignores.
  std::fill(block.begin() + 4, block.end(), ' ');
  // The length word is six more than the name, which the blanks behind it allow for.
  put_u16le(block.data() + 2, static_cast<std::uint16_t>(name.size() + 6));
  std::copy(name.begin(), name.end(), block.begin() + 4);
  EXPECT_EQ(handle_load_cursor(block.data()), 0);
  EXPECT_NE(remembered_mouse_cursor(), cursor_system::load_standard(Standard::wait));
  // With a length of 3 the same block no longer yields a name that can be loaded.
  put_u16le(block.data() + 2, 3);
  EXPECT_EQ(handle_load_cursor(block.data()), 1);
}

// As a library "<pid>wdxcursorlib.pan" opened first leaves it.
void name_library_base(const std::string& base) {
  // The strict comparison leaves room for the closing zero, which the copy below takes along.
  ASSERT_LT(base.size(), sizeof panel_library_state().companion_base);
  std::memcpy(panel_library_state().companion_base, base.c_str(), base.size() + 1);
}

TEST_F(MouseCursors, APictureCursorComesFromTheLibrarysCursorFileElseItsAnimatedOneElseTheUpArrow) {
  // The base ends in its dot, so adding "cur" or "ani" gives the full file name.
  const std::string base = temp_path("wdxcursorlib.");
  const std::uint64_t up_arrow = cursor_system::load_standard(Standard::up_arrow);
  constexpr std::uint8_t kFromCur = 3, kFromAni = 7, kUpArrow = 0;
  struct Case {
    bool cur, ani;
    std::uint8_t from;
  };
  const Case cases[] = {{true, false, kFromCur}, {false, true, kFromAni}, {true, true, kFromCur}, {false, false, kUpArrow}};
  for (const Case& c : cases) {
    name_library_base(base);
    // The two files differ in their hot spot, 3 or 7, so the loaded cursor tells which one it came
    // from. With both present it must be 3.
    if (c.cur) cursor_file("wdxcursorlib.cur", 0x0F, kFromCur);
    if (c.ani) cursor_file("wdxcursorlib.ani", 0xF0, kFromAni);
    const std::uint64_t cursor = library_picture_cursor();
    if (c.from == kUpArrow) {
      EXPECT_EQ(cursor, up_arrow);
    } else {
      ASSERT_NE(cursor, 0u) << int{c.from};
      EXPECT_NE(cursor, up_arrow) << int{c.from};
      EXPECT_EQ(hot_spot_of(cursor), c.from) << c.cur << c.ani;
    }
    // Chosen once: the files no longer matter.
    for (const std::string& path : files_) std::remove(path.c_str());
    // The files are gone, so an equal handle below can only come from what was remembered. The
    // emptied list also lets the next row start without files.
    files_.clear();
    EXPECT_EQ(library_picture_cursor(), cursor);
    // The choice is kept until the release; without it the next row would get this row's cursor
    // again.
    release_mouse_cursors();
    EXPECT_EQ(window_layer_state().mouse_cursor, MouseCursorState{});
  }
}

TEST_F(MouseCursors, WithoutAPanelLibraryAPictureHasTheUpArrowAndNothingIsKept) {
  EXPECT_EQ(library_picture_cursor(), cursor_system::load_standard(Standard::up_arrow));
  // The state still equals a fresh one, so the up arrow given here was not recorded as a choice.
  EXPECT_EQ(window_layer_state().mouse_cursor, MouseCursorState{});
}

}  // namespace
}  // namespace wdx
