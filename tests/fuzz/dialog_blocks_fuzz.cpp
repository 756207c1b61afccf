// Reads arbitrary file-dialog, font and colour blocks and writes answers into them. Nothing may
// read or write outside the block its own lengths describe; the K bytes are the only ones a file
// answer changes, and they hold the answer or nothing.
//
// Input: a byte of list words (up to 8), those u16 words, a u16 answer length, the answer, then
// the block's areas (cut or zero-filled to the lengths).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "runtime/window/common_dialog_requests.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using wdx::fuzz::require;

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::uint16_t u16() {
    std::uint16_t value = 0;
    if (size >= 2) value = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
    const std::size_t used = std::min<std::size_t>(size, 2);
    data += used;
    size -= used;
    return value;
  }
};

// A block exactly as long as its list says, so that a step past it is seen.
std::vector<std::uint8_t> block_from(const std::vector<std::uint16_t>& words, Input& in) {
  std::size_t length = 4 + 2 * words.size();
  for (std::uint16_t word : words) length += word % 512;
  std::vector<std::uint8_t> block(length, 0);
  block[2] = static_cast<std::uint8_t>(2 + 2 * words.size());
  for (std::size_t k = 0; k < words.size(); ++k) {
    block[4 + 2 * k] = static_cast<std::uint8_t>((words[k] % 512) & 0xFF);
    block[5 + 2 * k] = static_cast<std::uint8_t>((words[k] % 512) >> 8);
  }
  const std::size_t filled = std::min(in.size, length - 4 - 2 * words.size());
  std::memcpy(block.data() + 4 + 2 * words.size(), in.data, filled);
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Input in{data + 1, size - 1};
  std::vector<std::uint16_t> words(data[0] % 9);
  for (std::uint16_t& word : words) word = in.u16();
  const std::size_t answer_length = std::min<std::size_t>(in.u16() % 600, in.size);
  const std::string answer(reinterpret_cast<const char*>(in.data), answer_length);
  in.data += answer_length;
  in.size -= answer_length;

  std::vector<std::uint8_t> block = block_from(words, in);
  const wdx::FileDialogPlan plan = wdx::plan_file_dialog(block.data());
  const std::vector<std::uint8_t> before = block;
  wdx::store_file_dialog_answer(block.data(), plan, answer.empty() ? std::nullopt : std::optional<std::string>(answer));
  // Only the K bytes of the variable area change.
  const std::size_t variable = words.size() >= 3 ? 4 + 2 * words.size() + words[0] % 512 + words[1] % 512 : block.size();
  for (std::size_t k = 0; k < block.size(); ++k) {
    if (k >= variable && k < variable + plan.capacity) continue;
    require(block[k] == before[k]);
  }

  wdx::ChosenFont font;
  font.face = answer;
  font.bold = font.italic = font.strike_out = font.underline = true;
  wdx::font_request_scripts_only(block.data());
  wdx::store_chosen_font(block.data(), font);
  wdx::store_chosen_colour(block.data(), wdx::ChosenColour{1, 2, 3});
  return 0;
}
