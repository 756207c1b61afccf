// The flow of a text over the lines of a repeated field, over any line texts, widths, rows,
// current lines and cursors. Nothing is written past the lines; a flow keeps every non-blank
// character in order, and one that refuses or moves nothing leaves the lines as they were.
//
// Input: width (byte, 0 to 63), rows (byte, 0 to 15), current line, cursor, the operations (one
// byte each until a 0xFF), then the lines' bytes (blank-filled when short).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/converse/text_flow_lines.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using wdx::FlowLines;
using wdx::FlowResult;
using wdx::fuzz::require;

constexpr char kGuard = '\x5A';
constexpr std::size_t kGuardSize = 16;

std::string non_blank(const char* lines, std::size_t size) {
  std::string kept;
  for (std::size_t i = 0; i < size; ++i) {
    if (lines[i] != ' ' && lines[i] != 0) kept.push_back(lines[i]);
  }
  return kept;
}

bool guards_intact(const std::vector<char>& bytes, std::size_t size) {
  for (std::size_t i = 0; i < kGuardSize; ++i) {
    if (bytes[i] != kGuard || bytes[kGuardSize + size + i] != kGuard) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int width = data[0] % 64;
  const int rows = data[1] % 16;
  const int current = static_cast<std::int8_t>(data[2]);
  int cursor = static_cast<std::int8_t>(data[3]);
  std::size_t at = 4;
  std::vector<std::uint8_t> operations;
  while (at < size && data[at] != 0xFF && operations.size() < 32) operations.push_back(data[at++]);
  if (at < size) ++at;

  const std::size_t area = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows);
  std::vector<char> bytes(area + 2 * kGuardSize, kGuard);
  char* lines = bytes.data() + kGuardSize;
  std::memset(lines, ' ', area);
  std::memcpy(lines, data + at, std::min(area, size - at));

  FlowLines text{lines, width, rows, current};
  for (const std::uint8_t operation : operations) {
    const std::string before(lines, area);
    FlowResult result = FlowResult::none;
    switch (operation % 5) {
      case 0: {
        int moved = -1;
        result = wdx::flow_forward(text, moved);
        require(moved >= 0 && moved <= width);
        break;
      }
      case 1: result = wdx::flow_backward(text); break;
      case 2: result = wdx::insert_blank_line(text); break;
      case 3: {
        const int asked = cursor;
        result = wdx::split_paragraph(text, cursor);
        require(result == FlowResult::flowed ? cursor == 0 : cursor == asked);
        break;
      }
      default:
        // Another line becomes current, as the cursor moves between occurrences.
        text.current = static_cast<std::int8_t>(operation) / 5;
        cursor = operation % 7;
        break;
    }
    require(guards_intact(bytes, area));
    const std::string after(lines, area);
    require(non_blank(after.data(), area) == non_blank(before.data(), area));
    if (result != FlowResult::flowed) require(after == before);
  }
  return 0;
}
