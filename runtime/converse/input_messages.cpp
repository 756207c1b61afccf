/*
 * Gathers the bytes of a message file into one line buffer that lasts between calls, so a line may
 * be split across two pieces. A line feed passes the buffer on to the caption or the next message
 * text and empties it. The end of the file has to be announced after the last piece, or an unended
 * last line is lost.
 */
#include "runtime/converse/input_messages.h"

#include <algorithm>
#include <cstring>

namespace wdx {

namespace {

constexpr char kCaptionMark = '-';

// The zeros after the copy end the text and wipe what a longer earlier one left.
void put_slot(InputMessages::Slot& slot, const char* text, std::size_t length) {
  const std::size_t n = std::min(length, kInputMessageWidth);
  std::memcpy(slot.data(), text, n);
  std::fill(slot.begin() + static_cast<std::ptrdiff_t>(n), slot.end(), '\0');
}

}  // namespace

bool MessageFileReader::feed(const char* bytes, std::size_t size) {
  if (bytes == nullptr) return messages_read_ < kInputMessageCount;
  for (std::size_t i = 0; i < size && messages_read_ < kInputMessageCount; ++i) {
    auto c = static_cast<std::uint8_t>(bytes[i]);
    if (c == '\r') continue;
    if (c == '\n') {
      end_line();
      continue;
    }
    line_started_ = true;
    if (line_length_ == line_.size()) continue;  // the rest of a long line is dropped
    if (c > 127 && translate_ != nullptr) c = translate_(c);
    line_[line_length_++] = static_cast<char>(c);
  }
  return messages_read_ < kInputMessageCount;
}

void MessageFileReader::finish() {
  // After a closing line feed no line is started, so no further message is counted.
  if (line_started_ && messages_read_ < kInputMessageCount) end_line();
}

void MessageFileReader::end_line() {
  const bool first = first_line_;
  first_line_ = false;
  const std::size_t length = line_length_;
  line_length_ = 0;
  line_started_ = false;
  // A caption returns before the message count moves, so the following line is still message 1.
  if (first && length > 0 && line_[0] == kCaptionMark) {
    put_slot(table_.caption, line_.data() + 1, length - 1);
    return;
  }
  InputMessages::Slot& slot = table_.texts[messages_read_++];
  if (length > 0) put_slot(slot, line_.data(), length);
}

}  // namespace wdx
