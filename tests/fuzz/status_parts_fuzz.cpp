// Reads arbitrary status texts into status-bar parts and their pixel edges. Nothing may crash or
// read outside the text; the copy is the text's prefix up to its first zero byte and the bound;
// every part's text lies in the copy; the part list keeps its bound; the edges of part groups
// never fall and a stretched part is the last.
//
// Input: a u16 cell width in eighths of a pixel, then the status text.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/window/status_parts.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using wdx::fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto eighths = static_cast<std::int16_t>(data[0] | (data[1] << 8));
  // The text in a buffer of its own size, so a read past it is seen.
  const std::vector<char> text(data + 2, data + size);
  static wdx::StatusPartsText parsed;
  wdx::parse_status_parts(text.empty() ? nullptr : text.data(), text.size(), parsed);

  const std::size_t prefix = std::min(text.size(), wdx::kMostStatusText);
  const auto zero = std::find(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(prefix), '\0');
  const auto copied = static_cast<std::size_t>(zero - text.begin());
  require(parsed.length == copied);
  require(copied == 0 || std::memcmp(parsed.text.data(), text.data(), copied) == 0);
  require(parsed.text[parsed.length] == '\0');
  require(parsed.part_count <= wdx::kMostStatusParts);
  if (parsed.form == wdx::StatusForm::plain) require(parsed.part_count == 1);

  std::int32_t edge = 0;
  for (std::size_t i = 0; i < parsed.part_count; ++i) {
    const wdx::StatusPart& part = parsed.parts[i];
    require(part.text_at + part.text_length <= parsed.length);
    if (parsed.form != wdx::StatusForm::part_groups) continue;
    if (part.right_edge == wdx::kToRightEnd) {
      require(i + 1 == parsed.part_count);
      continue;
    }
    require(part.right_edge >= edge);
    edge = part.right_edge;
    if (part.live != wdx::LivePart::none) require(parsed.part_text(i)[0] == '$');
  }
  static std::array<int, wdx::kMostStatusParts> edges;
  wdx::status_part_edges(parsed, eighths, edges);
  for (std::size_t i = 0; i < parsed.part_count; ++i) {
    require(edges[i] >= -1);
    if (parsed.form == wdx::StatusForm::part_groups && i > 0 && edges[i] != -1) {
      require(edges[i] >= edges[i - 1]);
    }
  }
  return 0;
}
