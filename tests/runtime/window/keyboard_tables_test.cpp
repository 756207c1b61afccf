// The runtime's key numbers from keyboard messages, with the shift state and options passed in.
#include "runtime/window/keyboard_tables.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/window/key_filter.h"

namespace wdx {
namespace {

namespace kv = key_values;

// The tests pass keyboard messages to translate_key_message as plain numbers, together with a
// shift state, options and the key found so far, and compare the key number that comes back. The
// large table walks through key-downs, characters and Alt keys with their special cases. The later
// tests call the narrower functions directly and cover whole key ranges, so that a wrong entry in
// the middle of a range shows up too. No keyboard state is read here, which is why each case has
// to state Shift, Ctrl and the flags in lparam itself.
constexpr std::int64_t kExtended = std::int64_t{1} << 24;
// Windows puts the scan code in bits 16 to 23 of lparam and the extended flag in bit 24. Both can
// be needed to tell twin keys apart: scan(53) is the main slash, and scan(53) | kExtended is the
// slash on the keypad.
constexpr std::int64_t scan(unsigned code) { return static_cast<std::int64_t>(code) << 16; }
// Windows sends this message for a character typed with Alt. It takes the same route as the Alt
// key-down: 'M' gives 306.
constexpr unsigned kSysChar = 0x106;

// The first member is Shift, the second Ctrl.
constexpr ShiftState kPlain{}, kShift{true, false}, kCtrl{false, true}, kCtrlShift{true, true};
const KeyboardOptions kDefault{};
// The members are keypad mode, the number for a Ctrl+Tab character (404 instead of 9) and the
// character that the keypad's decimal key gives.
const KeyboardOptions kKeypad{true, false, '.'};
const KeyboardOptions kCommaDecimal{false, false, ','};
const KeyboardOptions kIbmCtrlTab{false, true, '.'};

struct Case {
  const char* what;
  unsigned message;
  unsigned code;
  std::int64_t lparam;
  ShiftState shift;
  KeyboardOptions options;
  // The number an earlier message left behind. An Escape character returns 27 only if its key-down
  // had already given 27, and Alt with Left keeps 333; a message that is not from the keyboard
  // gives 0 even when 5 was there.
  std::int16_t key_so_far;
  std::int16_t key;
};

// F1 to F10 count up from a base for each shift state: 315 plain, 340 with Shift, 350 with Ctrl
// and 360 with both, so Ctrl+F5 is 350 + 4 = 354. Alt letters count along the rows of the
// keyboard, from Q = 272, A = 286 and Z = 300: K is the eighth key of its row, so Alt+K is 286 + 7
// = 293. Letters and digits give 0 on key-down because their character message brings the number;
// otherwise one press would count twice.
const Case kCases[] = {
    {"letters come as characters", kv::kKeyDown, 'A', 0, kPlain, kDefault, 0, 0},
    {"digits come as characters", kv::kKeyDown, '7', 0, kCtrl, kDefault, 0, 0},
    {"F1", kv::kKeyDown, 0x70, 0, kPlain, kDefault, 0, 315},
    {"F10", kv::kKeyDown, 0x79, 0, kPlain, kDefault, 0, 324},
    {"Shift+F1", kv::kKeyDown, 0x70, 0, kShift, kDefault, 0, 340},
    {"Ctrl+F5", kv::kKeyDown, 0x74, 0, kCtrl, kDefault, 0, 354},
    {"Ctrl+Shift+F1", kv::kKeyDown, 0x70, 0, kCtrlShift, kDefault, 0, 360},
    {"Ctrl+Shift+F10", kv::kKeyDown, 0x79, 0, kCtrlShift, kDefault, 0, 369},
    {"F11", kv::kKeyDown, 0x7A, 0, kPlain, kDefault, 0, 389},
    {"Shift+F12", kv::kKeyDown, 0x7B, 0, kShift, kDefault, 0, 392},
    {"Ctrl+F11", kv::kKeyDown, 0x7A, 0, kCtrl, kDefault, 0, 393},
    {"Ctrl+Shift+F12", kv::kKeyDown, 0x7B, 0, kCtrlShift, kDefault, 0, 396},
    {"F13 has no number", kv::kKeyDown, 0x7C, 0, kPlain, kDefault, 0, 0},
    {"Escape on key-down", kv::kKeyDown, kv::kEscape, 0, kPlain, kDefault, 0, 27},
    {"Tab is left to the character", kv::kKeyDown, kv::kTab, 0, kShift, kDefault, 0, 0},
    {"Ctrl+Tab on key-down", kv::kKeyDown, kv::kTab, 0, kCtrl, kDefault, 0, 404},
    {"Home", kv::kKeyDown, kv::kHome, kExtended, kPlain, kDefault, 0, 327},
    {"Up", kv::kKeyDown, kv::kUp, kExtended, kPlain, kDefault, 0, 328},
    {"Page Up", kv::kKeyDown, kv::kPrior, kExtended, kPlain, kDefault, 0, 329},
    {"Left", kv::kKeyDown, kv::kLeft, kExtended, kPlain, kDefault, 0, 331},
    {"Right", kv::kKeyDown, kv::kRight, kExtended, kPlain, kDefault, 0, 333},
    {"End", kv::kKeyDown, kv::kEnd, kExtended, kPlain, kDefault, 0, 335},
    {"Down", kv::kKeyDown, kv::kDown, kExtended, kPlain, kDefault, 0, 336},
    {"Page Down", kv::kKeyDown, kv::kNext, kExtended, kPlain, kDefault, 0, 337},
    {"Insert", kv::kKeyDown, kv::kInsert, kExtended, kPlain, kDefault, 0, 338},
    {"Delete", kv::kKeyDown, kv::kDelete, kExtended, kPlain, kDefault, 0, 339},
    {"Shift does not change a cursor key", kv::kKeyDown, kv::kLeft, kExtended, kShift, kDefault, 0, 331},
    {"Ctrl+Home", kv::kKeyDown, kv::kHome, kExtended, kCtrl, kDefault, 0, 375},
    {"Ctrl+Up", kv::kKeyDown, kv::kUp, kExtended, kCtrl, kDefault, 0, 397},
    {"Ctrl+Page Up", kv::kKeyDown, kv::kPrior, kExtended, kCtrl, kDefault, 0, 388},
    {"Ctrl+Left", kv::kKeyDown, kv::kLeft, kExtended, kCtrl, kDefault, 0, 371},
    {"Ctrl+Right", kv::kKeyDown, kv::kRight, kExtended, kCtrl, kDefault, 0, 372},
    {"Ctrl+End", kv::kKeyDown, kv::kEnd, kExtended, kCtrl, kDefault, 0, 373},
    {"Ctrl+Down", kv::kKeyDown, kv::kDown, kExtended, kCtrl, kDefault, 0, 401},
    {"Ctrl+Page Down", kv::kKeyDown, kv::kNext, kExtended, kCtrl, kDefault, 0, 374},
    {"Ctrl+Insert", kv::kKeyDown, kv::kInsert, kExtended, kCtrl, kDefault, 0, 402},
    {"Ctrl+Delete", kv::kKeyDown, kv::kDelete, kExtended, kCtrl, kDefault, 0, 403},
    {"keypad Left without keypad mode", kv::kKeyDown, kv::kLeft, 0, kPlain, kDefault, 0, 331},
    {"keypad Left in keypad mode", kv::kKeyDown, kv::kLeft, 0, kPlain, kKeypad, 0, '4'},
    {"arrow key in keypad mode", kv::kKeyDown, kv::kLeft, kExtended, kPlain, kKeypad, 0, 331},
    {"keypad Delete in keypad mode", kv::kKeyDown, kv::kDelete, 0, kPlain, kKeypad, 0, '.'},
    {"keypad 5 in keypad mode", kv::kKeyDown, 0x0C, 0, kPlain, kKeypad, 0, '5'},
    {"keypad 5 otherwise", kv::kKeyDown, 0x0C, 0, kPlain, kDefault, 0, 0},
    {"NumLock in keypad mode", kv::kKeyDown, 0x90, 0, kPlain, kKeypad, 0, 315},
    {"NumLock otherwise", kv::kKeyDown, 0x90, 0, kPlain, kDefault, 0, 0},
    {"key-up translates as key-down", kv::kKeyUp, 0x70, 0, kPlain, kDefault, 0, 315},

    {"a character is itself", kv::kChar, 'a', 0, kPlain, kDefault, 0, 97},
    {"a character above 127", kv::kChar, 0xE9, 0, kPlain, kDefault, 0, 0xE9},
    {"Tab", kv::kChar, '\t', 0, kPlain, kDefault, 0, 9},
    {"Shift+Tab", kv::kChar, '\t', 0, kShift, kDefault, 0, 271},
    {"Ctrl+Tab without the option", kv::kChar, '\t', 0, kCtrl, kDefault, 0, 9},
    {"Ctrl+Tab with ?IBM 4", kv::kChar, '\t', 0, kCtrl, kIbmCtrlTab, 0, 404},
    {"Escape after its key-down", kv::kChar, 0x1B, 0, kPlain, kDefault, 27, 27},
    {"Escape without key-down", kv::kChar, 0x1B, 0, kPlain, kDefault, 0, 0},
    {"main period stays", kv::kChar, '.', scan(52), kPlain, kCommaDecimal, 0, '.'},
    {"keypad decimal gives the decimal character", kv::kChar, '.', scan(83), kPlain, kCommaDecimal, 0, ','},
    {"keypad slash in keypad mode", kv::kChar, '/', scan(53) | kExtended, kPlain, kKeypad, 0, 316},
    {"main slash in keypad mode", kv::kChar, '/', scan(53), kPlain, kKeypad, 0, '/'},
    {"keypad star in keypad mode", kv::kChar, '*', scan(55), kPlain, kKeypad, 0, 317},
    {"main star in keypad mode", kv::kChar, '*', scan(9), kPlain, kKeypad, 0, '*'},
    {"keypad minus in keypad mode", kv::kChar, '-', scan(74), kPlain, kKeypad, 0, 318},
    {"main minus in keypad mode", kv::kChar, '-', scan(12), kPlain, kKeypad, 0, '-'},
    {"keypad plus in keypad mode", kv::kChar, '+', scan(78), kPlain, kKeypad, 0, '-'},
    {"main plus in keypad mode", kv::kChar, '+', scan(13), kPlain, kKeypad, 0, '+'},
    {"keypad plus otherwise", kv::kChar, '+', scan(78), kPlain, kDefault, 0, '+'},

    {"Alt+Q", kv::kSysKeyDown, 'Q', 0, kPlain, kDefault, 0, 272},
    {"Alt+P", kv::kSysKeyDown, 'P', 0, kPlain, kDefault, 0, 281},
    {"Alt+A", kv::kSysKeyDown, 'A', 0, kPlain, kDefault, 0, 286},
    {"Alt+K", kv::kSysKeyDown, 'K', 0, kPlain, kDefault, 0, 293},
    {"Alt+L", kv::kSysKeyUp, 'L', 0, kPlain, kDefault, 0, 294},
    {"Alt+Z", kv::kSysKeyDown, 'Z', 0, kPlain, kDefault, 0, 300},
    {"Alt+M", kSysChar, 'M', 0, kPlain, kDefault, 0, 306},
    {"Alt+1", kv::kSysKeyDown, '1', 0, kPlain, kDefault, 0, 376},
    {"Alt+9", kv::kSysKeyDown, '9', 0, kPlain, kDefault, 0, 384},
    {"Alt+0", kv::kSysKeyDown, '0', 0, kPlain, kDefault, 0, 385},
    {"Alt+F1 as Ctrl+Shift+F1", kv::kSysKeyDown, 0x70, 0, kPlain, kDefault, 0, 360},
    {"Alt+F10", kv::kSysKeyDown, 0x79, 0, kPlain, kDefault, 0, 369},
    {"Alt+F11", kv::kSysKeyDown, 0x7A, 0, kPlain, kDefault, 0, 395},
    {"Alt+F12", kv::kSysKeyDown, 0x7B, 0, kPlain, kDefault, 0, 396},
    {"Alt with another key keeps the key", kv::kSysKeyDown, kv::kLeft, 0, kPlain, kDefault, 333, 333},
    {"not a keyboard message", 0x200, 'A', 0, kPlain, kDefault, 5, 0},
};

class KeyboardTables : public ::testing::TestWithParam<Case> {};

TEST_P(KeyboardTables, GiveTheKeyNumber) {
  const Case& c = GetParam();
  EXPECT_EQ(translate_key_message(c.message, c.code, c.lparam, c.shift, c.options, c.key_so_far), c.key) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Messages, KeyboardTables, ::testing::ValuesIn(kCases));

TEST(AltKeys, EveryLetterAndDigitComesBackFromItsAltKey) {
  for (unsigned c = 'A'; c <= 'Z'; ++c) {
    // The letter goes to its number and back, so an error in either direction shows. The
    // upper-case letters serve as key codes, since Windows uses those values for the letter keys.
    const std::int16_t key = translate_alt_key(c, 0);
    EXPECT_TRUE(is_alt_key(key)) << static_cast<char>(c);
    EXPECT_EQ(alt_key_character(key), static_cast<char>(c)) << key;
  }
  // The digits run from 376 for '1' to 385 for '0', so '0' comes last and not first.
  for (unsigned c = '0'; c <= '9'; ++c) EXPECT_EQ(alt_key_character(translate_alt_key(c, 0)), static_cast<char>(c));
  // Between the rows lie the positions of punctuation keys: they repeat a row's last letter.
  EXPECT_EQ(alt_key_character(282), 'P');
  // L is 294 and Z is 300, so 295 to 299 lie between the rows, and the last of them still gives
  // 'L'.
  EXPECT_EQ(alt_key_character(299), 'L');
  // Most of these lie just outside a range: 271 before Q, 307 after M, 375 before Alt+1 and 386
  // after Alt+0. They must give no character.
  for (const std::int16_t other : std::initializer_list<std::int16_t>{0, 271, 307, 375, 386, -6}) EXPECT_EQ(alt_key_character(other), 0) << other;
}

// The second argument is Ctrl. Left and Home give 0 here although translate_key_down has numbers
// for them, so the two functions cannot replace each other.
TEST(NavigationKeys, OnlyUpDownAndThePageKeysHaveNumbers) {
  EXPECT_EQ(navigation_key_code(kv::kUp, false), 328);
  EXPECT_EQ(navigation_key_code(kv::kDown, true), 401);
  EXPECT_EQ(navigation_key_code(kv::kPrior, true), 388);
  EXPECT_EQ(navigation_key_code(kv::kNext, false), 337);
  EXPECT_EQ(navigation_key_code(kv::kLeft, false), 0);
  EXPECT_EQ(navigation_key_code(kv::kHome, true), 0);
}

// Every key of the function-key and cursor-key tables, virtual key and shift state to key code.
TEST(KeyTables, EveryFunctionKeyInEveryShiftState) {
  struct Row {
    unsigned virtual_key;
    std::int16_t plain, shift, ctrl, ctrl_shift;
  };
  std::vector<Row> rows;
  for (unsigned i = 0; i < 10; ++i) {
    // The sums below are int, and a braced list does not accept an int variable's value as 16 bits
    // without a cast. For i = 4, which is F5, the row is 0x74 with 319, 344, 354 and 364.
    const auto d = static_cast<std::int16_t>(i);
    rows.push_back({0x70 + i, static_cast<std::int16_t>(315 + d), static_cast<std::int16_t>(340 + d),
                    static_cast<std::int16_t>(350 + d), static_cast<std::int16_t>(360 + d)});
  }
  // F11 and F12 do not follow the bases above. Their numbers come in pairs, 389 and 390 plain, and
  // each further shift state adds 2.
  rows.push_back({0x7A, 389, 391, 393, 395});
  rows.push_back({0x7B, 390, 392, 394, 396});
  for (const Row& row : rows) {
    EXPECT_EQ(translate_key_down(row.virtual_key, 0, kPlain, kDefault), row.plain) << row.virtual_key;
    EXPECT_EQ(translate_key_down(row.virtual_key, 0, kShift, kDefault), row.shift) << row.virtual_key;
    EXPECT_EQ(translate_key_down(row.virtual_key, 0, kCtrl, kDefault), row.ctrl) << row.virtual_key;
    EXPECT_EQ(translate_key_down(row.virtual_key, 0, kCtrlShift, kDefault), row.ctrl_shift) << row.virtual_key;
  }
}

// Windows reports F10 as a system key even without Alt, and the table above expects 369 for that
// message, the number of Alt+F10. This function gives the number by shift state instead, the ninth
// step after each base: 315 + 9 = 324 when plain.
TEST(KeyTables, F10AsAFunctionKeyInEveryShiftState) {
  EXPECT_EQ(f10_function_key(kPlain), 324);
  EXPECT_EQ(f10_function_key(kShift), 349);
  EXPECT_EQ(f10_function_key(kCtrl), 359);
  EXPECT_EQ(f10_function_key(kCtrlShift), 369);
}

TEST(KeyTables, EveryCursorKeyPlainWithCtrlWithShiftAndInKeypadMode) {
  // The Ctrl numbers follow no fixed distance from the plain ones, 48 for Home but 69 for Up, so
  // each is written out.
  struct Row {
    unsigned virtual_key;
    std::int16_t plain, ctrl;
    char keypad;
  };
  const Row rows[] = {{kv::kHome, 327, 375, '7'},  {kv::kUp, 328, 397, '8'},     {kv::kPrior, 329, 388, '9'},
                      {kv::kLeft, 331, 371, '4'},  {kv::kRight, 333, 372, '6'},  {kv::kEnd, 335, 373, '1'},
                      {kv::kDown, 336, 401, '2'},  {kv::kNext, 337, 374, '3'},   {kv::kInsert, 338, 402, '0'},
                      {kv::kDelete, 339, 403, '.'}, {0x0C, 0, 0, '5'}};
  for (const Row& row : rows) {
    EXPECT_EQ(translate_key_down(row.virtual_key, kExtended, kPlain, kDefault), row.plain) << row.virtual_key;
    // Shift changes nothing for these keys: alone it gives the plain number, and together with
    // Ctrl the Ctrl number.
    EXPECT_EQ(translate_key_down(row.virtual_key, kExtended, kShift, kDefault), row.plain) << row.virtual_key;
    EXPECT_EQ(translate_key_down(row.virtual_key, kExtended, kCtrl, kDefault), row.ctrl) << row.virtual_key;
    EXPECT_EQ(translate_key_down(row.virtual_key, kExtended, kCtrlShift, kDefault), row.ctrl) << row.virtual_key;
    // An lparam of 0 lacks the extended flag, which marks the key as one on the keypad. In keypad
    // mode it gives its character, and Ctrl does not change that.
    EXPECT_EQ(translate_key_down(row.virtual_key, 0, kPlain, kKeypad), row.keypad) << row.virtual_key;
    EXPECT_EQ(translate_key_down(row.virtual_key, 0, kCtrl, kKeypad), row.keypad) << row.virtual_key;
    // The separate cursor keys carry the extended flag and keep their codes in keypad mode.
    if (row.virtual_key != 0x0C) {
      // The 5 of the keypad, 0x0C, is left out because it has no twin among the separate cursor
      // keys.
      EXPECT_EQ(translate_key_down(row.virtual_key, kExtended, kPlain, kKeypad), row.plain) << row.virtual_key;
    }
  }
}

}  // namespace
}  // namespace wdx
