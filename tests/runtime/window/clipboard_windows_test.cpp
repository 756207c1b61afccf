// set-clipboard and get-clipboard through the dispatcher, against the window system's
// clipboard: the text and its length in the block's variable area.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kSetClipboard = 53, kGetClipboard = 54;

// A block of list length 10 (or shorter), a variable area of the given room, and its text.
std::vector<std::uint8_t> clipboard_block(std::uint16_t room, const std::string& text, std::uint16_t text_length,
                                          std::uint16_t list = 10) {
  // The block is two bytes for the answer, then a list of the given length that starts with its
  // own length word, then the text area. With list 10 and room 20 the text starts at offset 12 and
  // ends before 32; the last 8 bytes keep 0xEE, so a write past the area shows.
  std::vector<std::uint8_t> block(2 + list + room + 8, 0xEE);
  put_u16le(block.data(), 0);
  put_u16le(block.data() + 2, list);
  put_u16le(block.data() + 4, 0);
  put_u16le(block.data() + 6, 0);
  put_u16le(block.data() + 8, room);
  // With list 8 the list ends at offset 10, which is already the first byte of the text area, so
  // there is no length word to fill.
  if (list >= 10) put_u16le(block.data() + 10, text_length);
  std::memset(block.data() + 2 + list, ' ', room);
  std::memcpy(block.data() + 2 + list, text.data(), std::min<std::size_t>(text.size(), room));
  return block;
}

std::string area(const std::vector<std::uint8_t>& block, std::uint16_t room, std::uint16_t list = 10) {
  return std::string(block.begin() + 2 + list, block.begin() + 2 + list + room);
}

// The bracketed answers keep failures apart from an empty text: "(closed)" when the clipboard
// can't be opened, "(none)" when it holds no CF_TEXT, and "" when it holds text of length zero.
std::string clipboard_text() {
  std::string text = "(none)";
  if (!OpenClipboard(nullptr)) return "(closed)";
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
      // The assignment copies up to the terminating zero, and has to do so while the memory is
      // still locked.
      text = bytes;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

class ClipboardRequests : public test::FreshRuntime {};

TEST_F(ClipboardRequests, SetPutsTheTextOfItsLengthAndGetReadsItBack) {
  // Length 12 covers "Hello, world", so neither the blanks nor the x characters after it may reach
  // the clipboard.
  std::vector<std::uint8_t> set = clipboard_block(20, "Hello, world  xxxxxx", 12);
  ASSERT_EQ(dispatch(kSetClipboard, set), 0);
  EXPECT_EQ(clipboard_text(), "Hello, world");
  std::vector<std::uint8_t> get = clipboard_block(20, "", 0);
  ASSERT_EQ(dispatch(kGetClipboard, get), 0);
  EXPECT_EQ(get_u16le(get.data() + 10), 12);
  EXPECT_EQ(area(get, 20), "Hello, world        ");
}

TEST_F(ClipboardRequests, GetCopiesAtMostTheAreaAndLeavesWhatFollowsIt) {
  std::vector<std::uint8_t> set = clipboard_block(30, "abcdefghijklmnopqrstuvwxyz", 26);
  ASSERT_EQ(dispatch(kSetClipboard, set), 0);
  std::vector<std::uint8_t> get = clipboard_block(10, "", 0);
  ASSERT_EQ(dispatch(kGetClipboard, get), 0);
  EXPECT_EQ(get_u16le(get.data() + 10), 10);
  EXPECT_EQ(area(get, 10), "abcdefghij");
  // The area ends at offset 22, and the 8 filler bytes from there to the end must be untouched.
  for (std::size_t i = 2 + 10 + 10; i < get.size(); ++i) EXPECT_EQ(get[i], 0xEE) << i;
}

// A length beyond the area puts the area only; a list without the length word puts nothing
// and takes no count.
TEST_F(ClipboardRequests, LengthsThatPassTheBlockAreCutToIt) {
  std::vector<std::uint8_t> set = clipboard_block(5, "12345", 900);
  ASSERT_EQ(dispatch(kSetClipboard, set), 0);
  EXPECT_EQ(clipboard_text(), "12345");
  // The area holds text, but without a length word the result is an empty CF_TEXT: "" and not
  // "(none)".
  std::vector<std::uint8_t> short_list = clipboard_block(6, "abcdef", 0, 8);
  ASSERT_EQ(dispatch(kSetClipboard, short_list), 0);
  EXPECT_EQ(clipboard_text(), "");
  std::vector<std::uint8_t> set_again = clipboard_block(5, "wxyz", 4);
  ASSERT_EQ(dispatch(kSetClipboard, set_again), 0);
  std::vector<std::uint8_t> get = clipboard_block(6, "", 0, 8);
  ASSERT_EQ(dispatch(kGetClipboard, get), 0);
  EXPECT_EQ(area(get, 6, 8), "wxyz  ");
}

TEST_F(ClipboardRequests, GetOfAClipboardWithoutTextAnswers1AndLeavesTheArea) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  // The area and the length word are preset to "keep" and 3, so that a get which clears or counts
  // despite answering 1 would be noticed.
  std::vector<std::uint8_t> get = clipboard_block(8, "keep", 3);
  EXPECT_EQ(dispatch(kGetClipboard, get), 1);
  EXPECT_EQ(area(get, 8), "keep    ");
  EXPECT_EQ(get_u16le(get.data() + 10), 3);
}

}  // namespace
}  // namespace wdx
