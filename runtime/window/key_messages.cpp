// The keys of the window procedures' keyboard messages, and what they ask key translation of
// the converse engine about the current panel.
#include "runtime/common/installed.h"
#include "runtime/window/converse_keys.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/keyboard_device.h"
#include "runtime/window/keyboard_tables.h"
#include "runtime/window/window_event_hooks.h"

namespace wdx {

std::int16_t translate_key(unsigned message, std::uint64_t wparam, std::int64_t lparam) {
  return translate_key_message(message, wparam, lparam, current_shift_state(), keyboard_options(),
                               converse_wait_state().key);
}

int map_key_to_control(std::int16_t key) { return installed<ConverseKeys>()->map_key_to_control(key); }

int match_button_key(std::int16_t key) { return installed<ConverseKeys>()->match_button_key(key); }

}  // namespace wdx
