// The runtime's key numbers (`KeyCode`) from the window system's keyboard messages: characters
// 1 to 255 as themselves, other keys 256 plus the PC extended scan code the keyboard BIOS
// reports, Alt combinations by the scan-code order of the letter rows. Pure: the shift state
// and the options come in, so posted keys (which do not change the keyboard state) translate
// as the caller says.
#pragma once

#include <cstdint>

namespace wdx {

struct ShiftState {
  bool shift = false;
  bool ctrl = false;
};

struct KeyboardOptions {
  bool keypad_mode = false;    // "?PFK": the numeric keypad gives its characters and F1 to F4
  bool ctrl_tab_char = false;  // "?IBM" bit value 4: Ctrl+Tab as a character gives 404
  char decimal = '.';          // the configured decimal character
};

// WM_KEYDOWN: the key, or 0 when it is left to the character message.
std::int16_t translate_key_down(unsigned virtual_key, std::int64_t lparam, ShiftState shift,
                                const KeyboardOptions& options);
// WM_CHAR: the key, or 0; key_so_far is what the key-down of the same keystroke set.
std::int16_t translate_char(unsigned character, std::int64_t lparam, std::int16_t key_so_far, ShiftState shift,
                            const KeyboardOptions& options);
// F10 taken as a function key (option "?F10" 1) instead of the menu bar's key.
std::int16_t f10_function_key(ShiftState shift);
// Up, Down, Page Up and Page Down (Ctrl as given); 0 for other keys.
std::int16_t navigation_key_code(unsigned virtual_key, bool ctrl);
// Alt with a letter (upper case), a digit or F1 to F12; other keys give key_so_far.
std::int16_t translate_alt_key(unsigned key, std::int16_t key_so_far);
// The letter or digit of an Alt key (272 to 306, 376 to 385); 0 for any other key.
char alt_key_character(std::int16_t key);

// The Alt key ranges.
inline constexpr std::int16_t kFirstAltLetter = 272, kLastAltLetter = 306;
inline constexpr std::int16_t kFirstAltDigit = 376, kLastAltDigit = 385;
inline bool is_alt_key(std::int16_t key) {
  return (key >= kFirstAltLetter && key <= kLastAltLetter) || (key >= kFirstAltDigit && key <= kLastAltDigit);
}

}  // namespace wdx

namespace wdx {

// The key of a keyboard message (WM_KEYDOWN and WM_KEYUP, WM_CHAR, the system keys and
// WM_SYSCHAR); 0 for other messages.
std::int16_t translate_key_message(unsigned message, std::uint64_t wparam, std::int64_t lparam, ShiftState shift,
                                   const KeyboardOptions& options, std::int16_t key_so_far);
// The options as the runtime has them.
KeyboardOptions keyboard_options();

}  // namespace wdx
