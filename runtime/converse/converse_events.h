// The events of a conversation as the loop and the field inputs take them: the next key or
// event from the converse wait, one event of a field step turned into its action, what key
// translation is told about the step, and the caret of the panel window. The native build has
// no window to wait in: it serves the keys of the keyboard buffer and then a time-out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/converse/key_translation.h"

namespace wdx {

// The KeyCode of the next key or event; the help viewer's menu item 999 is shown and skipped.
std::int16_t read_converse_event();
// One event of a field that takes no typing: the key goes to ConverseData word 0 and its action
// is answered.
std::uint16_t read_field_event();

// The mode, the mouse capture this window holds, whether the last click lies in the current
// field, and the key of the step before.
KeyContext converse_key_context(bool cursor_mode);
// The mouse cell relative to the panel origin, rounded toward minus infinity.
std::int16_t mouse_cell_row();
std::int16_t mouse_cell_column();
// 1 when the mouse is captured for the current window.
int capture_is_for_this_window();

// The caret of the panel window (runtime/window/caret.h); the native build places none.
int place_converse_caret(std::int16_t row, std::int16_t column, std::int16_t index, const char* text,
                         std::size_t length, std::int16_t width, char shape);
void forget_converse_caret();

}  // namespace wdx
