/*
 * Turns keyboard messages into key numbers by table and by rule. A route table picks the
 * translator for the message: key-down for keys without a character, the character translator for
 * typed text, and the Alt translator for system keys. Key-down returns 0 for what it leaves to the
 * character message, and the key found so far is passed along so that a later message of the same
 * keystroke can confirm or keep it. The shift state and options are arguments throughout; only the
 * function that collects the options reads runtime settings.
 */
#include "runtime/window/keyboard_tables.h"

#include <array>
#include <cstring>

#include "runtime/config/option_cache.h"
#include "runtime/window/key_filter.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace wdx {

namespace {

// The window system's virtual keys the tables read.
namespace vk {
inline constexpr unsigned kTab = 0x09, kClear = 0x0C, kEscape = 0x1B;
inline constexpr unsigned kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24;
inline constexpr unsigned kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
inline constexpr unsigned kInsert = 0x2D, kDelete = 0x2E, kF1 = 0x70, kF10 = 0x79, kF11 = 0x7A, kF12 = 0x7B;
inline constexpr unsigned kNumLock = 0x90;
}  // namespace vk

#ifdef _WIN32
// The values are written out above so that the tables also build without the Windows header; here
// they are checked against it.
static_assert(vk::kTab == VK_TAB && vk::kClear == VK_CLEAR && vk::kEscape == VK_ESCAPE && vk::kPrior == VK_PRIOR &&
              vk::kNext == VK_NEXT && vk::kEnd == VK_END && vk::kHome == VK_HOME && vk::kLeft == VK_LEFT &&
              vk::kUp == VK_UP && vk::kRight == VK_RIGHT && vk::kDown == VK_DOWN && vk::kInsert == VK_INSERT &&
              vk::kDelete == VK_DELETE && vk::kF1 == VK_F1 && vk::kF10 == VK_F10 && vk::kF11 == VK_F11 &&
              vk::kF12 == VK_F12 && vk::kNumLock == VK_NUMLOCK);
#endif

constexpr std::int16_t kF1 = 315, kF2 = 316, kF3 = 317, kF4 = 318;
constexpr std::int16_t kShiftTab = 271, kCtrlTab = 404, kEscapeKey = 27;

// PC scan codes of the keys whose character also comes from another key.
constexpr unsigned kMainPeriodScan = 52, kMainStarScan = 9, kMainMinusScan = 12, kMainPlusScan = 13;

unsigned scan_code(std::int64_t lparam) { return static_cast<unsigned>((lparam >> 16) & 0xFF); }
// Bit 24 tells the separate cursor keys from the numeric keypad keys that share their virtual key.
bool extended(std::int64_t lparam) { return ((lparam >> 24) & 1) != 0; }

// F1 to F10 run on from these numbers; F11 and F12 have their own.
struct FunctionKeys {
  std::int16_t plain, shift, ctrl, ctrl_shift;
};
// Each number starts a run of ten, so Ctrl+Shift+F1 to F10 gives 360 to 369, the same numbers as
// Alt+F1 to F10. F11 and F12 share 395 and 396 in the same way.
constexpr FunctionKeys kF1ToF10{315, 340, 350, 360};
constexpr std::array<FunctionKeys, 2> kF11F12{{{389, 391, 393, 395}, {390, 392, 394, 396}}};

std::int16_t by_shift(const FunctionKeys& keys, ShiftState shift) {
  if (shift.ctrl && shift.shift) return keys.ctrl_shift;
  if (shift.ctrl) return keys.ctrl;
  if (shift.shift) return keys.shift;
  return keys.plain;
}

std::int16_t function_key(unsigned virtual_key, ShiftState shift) {
  if (virtual_key >= vk::kF1 && virtual_key <= vk::kF10) {
    // Shift+F3 gives 340 + 2 = 342.
    return static_cast<std::int16_t>(by_shift(kF1ToF10, shift) + (virtual_key - vk::kF1));
  }
  if (virtual_key == vk::kF11 || virtual_key == vk::kF12) return by_shift(kF11F12[virtual_key - vk::kF11], shift);
  return 0;
}

// Shift does not change a cursor key; the keypad character applies in keypad mode to the keys
// of the numeric keypad (those without the extended flag).
struct CursorKey {
  unsigned virtual_key;
  std::int16_t plain, ctrl;
  char keypad;
};
// The last entry, the keypad 5 without Num Lock, has a key only in keypad mode; otherwise its 0
// means no key.
constexpr auto kCursorKeys = std::to_array<CursorKey>({
    {vk::kHome, 327, 375, '7'},
    {vk::kUp, 328, 397, '8'},
    {vk::kPrior, 329, 388, '9'},
    {vk::kLeft, 331, 371, '4'},
    {vk::kRight, 333, 372, '6'},
    {vk::kEnd, 335, 373, '1'},
    {vk::kDown, 336, 401, '2'},
    {vk::kNext, 337, 374, '3'},
    {vk::kInsert, 338, 402, '0'},
    {vk::kDelete, 339, 403, '.'},
    {vk::kClear, 0, 0, '5'},
});

const CursorKey* cursor_key(unsigned virtual_key) {
  for (const CursorKey& key : kCursorKeys) {
    if (key.virtual_key == virtual_key) return &key;
  }
  return nullptr;
}

// The letters in the order of their scan codes; the repeats stand for the punctuation keys.
constexpr char kLetterRows[] = "QWERTYUIOPPPPPASDFGHJKLLLLLLZXCVBNM";
// An Alt letter's number is 272 plus its place in the rows above: Q is 272, A at place 14 is 286
// and M at place 34 is 306. The repeats keep the later letters at their scan-code distance, so
// removing one would shift every letter after it.
constexpr std::int16_t kAltF1 = 360, kAltF11 = 395, kAltF12 = 396;

constexpr unsigned kSysChar = 0x106;
#ifdef _WIN32
static_assert(kSysChar == WM_SYSCHAR);
#endif
constexpr int kIbmCtrlTab = 4;

// Holds the options by reference, so it must not outlive the call that built it.
struct Message {
  std::uint64_t wparam;
  std::int64_t lparam;
  ShiftState shift;
  const KeyboardOptions& options;
  std::int16_t key_so_far;
};
using Translator = std::int16_t (*)(const Message&);

std::int16_t key_down(const Message& m) {
  return translate_key_down(static_cast<unsigned>(m.wparam), m.lparam, m.shift, m.options);
}
std::int16_t character(const Message& m) {
  return translate_char(static_cast<unsigned>(m.wparam), m.lparam, m.key_so_far, m.shift, m.options);
}
std::int16_t alt_key(const Message& m) { return translate_alt_key(static_cast<unsigned>(m.wparam), m.key_so_far); }

struct Route {
  unsigned message;
  Translator translate;
};
namespace kv = key_values;
// Key-up shares the key-down translator, so a release yields the same number as its press under
// the same shift state.
constexpr auto kRoutes = std::to_array<Route>({
    {kv::kKeyDown, key_down},
    {kv::kKeyUp, key_down},
    {kv::kChar, character},
    {kv::kSysKeyDown, alt_key},
    {kv::kSysKeyUp, alt_key},
    {kSysChar, alt_key},
});

}  // namespace

std::int16_t translate_key_message(unsigned message, std::uint64_t wparam, std::int64_t lparam, ShiftState shift,
                                   const KeyboardOptions& options, std::int16_t key_so_far) {
  for (const Route& route : kRoutes) {
    if (route.message == message) return route.translate({wparam, lparam, shift, options, key_so_far});
  }
  return 0;
}

KeyboardOptions keyboard_options() {
  KeyboardOptions options;
  options.keypad_mode = option_pfk() != 0;
  options.ctrl_tab_char = (charset_mode() & kIbmCtrlTab) != 0;
  options.decimal = decimal_char();
  return options;
}

std::int16_t translate_key_down(unsigned virtual_key, std::int64_t lparam, ShiftState shift,
                                const KeyboardOptions& options) {
  // Letters and digits are left to the character message, which knows the layout and the case.
  if ((virtual_key >= '0' && virtual_key <= '9') || (virtual_key >= 'A' && virtual_key <= 'Z')) return 0;
  // Plain Tab and Shift+Tab are also left to the character message, which tells them apart.
  if (virtual_key == vk::kTab) return shift.ctrl ? kCtrlTab : 0;
  if (virtual_key == vk::kEscape) return kEscapeKey;
  if (const std::int16_t key = function_key(virtual_key, shift); key != 0) return key;
  if (const CursorKey* key = cursor_key(virtual_key)) {
    // Home on the keypad gives '7' here, while the separate Home key has the extended flag and
    // goes on to 327. Ctrl makes no difference to a keypad character.
    if (options.keypad_mode && !extended(lparam)) return key->keypad;
    return shift.ctrl ? key->ctrl : key->plain;
  }
  // In keypad mode Num Lock acts as F1; the keypad's '/', '*' and '-' follow as F2 to F4 from
  // their character messages.
  if (virtual_key == vk::kNumLock && options.keypad_mode) return kF1;
  return 0;
}

std::int16_t translate_char(unsigned character, std::int64_t lparam, std::int16_t key_so_far, ShiftState shift,
                            const KeyboardOptions& options) {
  const unsigned scan = scan_code(lparam);
  switch (character) {
    case '\t':
      if (shift.shift) return kShiftTab;
      return options.ctrl_tab_char && shift.ctrl ? kCtrlTab : '\t';
    case 0x1B:
      // Ctrl+[ also produces this character, so it counts as Escape only if the key-down already
      // gave Escape.
      return key_so_far == kEscapeKey ? kEscapeKey : 0;
    case '.':
      // A period from another key, such as the keypad's, becomes the configured decimal character:
      // with ',' configured it gives ','. The unsigned cast keeps characters above 127 from
      // turning negative.
      if (scan != kMainPeriodScan) return static_cast<std::uint8_t>(options.decimal);
      break;
    default:
      break;
  }
  if (options.keypad_mode) {
    // The keypad slash has the same scan code as the main one, so the extended flag decides here;
    // the three keys below are told apart by scan code.
    if (character == '/' && extended(lparam)) return kF2;
    if (character == '*' && scan != kMainStarScan) return kF3;
    if (character == '-' && scan != kMainMinusScan) return kF4;
    // The keypad minus is already taken as F4, so the keypad plus supplies the minus sign.
    if (character == '+' && scan != kMainPlusScan) return '-';
  }
  return static_cast<std::int16_t>(character & 0xFF);
}

std::int16_t f10_function_key(ShiftState shift) { return function_key(vk::kF10, shift); }

std::int16_t navigation_key_code(unsigned virtual_key, bool ctrl) {
  if (virtual_key != vk::kUp && virtual_key != vk::kDown && virtual_key != vk::kPrior && virtual_key != vk::kNext) {
    return 0;
  }
  // The lookup cannot fail, since the four keys let through above are all in the cursor table.
  const CursorKey* key = cursor_key(virtual_key);
  return ctrl ? key->ctrl : key->plain;
}

std::int16_t translate_alt_key(unsigned key, std::int16_t key_so_far) {
  if (key >= 'A' && key <= 'Z') {
    // The search stops at the first match, so of the repeated letters only the first place is
    // produced: Alt+P is always 281, never 282 to 285.
    const char* at = std::strchr(kLetterRows, static_cast<int>(key));
    return static_cast<std::int16_t>(kFirstAltLetter + (at - kLetterRows));
  }
  if (key >= '1' && key <= '9') return static_cast<std::int16_t>(kFirstAltDigit + (key - '1'));
  if (key == '0') return kLastAltDigit;
  if (key >= vk::kF1 && key <= vk::kF10) return static_cast<std::int16_t>(kAltF1 + (key - vk::kF1));
  if (key == vk::kF11) return kAltF11;
  if (key == vk::kF12) return kAltF12;
  // A key with no Alt number, such as Alt itself, leaves the key found so far in place.
  return key_so_far;
}

// Reverses the Alt translation for letters and digits. It also accepts the numbers of the repeats,
// so 281 to 285 all give 'P'. '0' is tested first because it comes after '9' in the number range.
char alt_key_character(std::int16_t key) {
  if (key == kLastAltDigit) return '0';
  if (key >= kFirstAltDigit && key < kLastAltDigit) return static_cast<char>('1' + (key - kFirstAltDigit));
  if (key >= kFirstAltLetter && key <= kLastAltLetter) return kLetterRows[key - kFirstAltLetter];
  return 0;
}

}  // namespace wdx
