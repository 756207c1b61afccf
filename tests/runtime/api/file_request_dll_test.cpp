// The application's file-request callback called back from wdx.dll: set by code 126 as an
// application sets it, asked for the fonts library the runtime cannot find, and the library
// read once the callback has put it back.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "tests/support/test_support.h"

namespace wdx::test {
namespace {

constexpr std::int16_t kTerminate = 16, kPutFont = 30, kGetFont = 31, kSaveFonts = 32, kSetFileRequestCallback = 126;

// The callback is a plain C function that gets only a name and a code, so this global hands it the
// two full paths and takes back the record of its calls.
struct Application {
  std::vector<std::pair<std::string, int>> calls;
  std::string stash, library;
};
Application application;

// Records the call before trying the move, so a failed move still counts; 0 reports the library
// back in place, 1 that the move failed.
extern "C" int put_fonts_library_back(const char* name, int code) {
  application.calls.emplace_back(name, code);
  return MoveFileA(application.stash.c_str(), application.library.c_str()) ? 0 : 1;
}

// The lengths 8, 20, 6 and 30 start at byte 2, and the first counts the four length words
// themselves, so the sections begin at 10, 30 and 36 and the block ends at 66. A face may have at
// most 30 characters.
std::vector<std::uint8_t> font_block(std::int16_t id, const std::string& face) {
  std::vector<std::uint8_t> block(10 + 20 + 6 + 30, 0);
  const std::uint16_t lengths[] = {8, 20, 6, 30};
  for (std::size_t i = 0; i < 4; ++i) put_u16le(block.data() + 2 + 2 * i, lengths[i]);
  put_i16le(block.data() + 10, id);
  put_i16le(block.data() + 12, 8);
  put_i16le(block.data() + 14, 16);
  std::memcpy(block.data() + 30, "vb    ", 6);
  std::memset(block.data() + 36, ' ', 30);
  std::memcpy(block.data() + 36, face.data(), face.size());
  return block;
}

TEST(FileRequestThroughTheDll, TheCallbackIsAskedForTheFontsLibraryAndTheOpenTriedAgain) {
  TempDir folder;
  char home[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, home);
  ASSERT_TRUE(SetCurrentDirectoryA(folder.path().c_str()));
  std::vector<std::uint8_t> font = font_block(7, "Arial");
  ASSERT_EQ(call_wdxd(kPutFont, font.data()), 0);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(call_wdxd(kSaveFonts, none.data()), 0);
  ASSERT_EQ(call_wdxd(kTerminate, none.data()), 0);
  application.library = folder.file("fonts.WDX");
  application.stash = folder.file("kept.bin");
  ASSERT_TRUE(MoveFileA(application.library.c_str(), application.stash.c_str()));

  std::vector<std::uint8_t> hook(16, 0);
  const auto callback = reinterpret_cast<void*>(&put_fonts_library_back);
  std::memcpy(hook.data(), &callback, sizeof callback);
  EXPECT_EQ(call_wdxd(kSetFileRequestCallback, hook.data()), 0);
  // The face goes in blank, so Arial can only come from the library read back.
  std::vector<std::uint8_t> asked = font_block(7, "");
  EXPECT_EQ(call_wdxd(kGetFont, asked.data()), 0);
  EXPECT_EQ(std::string(asked.begin() + 36, asked.begin() + 41), "Arial");
  ASSERT_EQ(application.calls.size(), 1u);
  EXPECT_EQ(application.calls[0], (std::pair<std::string, int>{"fonts.WDX", 0}));

  ASSERT_EQ(call_wdxd(kTerminate, none.data()), 0);
  // Left before folder goes out of scope, as Windows does not remove a directory that is a
  // process's current one.
  SetCurrentDirectoryA(home);
}

}  // namespace
}  // namespace wdx::test
