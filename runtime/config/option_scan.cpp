/*
 * Searches a byte stream for a key and collects the value behind it, one byte at a time. The match
 * position, state and partial value live in the object, so feed can stop and resume at any piece
 * boundary. The caller feeds pieces until feed answers true, or calls finish when the input runs
 * out, and then asks key_found and value.
 */
#include "runtime/config/option_scan.h"

#include <algorithm>

namespace wdx {

OptionScanner::OptionScanner(std::string_view key, std::uint8_t terminator_limit)
    : key_length_(std::min(key.size(), kKeyMax)), terminator_limit_(terminator_limit) {
  std::copy_n(key.data(), key_length_, key_);
  // Borders let a partial match fall back without rereading input, so the first occurrence
  // is found even when it overlaps a false start ("WWDXDEC").
  std::size_t border = 0;
  // For a key "ABAB" the borders are 0, 0, 1, 2: after a mismatch behind "ABA" the search goes on
  // with "A" already matched.
  for (std::size_t i = 1; i < key_length_; ++i) {
    while (border > 0 && key_[i] != key_[border]) border = failure_[border - 1];
    if (key_[i] == key_[border]) ++border;
    failure_[i] = static_cast<std::uint8_t>(border);
  }
}

OptionScanner OptionScanner::for_file(std::string_view key) { return OptionScanner(key, 13); }

OptionScanner OptionScanner::for_text(std::string_view key, std::uint8_t first_text_byte) {
  return OptionScanner(key, first_text_byte <= 32 ? first_text_byte : std::uint8_t{32});
}

bool OptionScanner::feed(const std::uint8_t* data, std::size_t length) {
  for (std::size_t i = 0; i < length && state_ != State::done; ++i) {
    const std::uint8_t byte = data[i];
    switch (state_) {
      case State::searching: {
        const char c = static_cast<char>(byte);
        while (matched_ > 0 && c != key_[matched_]) matched_ = failure_[matched_ - 1];
        if (c == key_[matched_]) ++matched_;
        if (key_length_ > 0 && matched_ == key_length_) state_ = State::skipping_equals;
        break;
      }
      // The first byte other than "=" already belongs to the value or ends it, hence the
      // fall-through; a terminator here gives an empty value.
      case State::skipping_equals:
        if (byte == '=') break;
        state_ = State::value;
        [[fallthrough]];
      case State::value:
        if (is_terminator(byte)) {
          terminator_ = byte;
          // Bytes beyond the maximum are dropped, but the scan still runs on to the terminator.
          state_ = State::done;
        } else if (value_length_ < kOptionValueMax) {
          value_[value_length_++] = static_cast<char>(byte);
        }
        break;
      case State::done:
        break;
    }
  }
  return state_ == State::done;
}

void OptionScanner::finish() {
  // A scan still searching is left as it is, so key_found stays false.
  if (state_ == State::skipping_equals || state_ == State::value) state_ = State::done;
}

std::string_view OptionScanner::value() const {
  std::size_t length = value_length_;
  if (terminator_ == ' ' || terminator_ == '\r') {
    while (length > 0 && value_[length - 1] == ' ') --length;
  }
  return {value_, length};
}

}  // namespace wdx
