/*
 * Takes the file name from the field's initial value, reads the file into memory under a size cap,
 * then cuts it into lines that become list items. The old items are cleared only after the read
 * has succeeded, so each earlier return leaves them in place.
 */
#include "runtime/model/text_list_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/model/field_values.h"
#include "runtime/model/item_display.h"
#include "runtime/os/platform.h"
#include "runtime/panelfile/os_files.h"

namespace wdx {

namespace {

constexpr std::size_t kNameStart = 9;  // "TEXTLIST" and the separator

// The file's bytes, at most kTextListFileMost; false when its size cannot be found (a seek
// that fails counts as a file that cannot be opened).
bool read_capped(int descriptor, std::string& bytes) {
  const off_t end = lseek(descriptor, 0, SEEK_END);
  if (end < 0 || lseek(descriptor, 0, SEEK_SET) != 0) return false;
  bytes.resize(std::min(static_cast<std::size_t>(end), kTextListFileMost));
  std::size_t got = 0;
  // A read may return fewer bytes than asked for, so it is repeated. If the end comes early, the
  // final resize drops the unfilled tail.
  while (got < bytes.size()) {
    const auto n = read(descriptor, bytes.data() + got, static_cast<unsigned>(bytes.size() - got));
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return true;
}

void add_line(const char* line, std::size_t length) {
  if (length != 0 && line[length - 1] == '\r') --length;
  // The body runs once even for length 0, so a blank line still gives an empty item. A line of
  // 1200 bytes gives pieces of 511, 511 and 178.
  do {
    const std::size_t piece = std::min(length, kTextListLineMost);
    add_list_item(piece, line);
    line += piece;
    length -= piece;
  } while (length != 0);
}

}  // namespace

int fill_textlist_from_file() {
  std::size_t length = 0;
  const char* source = field_initial_value(length);
  if (source == nullptr) return 0;
  length = std::min(length, kTextListSourceMost);
  while (length != 0 && source[length - 1] == ' ') --length;
  if (length <= kNameStart) return 0;
  const std::string name(source + kNameStart, length - kNameStart);
  // c_str() would end at an embedded null and open a shorter name.
  if (name.find('\0') != std::string::npos) return 0;
  const int descriptor = open_descriptor_searched(name.c_str(), 0);
  if (descriptor < 0) return 0;
  std::string bytes;
  const bool read_whole = read_capped(descriptor, bytes);
  os::close_descriptor(descriptor);
  if (!read_whole) return 0;
  fill_list_control(nullptr, 0);
  std::size_t at = 0;
  while (at < bytes.size()) {
    const char* line = bytes.data() + at;
    const void* newline = std::memchr(line, '\n', bytes.size() - at);
    const std::size_t line_length =
        newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - line) : bytes.size() - at;
    add_line(line, line_length);
    // Steps over the newline; a file that ends in one gives no extra empty item.
    at += line_length + 1;
  }
  return 0;
}

}  // namespace wdx
