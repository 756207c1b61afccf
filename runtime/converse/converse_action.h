// ConverseAction: the 16-bit word into which every key and event of a conversation is turned:
// the low byte is the action code, the bits above it say how the step acts and whether the
// conversation ends. Key translation, the loop, the field input and the converse layer's hooks
// all speak in it.
#pragma once

#include <cstdint>

namespace wdx {

namespace converse_action {

// Flags.
inline constexpr std::uint16_t kCursorClass = 0x100;  // on the cursor within the field or cell
inline constexpr std::uint16_t kFieldClass = 0x200;   // moves to another field
inline constexpr std::uint16_t kEnds = 0x400;          // the conversation ends after this step
inline constexpr std::uint16_t kOverride = 0x800;      // typed text not taken, no validation
inline constexpr std::uint16_t kViewScroll = 0x1000;
inline constexpr std::uint16_t kReturnOnFieldExit = 0x2000;  // ends with key -4
inline constexpr std::uint16_t kCodeMask = 0x00FF;

// Codes.
inline constexpr std::uint8_t kNone = 0;
inline constexpr std::uint8_t kCursorLeft = 1;
inline constexpr std::uint8_t kCursorRight = 2;
inline constexpr std::uint8_t kUp = 3;
inline constexpr std::uint8_t kDown = 4;
inline constexpr std::uint8_t kNextField = 5;
inline constexpr std::uint8_t kPreviousField = 6;
inline constexpr std::uint8_t kDelete = 9;
inline constexpr std::uint8_t kBackspace = 10;
inline constexpr std::uint8_t kEraseToEnd = 11;
inline constexpr std::uint8_t kInsertToggle = 12;
inline constexpr std::uint8_t kHome = 13;
inline constexpr std::uint8_t kEnd = 14;
inline constexpr std::uint8_t kPageUp = 15;
inline constexpr std::uint8_t kPageDown = 16;
inline constexpr std::uint8_t kPageLeft = 17;
inline constexpr std::uint8_t kPageRight = 18;
inline constexpr std::uint8_t kFirstField = 24;
inline constexpr std::uint8_t kLastField = 25;
inline constexpr std::uint8_t kPendingField = 101;
inline constexpr std::uint8_t kMouseCell = 102;
inline constexpr std::uint8_t kButtonPress = 103;
inline constexpr std::uint8_t kResized = 106;
inline constexpr std::uint8_t kWindowSwitch = 107;
inline constexpr std::uint8_t kMenuCommand = 108;
inline constexpr std::uint8_t kAutoSkip = 109;
inline constexpr std::uint8_t kPageChange = 110;
inline constexpr std::uint8_t kPanelHelp = 111;
inline constexpr std::uint8_t kFieldHelp = 112;
inline constexpr std::uint8_t kRightClick = 113;
inline constexpr std::uint8_t kButtonKey = 114;
inline constexpr std::uint8_t kCustomEvent = 115;
inline constexpr std::uint8_t kValidationFailed = 116;

constexpr std::uint8_t code_of(std::uint16_t action) { return static_cast<std::uint8_t>(action & kCodeMask); }
constexpr bool ends(std::uint16_t action) { return (action & kEnds) != 0; }

// A failed validation of a step that switched windows: the bits of code 107 give way to those of
// 116, every other bit stays (so a switch with its flags becomes a failure with the same flags).
constexpr std::uint16_t as_validation_failure(std::uint16_t action) {
  return static_cast<std::uint16_t>((action & ~std::uint16_t{kWindowSwitch}) | kValidationFailed);
}

}  // namespace converse_action

}  // namespace wdx
