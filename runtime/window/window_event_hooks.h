// What the window procedures and the converse wait ask of parts that come later: the converse
// engine's child conversations, key translation, the end-of-session option, and the controls'
// own answers. Until those parts exist each answers as "nothing to do" (pending.cpp).
#pragma once

#include <cstdint>

#include "runtime/model/converse_state.h"

namespace wdx {

// A child conversation runs in the current window or one of its owners.
int in_child_converse_window();
// "?END": what closing the session or an owner window may do (bit values 1, 2, 4).
int end_mode_check(int mode);
// The converse key of a WM_KEYDOWN, WM_CHAR or system key (0: none).
std::int16_t translate_key(unsigned message, std::uint64_t wparam, std::int64_t lparam);
// Whether a converse key ends the conversation on the current panel: 0 not, else 0x400 (with
// 0x800 for an override entry).
int map_key_to_control(std::int16_t key);
// The current window activated with its panel (a window that a later wait comes back to).
void activate_current_panel();
// The conversation's insert mode is on (else it overtypes).
int converse_insert_mode();
// The key of a converse-panel's push button or menu mnemonic that the panel accepts (Alt keys).
int match_button_key(std::int16_t key);

}  // namespace wdx
