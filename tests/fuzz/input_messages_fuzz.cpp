// Reads arbitrary message files into the input-error table. Nothing may crash or write outside a
// slot; every slot stays zero-terminated; reading in pieces of any size gives the table that a
// plain line split gives: carriage returns dropped, lines at line feeds, a first line beginning
// with '-' the caption, then at most ten lines, empty ones keeping the built-in text, each cut
// to 60 characters and translated above 127 when asked.
//
// Input: one byte (bits 0-6 the piece size less one, bit 7 the translation), then the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/converse/input_messages.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using wdx::fuzz::require;

std::uint8_t flip_high(std::uint8_t c) { return static_cast<std::uint8_t>(c ^ 0x40); }

void require_slot(const wdx::InputMessages::Slot& slot, const std::string& expected) {
  require(expected.size() <= wdx::kInputMessageWidth);
  wdx::InputMessages::Slot want{};
  std::copy(expected.begin(), expected.end(), want.begin());
  require(slot == want);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t piece = (data[0] & 0x7F) + 1u;
  const bool translate = (data[0] & 0x80) != 0;
  const std::vector<char> file(data + 1, data + size);

  wdx::InputMessages table;
  wdx::MessageFileReader reader(table, translate ? &flip_high : nullptr);
  for (std::size_t at = 0; at < file.size(); at += piece) {
    if (!reader.feed(file.data() + at, std::min(piece, file.size() - at))) break;
  }
  reader.finish();

  // The plain split.
  const wdx::InputMessages built_in;
  std::string text;
  for (const char c : file) {
    if (c == '\r') continue;
    const auto u = static_cast<std::uint8_t>(c);
    text.push_back(translate && u > 127 ? static_cast<char>(flip_high(u)) : c);
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      if (i < text.size() || i > start) lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  std::size_t line = 0;
  std::string caption(built_in.caption.data());
  if (!lines.empty() && !lines[0].empty() && lines[0][0] == '-') {
    caption = lines[0].substr(1, wdx::kInputMessageWidth);
    line = 1;
  }
  require_slot(table.caption, caption);
  for (std::size_t m = 0; m < wdx::kInputMessageCount; ++m, ++line) {
    const bool replaced = line < lines.size() && !lines[line].empty();
    require_slot(table.texts[m], replaced ? lines[line].substr(0, wdx::kInputMessageWidth)
                                          : std::string(built_in.texts[m].data()));
  }
  return 0;
}
