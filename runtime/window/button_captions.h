// Field captions as button captions: the runtime marks a hot-key letter with '~', the window
// system with '&'. Free of Windows so the rules are tested natively.
#pragma once

#include <cstddef>

namespace wdx {

// Mode 1 (a window caption): '~' becomes '&' unless it is the second byte of a double-byte
// character; an '&' with a non-blank on either side stays single, any other is doubled to show
// as an ampersand. Other modes (captions measured or printed): '~' is dropped, '&' copied.
// Writes at most capacity bytes and never half of a doubled '&'; the length written (no NUL).
std::size_t convert_hotkey_markers(std::size_t length, const char* source, char* target, std::size_t capacity,
                                   int mode);

// The room a mode-1 conversion of length bytes may need, with its NUL.
inline constexpr std::size_t hotkey_caption_room(std::size_t length) { return 2 * length + 1; }

// A push button's caption: converted (mode 1) and NUL-ended into the buffer; a caption that
// begins with a blank loses it, and then its last character too when that is a blank. Points
// into the buffer (capacity at least 1).
const char* button_caption_text(const char* caption, std::size_t length, char* buffer, std::size_t capacity);

}  // namespace wdx
