// The input-error messages: ten texts of at most 60 characters and the caption of their box,
// built in and replaced once from the message file that ?MSG names. The reading of that file
// is pure text work (no file, no window): it is fed the file's bytes in pieces as they are read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace wdx {

inline constexpr std::size_t kInputMessageCount = 10;
inline constexpr std::size_t kInputMessageWidth = 60;  // characters kept of a line
inline constexpr std::size_t kMessageFileNameMax = 79;
inline constexpr std::size_t kMessageFilePiece = 80;

namespace input_message {
inline constexpr int kNotNumeric = 1;
inline constexpr int kInvalidValue = 2;
inline constexpr int kOutOfRange = 3;
inline constexpr int kRequired = 4;
inline constexpr int kNotAlphabetic = 5;
inline constexpr int kTooLong = 6;
inline constexpr int kInvalidDate = 7;
inline constexpr int kEmbeddedBlanks = 8;
inline constexpr int kExitApplication = 9;
inline constexpr int kEndSession = 10;
}  // namespace input_message

struct InputMessages {
  using Slot = std::array<char, kInputMessageWidth + 1>;  // zero-terminated
  std::array<Slot, kInputMessageCount> texts{};
  Slot caption{};
  // The message file is read once, at the first text asked for.
  bool file_read = false;

  constexpr InputMessages() {
    constexpr const char* kBuiltIn[kInputMessageCount] = {
        "Input must be numeric",      "Invalid value entered",
        "Input is out of range",      "Input is required",
        "Input must be alphabetic",   "Input exceeds field size",
        "Input must be a valid date", "Input must not have embedded blanks",
        "Please exit active application", "End session"};
    for (std::size_t i = 0; i < kInputMessageCount; ++i) put(texts[i], kBuiltIn[i]);
    // '?' until the file has been looked at; the reading writes 'I' there.
    put(caption, "?nput error");
  }
  bool operator==(const InputMessages&) const = default;

  // Message 1 to 10; any other number answers an empty text.
  const char* text(int number) const {
    if (number < 1 || number > static_cast<int>(kInputMessageCount)) return "";
    return texts[static_cast<std::size_t>(number - 1)].data();
  }

 private:
  static constexpr void put(Slot& slot, const char* text) {
    std::size_t i = 0;
    for (; text[i] != '\0' && i < kInputMessageWidth; ++i) slot[i] = text[i];
    for (; i < slot.size(); ++i) slot[i] = '\0';
  }
};

// Reads a message file into the table. A line ends at a line feed, carriage returns count
// nowhere; a first line beginning with '-' is the caption; the next lines replace messages 1,
// 2, ... (an empty line keeps its built-in text); a line keeps its first 60 characters; the
// last line needs no line feed. translate_high, when given, turns each character above 127.
class MessageFileReader {
 public:
  using Translation = std::uint8_t (*)(std::uint8_t);
  explicit MessageFileReader(InputMessages& table, Translation translate_high = nullptr)
      : table_(table), translate_(translate_high) {}

  // One piece of the file; false once every message line has been read (the rest is ignored).
  bool feed(const char* bytes, std::size_t size);
  // The end of the file: a last line without a line feed counts.
  void finish();

 private:
  void end_line();

  InputMessages& table_;
  Translation translate_;
  std::array<char, kInputMessageWidth + 1> line_{};  // one more for a caption's '-'
  std::size_t line_length_ = 0;
  bool line_started_ = false;
  bool first_line_ = true;
  std::size_t messages_read_ = 0;
};

}  // namespace wdx
