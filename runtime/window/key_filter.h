// The key filter of the message pump: which keyboard messages go to the panel window (so its
// procedure turns them into converse keys) instead of the control that has the focus. Pure: the
// pump passes in the message, the current control's snapshot and the option values.
#pragma once

#include <cstdint>

namespace wdx {

// The current field's control as the wait found it (kind 0: no field, or the window's no-field
// flag set).
struct ControlSnapshot {
  std::uint8_t kind = 0;         // field attribute 69
  std::uint8_t type_byte = 0;    // field attribute 31
  std::uint8_t entry_style = 0;  // field attribute 65
  std::uint8_t kind_number = 0;  // field attribute 30
  std::uint64_t panel_window = 0;
  std::uint64_t control = 0;
  std::uint8_t flags = 0;        // field attribute 51
};

struct KeyMessage {
  unsigned message = 0;     // WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP
  unsigned code = 0;        // the virtual key, or the character of WM_CHAR
  unsigned scan = 0;        // lparam bits 16-23
  bool shift = false;
  bool ctrl = false;
  bool from_panel_child = false;   // the message's window is a child of the panel window
  bool tab_control_focus = false;  // a tab control holds the focus
  bool control_takes_key = false;  // map_key_to_control takes the translated key
};

struct KeyOptions {
  int edt = 0;     // "?EDT" value
  char enk = 0;    // first letter of "?ENK"
};

struct KeyFilterDecision {
  bool redirect = false;          // to the panel window
  bool offer_to_control = false;  // a custom control of style 'a' is asked first (WM_USER 2)
  bool set_backspace = false;
  bool track_help = false;        // passes track_help_key
  bool operator==(const KeyFilterDecision&) const = default;
};

KeyFilterDecision filter_key(const KeyMessage& key, const ControlSnapshot& snapshot, const KeyOptions& options);

// The window system's message and key values the filter reads.
namespace key_values {
inline constexpr unsigned kKeyDown = 0x100, kKeyUp = 0x101, kChar = 0x102, kSysKeyDown = 0x104, kSysKeyUp = 0x105;
inline constexpr unsigned kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kEscape = 0x1B, kSpace = 0x20;
inline constexpr unsigned kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24;
inline constexpr unsigned kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
inline constexpr unsigned kInsert = 0x2D, kDelete = 0x2E, kAdd = 0x6B, kSubtract = 0x6D;
inline constexpr unsigned kF1 = 0x70, kF12 = 0x7B, kF24 = 0x87;
}  // namespace key_values

}  // namespace wdx
