// The keyboard buffer: keys queued by send-keys, and with "?KBF" the keys typed while the
// program is busy, served one per converse wait in order. One list with its capacity: a sent
// list of any length is kept whole and typed keys are added while there is room (at least
// the 20 places of the typed-key buffer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace wdx {

struct KeyBufferState {
  bool on = false;
  bool option_read = false;  // "?KBF" is read by the first typed key
  std::optional<bool> queue_mode;  // "?KBF" begins with '2'
  std::vector<std::int16_t> keys;  // the next key first
  std::size_t capacity = 0;
  bool operator==(const KeyBufferState&) const = default;
};

inline constexpr std::size_t kTypedKeySlots = 20;

// send-keys: a list whose first word is 65535, of at least 3 bytes, presses its other keys on
// the keyboard; any other list becomes the buffer (a previous one is dropped). length in bytes.
void send_keystrokes(const std::uint16_t* keys, std::size_t length);
// After a window procedure set the pending key: with the buffer on, the key goes to the buffer
// (lost when it is full) and the pending key is cleared. 0.
int buffer_typed_key();
// Before and while the converse wait waits: with the buffer on and no pending key, the next
// key becomes the pending key (65535 also sets the event value 2). 0.
int take_buffered_key();

// 1 when "?KBF" begins with '2' (read once): the display of a panel leaves the message queue
// and the typed-ahead key to the conversation.
int kbf_queue_mode();

// The virtual keys send-keys presses for a list (after its first word): values up to 90 as
// themselves, 315 to 324 as F1 to F10; others are skipped.
std::vector<std::uint8_t> keys_to_press(const std::uint16_t* keys, std::size_t count);

KeyBufferState& key_buffer_state();

}  // namespace wdx
