// Runs property requests over arbitrary panel images: an image is loaded from a panel library
// as load-panel loads it, then requests of fuzzed letters, identities and values (get and
// set, plain and with a long value) go through set-property and get-property. Nothing may
// crash or touch memory outside a buffer, no answer may be written past a request's variable
// area, and every answer is one of property access's results.
//
// Input: u16 image length n, the image, then requests: a flags byte (bit 0 set, bit 1 a long
// value), 16 letters, 6 identity bytes, a value length v and v value bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/request_handlers.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/memory/object_area.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/property_access.h"
#include "runtime/model/runtime_context.h"
#include "runtime/panelfile/panel_library.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::string& library_path() { return wdx::fuzz::library_path("property"); }
using wdx::fuzz::require;

const std::uint8_t kName[8] = {'F', 'U', 'Z', 'Z', ' ', ' ', ' ', ' '};
constexpr std::size_t kLetters = 16;
constexpr std::size_t kIdentity = 6;
constexpr std::uint8_t kGuard = 0xEE;
constexpr std::size_t kGuardBytes = 16;

bool current_image_sound() {
  const wdx::CurrentPanel& panel = wdx::runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return true;
  const std::uint32_t length = wdx::panel_block::ImageLength::get(panel.block);
  return wdx::check_panel_image(panel.block + wdx::panel_block::kImageOffset, length) == nullptr;
}

// A request block of consistent lengths, guard bytes behind everything it may be written to.
std::vector<std::uint8_t> request_block(const std::uint8_t* letters, const std::uint8_t* identity, const std::uint8_t* value,
                                        std::size_t value_length, bool long_value) {
  const std::uint16_t list = long_value ? 18 : 8;
  std::vector<std::uint8_t> block(2 + list, 0);
  wdx::put_u16le(block.data() + 2, list);
  wdx::put_u16le(block.data() + 4, kIdentity);
  wdx::put_u16le(block.data() + 6, kLetters);
  wdx::put_u16le(block.data() + 8, static_cast<std::uint16_t>(long_value ? 0 : value_length));
  if (long_value) wdx::put_u32le(block.data() + 2 + 14, static_cast<std::uint32_t>(value_length));
  block.insert(block.end(), identity, identity + kIdentity);
  block.insert(block.end(), letters, letters + kLetters);
  block.insert(block.end(), value, value + value_length);
  block.insert(block.end(), kGuardBytes, kGuard);
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size >= 0x100000) return 0;
  wdx::fuzz::release_runtime_memory();
  static unsigned inputs = 0;
  if (wdx::current_library_slot() < 0 || ++inputs % 16 == 0) {
    wdx::close_all_panel_libraries();
    const std::string& path = library_path();
    std::remove(path.c_str());
    if (wdx::create_panel_library(wdx::library_open_request(path.c_str(), path.size(), true, false)) != 0) return 0;
  }
  const std::size_t image_length = std::min<std::size_t>(wdx::get_u16le(data), size - 2);
  const std::uint8_t* image = data + 2;
  if (image_length == 0) return 0;
  require(wdx::write_panel_record(kName, image, static_cast<std::uint32_t>(image_length)) == 0);
  std::vector<std::uint8_t> load(10, 0);
  std::memcpy(load.data() + 2, kName, 8);
  if (wdx::handle_load_panel(load.data()) != 0) return 0;
  require(current_image_sound());

  std::size_t at = 2 + image_length;
  for (int n = 0; n < 8 && at + 1 + kLetters + kIdentity + 1 <= size; ++n) {
    const std::uint8_t flags = data[at++];
    const std::uint8_t* letters = data + at;
    at += kLetters;
    const std::uint8_t* identity = data + at;
    at += kIdentity;
    const std::size_t asked = data[at++];
    const std::size_t value_length = std::min(asked, size - at);
    const std::uint8_t* value = data + at;
    at += value_length;
    const bool set = (flags & 1) != 0;
    std::vector<std::uint8_t> block = request_block(letters, identity, value, value_length, (flags & 2) != 0);
    const std::int16_t result = set ? wdx::handle_set_property(block.data()) : wdx::handle_get_property(block.data());
    require(result >= 0 && result <= 2);
    for (std::size_t i = block.size() - kGuardBytes; i < block.size(); ++i) require(block[i] == kGuard);
  }
  // Text from the input is no live token unless this runtime made it.
  if (size >= wdx::kLongValueTokenLength + 2) {
    std::vector<std::uint8_t> text(data + size - wdx::kLongValueTokenLength, data + size);
    const std::uint8_t* value = text.data();
    std::uint32_t length = wdx::kLongValueTokenLength;
    if (!wdx::is_live_token(value, length)) require(wdx::store_variable_value(value, wdx::kTokenDecode, length) == 1);
  }
  return 0;
}
