// A multi-line system entry that shows a text file: "TEXTFILE=" and the file's name as its
// initial value.
//
// Decisions where the text leaves room:
// - A file larger than kLargestTextFile, or one whose size or start cannot be sought, counts as
//   one that cannot be opened: the entry shows its name.
// - A read that comes short ends the text where it stopped.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/converse/control_calls.h"
#include "runtime/converse/control_display.h"
#include "runtime/panelfile/os_files.h"

namespace wdx {

namespace {

constexpr std::size_t kPrefix = 9;  // "TEXTFILE="
constexpr std::uint16_t kPiece = 32768;
constexpr std::uint32_t kSeekFailed = 0xFFFFFFFF;
constexpr int kFromEnd = 2;
constexpr int kFromStart = 0;

// The whole file's text, or false when it cannot be read whole.
bool read_text_file(const std::string& name, std::vector<char>& text) {
  const int slot = open_file_searched(name.c_str(), 0);
  if (slot < 0) return false;
  const std::uint32_t size = seek_file_handle(slot, 0, kFromEnd);
  if (size == kSeekFailed || size > kLargestTextFile || seek_file_handle(slot, 0, kFromStart) != 0) {
    close_file_handle(slot);
    return false;
  }
  text.assign(std::size_t{size} + 1, 0);
  std::uint32_t read = 0;
  while (read < size) {
    const auto want = static_cast<std::uint16_t>(std::min<std::uint32_t>(kPiece, size - read));
    const std::uint16_t got = read_file_handle(slot, text.data() + read, want);
    read += got;
    if (got < want) break;
  }
  text[read] = 0;
  close_file_handle(slot);
  return true;
}

}  // namespace

int load_text_file_into_entry(const char* value, std::size_t length) {
  if (value == nullptr || length <= kPrefix) return 0;
  std::size_t end = length;
  while (end > kPrefix && (value[end - 1] == ' ' || value[end - 1] == 0)) --end;
  std::string name(value + kPrefix, end - kPrefix);
  name.resize(std::strlen(name.c_str()));
  std::vector<char> text;
  if (name.empty() || !read_text_file(name, text)) {
    text.assign(name.begin(), name.end());
    text.push_back(0);
  }
  control_calls().put_edit_text(text.data(), -1);
  return 0;
}

}  // namespace wdx
