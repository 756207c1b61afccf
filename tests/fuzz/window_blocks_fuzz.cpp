// Arbitrary caller blocks for the window records' function codes: open-window (also as a parent
// window with its "$par" frame), set-window, get-window, close-window, the parent window's
// rescale, activations and reset, and the custom-control calls. Each block is exactly as long as
// its own length list says (a name block 8 bytes, a block of no parameters none), so that a read
// or write past what the caller handed over is seen; terminate ends every input.
//
// Input: records of a code byte, then for a list block the number of list words (1 to 6) and the
// u16 list words, then the block's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/api/dispatcher.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

enum class Shape { kList, kName, kNone };
struct Code {
  std::int16_t code;
  Shape shape;
};
constexpr Code kCodes[] = {{0, Shape::kList},  {0, Shape::kList},  {0, Shape::kList},  {12, Shape::kName},
                           {15, Shape::kName}, {33, Shape::kList}, {34, Shape::kList}, {75, Shape::kList},
                           {76, Shape::kNone}, {77, Shape::kNone}, {79, Shape::kNone}, {80, Shape::kList},
                           {81, Shape::kList}};
constexpr std::size_t kNameSize = 8;
constexpr std::int16_t kTerminate = 16;
constexpr std::size_t kLargestArea = 600;

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::uint16_t u16() {
    const std::uint8_t low = byte();
    return static_cast<std::uint16_t>(low | (byte() << 8));
  }
  void fill(std::uint8_t* to, std::size_t length) {
    const std::size_t taken = std::min(length, size);
    std::memcpy(to, data, taken);
    data += taken;
    size -= taken;
  }
};

std::int16_t call(std::int16_t code, std::uint8_t* block) {
  std::uint8_t code_block[2] = {static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8)};
  return wdx::api_dispatch(code_block, block);
}

std::vector<std::uint8_t> next_block(Input& in, Shape shape) {
  std::vector<std::uint8_t> block;
  if (shape != Shape::kList) {
    block.assign(2 + (shape == Shape::kName ? kNameSize : 0), 0);
    in.fill(block.data() + 2, block.size() - 2);
    return block;
  }
  const std::size_t words = 1 + in.byte() % 6;
  std::vector<std::uint16_t> lengths(words);
  std::size_t length = 2 + 2 * words;
  for (std::size_t k = 0; k < words; ++k) {
    lengths[k] = static_cast<std::uint16_t>(k == 0 ? 2 * words : in.u16() % kLargestArea);
    if (k != 0) length += lengths[k];
  }
  block.assign(length, 0);
  for (std::size_t k = 0; k < words; ++k) {
    block[2 + 2 * k] = static_cast<std::uint8_t>(lengths[k] & 0xFF);
    block[3 + 2 * k] = static_cast<std::uint8_t>(lengths[k] >> 8);
  }
  in.fill(block.data() + 2 + 2 * words, length - 2 - 2 * words);
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool reports_off = [] {
    std::uint8_t none[2] = {};
    call(88, none);
    wdx::dispatcher_state().error_report_mode = wdx::ErrorReportMode::none;
    return true;
  }();
  (void)reports_off;
  Input in{data, size};
  for (int record = 0; record < 8 && in.size > 0; ++record) {
    const Code& code = kCodes[in.byte() % std::size(kCodes)];
    std::vector<std::uint8_t> block = next_block(in, code.shape);
    call(code.code, block.data());
  }
  std::uint8_t none[2] = {};
  call(kTerminate, none);
  wdx::release_all_runtime_memory();
  wdx::panel_store_state() = wdx::PanelStoreState{};
  wdx::runtime_context() = wdx::RuntimeContext{};
  wdx::model_state() = wdx::ModelState{};
  return 0;
}
