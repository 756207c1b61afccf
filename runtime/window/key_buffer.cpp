/*
 * Keeps a first-in, first-out list of keys between the window procedures and the converse wait.
 * send_keystrokes either presses its keys at once or replaces the list; buffer_typed_key moves the
 * pending key to the list's end, and take_buffered_key moves the front key back once the pending
 * cell is empty. Both work on the key cell of the converse wait state, where 0 means no key, and
 * leave it alone until a sent list or the option has turned the buffer on.
 */
#include "runtime/window/key_buffer.h"

#include <algorithm>

#include "runtime/common/byte_layout.h"
#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/config/options.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/keyboard_device.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

constexpr std::uint16_t kPressMarker = 65535;
// A 2-byte list holding just 65535 is too short to press, so it is buffered as the time-out key;
// with 3 bytes the count is 1 and nothing is pressed.
constexpr std::size_t kShortestPressList = 3;  // bytes
constexpr std::int16_t kTimeOutKey = -1;       // 65535 in the list
constexpr std::int32_t kBufferedTimeOut = 2;
constexpr std::uint16_t kLastPlainKey = 90, kF1 = 315, kF10 = 324;
constexpr std::uint8_t kVirtualF1 = 0x70;

void turn_on(KeyBufferState& buffer) {
  buffer.on = true;
  // The larger value wins, so a longer sent list keeps its capacity.
  buffer.capacity = std::max(buffer.capacity, kTypedKeySlots);
}

}  // namespace

KeyBufferState& key_buffer_state() { return window_layer_state().key_buffer; }

std::vector<std::uint8_t> keys_to_press(const std::uint16_t* keys, std::size_t count) {
  std::vector<std::uint8_t> pressed;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint16_t key = keys[i];
    if (key >= 1 && key <= kLastPlainKey) pressed.push_back(static_cast<std::uint8_t>(key));
    // 315 gives 0x70 and 324 gives 0x79.
    if (key >= kF1 && key <= kF10) pressed.push_back(static_cast<std::uint8_t>(kVirtualF1 + (key - kF1)));
  }
  return pressed;
}

void send_keystrokes(const std::uint16_t* keys, std::size_t length) {
  const std::size_t count = length / 2;
  if (count >= 1 && keys[0] == kPressMarker && length >= kShortestPressList) {
    for (const std::uint8_t key : keys_to_press(keys + 1, count - 1)) press_and_release(key);
    return;
  }
  KeyBufferState& buffer = key_buffer_state();
  buffer.keys.clear();
  // A 0 word is no key: kept, it would stop every key behind it.
  for (std::size_t i = 0; i < count; ++i) {
    if (keys[i] != 0) buffer.keys.push_back(static_cast<std::int16_t>(keys[i]));
  }
  // A sent list of 30 keys leaves no room for typed ones until some are taken; a list of 5 leaves
  // 15 places.
  buffer.capacity = std::max(buffer.keys.size(), kTypedKeySlots);
  buffer.on = true;
}

int kbf_queue_mode() {
  std::optional<bool>& queue_mode = key_buffer_state().queue_mode;
  if (!queue_mode) {
    const char* kbf = get_option("?KBF");
    queue_mode = kbf != nullptr && kbf[0] == '2';
  }
  return *queue_mode ? 1 : 0;
}

int buffer_typed_key() {
  KeyBufferState& buffer = key_buffer_state();
  if (!buffer.option_read) {
    // Set before the lookup, so a missing option is not looked up again for each key.
    buffer.option_read = true;
    const char* kbf = get_option("?KBF");
    if (kbf != nullptr && (kbf[0] == '1' || kbf[0] == '2')) turn_on(buffer);
  }
  ConverseWaitState& cells = converse_wait_state();
  if (!buffer.on || cells.key == 0) return 0;
  if (buffer.keys.size() < buffer.capacity) buffer.keys.push_back(cells.key);
  cells.key = 0;
  return 0;
}

int take_buffered_key() {
  KeyBufferState& buffer = key_buffer_state();
  ConverseWaitState& cells = converse_wait_state();
  if (!buffer.on || cells.key != 0 || buffer.keys.empty()) return 0;
  cells.key = buffer.keys.front();
  buffer.keys.erase(buffer.keys.begin());
  if (cells.key == kTimeOutKey) cells.event_value = kBufferedTimeOut;
  return 0;
}

// Function code 85: a text block whose text is the list of keys.
std::int16_t handle_send_keys(std::uint8_t* block) {
  const std::uint16_t length = text_block::TextLength::get(block);
  const std::uint8_t* text = block + text_block::kTextOffset;
  std::vector<std::uint16_t> keys(length / 2);
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = get_u16le(text + 2 * i);
  // The length goes on in bytes, so an odd last byte, though not part of any key, still counts
  // towards the 3-byte test.
  send_keystrokes(keys.data(), length);
  return 0;
}

}  // namespace wdx
