// The runtime's message pump: messages are pumped only while a runtime call needs them. The
// converse wait pumps until a window procedure has set a terminating key, a next field or a
// panel switch; the single-message pump redirects the keys that the conversation takes to the
// panel window (key_filter.h); draining runs what waits after a window change.
#pragma once

#include <cstdint>

#include "runtime/window/key_filter.h"

namespace wdx {

// The next user event of a conversation, as the wait-mode letter of the caller's converse block
// asks (wait_mode.h). Without a window to pump for, the wait answers -1 at once.
std::int16_t wait_for_terminating_event();
std::int16_t pump_until_event();

// SendMessageA and UpdateWindow of a window (an HWND), handed to the panel thread while the
// hand-off switch is on.
std::intptr_t send_control_message(void* window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);
void update_window(void* window);

// One message (blocking); 0 when WM_QUIT was taken, else 1. Null: no key filter.
int pump_one_message(const ControlSnapshot* snapshot);
// Pumps while any message waits.
void drain_window_messages();
// Non-zero when a message waits.
int peek_message();
// The current field's control, or kind 0 without one.
ControlSnapshot take_control_snapshot();
// For F1: the help-key flag is whether the message is a key-down.
void track_help_key(unsigned message, unsigned code);

// The idle rounds of check mode ("?CHK", default 1000).
int check_mode_rounds();

}  // namespace wdx
