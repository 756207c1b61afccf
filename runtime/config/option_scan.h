// Finding an option's value in configuration text or in a configuration file read in pieces.
//
// The key (prefix and three letters) is matched anywhere, the first occurrence counting, even
// across piece boundaries; "=" characters after it are skipped; the value runs to a
// terminator. Pure text work: the caller supplies the pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wdx {

inline constexpr std::size_t kOptionValueMax = 511;

class OptionScanner {
 public:
  // In a file every byte of value 13 or below ends a value. In configuration text the
  // text's first byte decides: when it is a control character or blank, every byte up to it
  // ends a value; otherwise every byte up to blank does.
  static OptionScanner for_file(std::string_view key);
  static OptionScanner for_text(std::string_view key, std::uint8_t first_text_byte);

  // Feeds the next piece; answers true once the scan is over (the value's terminator seen).
  bool feed(const std::uint8_t* data, std::size_t length);
  // Ends the scan at the end of the input.
  void finish();

  bool key_found() const { return state_ != State::searching; }
  // The value, cut to 511 characters; trailing blanks removed when a blank or carriage
  // return ended it.
  std::string_view value() const;

 private:
  enum class State { searching, skipping_equals, value, done };
  OptionScanner(std::string_view key, std::uint8_t terminator_limit);
  bool is_terminator(std::uint8_t byte) const { return byte <= terminator_limit_; }

  static constexpr std::size_t kKeyMax = 16;
  char key_[kKeyMax] = {};
  std::size_t key_length_ = 0;
  std::uint8_t failure_[kKeyMax] = {};  // longest proper border of each key prefix
  std::size_t matched_ = 0;
  std::uint8_t terminator_limit_;
  State state_ = State::searching;
  char value_[kOptionValueMax] = {};
  std::size_t value_length_ = 0;
  std::uint8_t terminator_ = 0;
};

}  // namespace wdx
