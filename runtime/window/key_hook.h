// The hook library: with "VK3PBK" set, "vk3pbk.dll" is loaded at the first converse wait and
// its entry "vk3pbk" sees every wait, after it ('+') or before it ('-'), and may change the
// wait's cells.
#pragma once

#include <cstdint>

namespace wdx {

namespace key_hook {
inline constexpr int kNotLoaded = 1;
inline constexpr int kOff = 0;
inline constexpr int kAfterWait = 2;
inline constexpr int kBeforeWait = 3;
}  // namespace key_hook

struct KeyHookState {
  int state = key_hook::kNotLoaded;
  std::uint64_t library = 0;  // the loaded library, 0 none
  std::uint64_t entry = 0;
  bool operator==(const KeyHookState&) const = default;
};

// The entry: the state (2 or 3), the key that ends the wait (state 2), then the cells of the
// pending key, the pending next field, the pending panel switch, the event field, the event
// value, the mouse y and x, and the current panel's options part.
using KeyHookEntry = void (*)(std::int32_t state, std::int32_t key, std::int16_t* pending_key,
                              std::int16_t* next_field, std::int16_t* panel_switch, std::int16_t* event_field,
                              std::int16_t* event_value, std::int16_t* mouse_y, std::int16_t* mouse_x,
                              std::uint8_t* panel_options);

KeyHookState& key_hook_state();

// One step of the hook at a wait: state 1 loads it (the new state), 3 drains the messages and
// calls it before the wait, 2 calls it with the key that ends the wait. The new state.
int call_key_hook(int state, std::int16_t key);
// The converse wait's two moments.
void key_hook_before_wait();
void key_hook_after_wait();
// Terminate: the library is let go; the next run loads it again.
void release_key_hook();

}  // namespace wdx
