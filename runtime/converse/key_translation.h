// Key translation: every key and internal event of a conversation becomes a ConverseAction
// (the low byte the action code, the high bits its flags) through the current panel's key
// translation pairs, cursor-key list, control-key list, default push button, override and help
// keys, the mnemonics of its fields and the accelerators of the window's menu.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// The keys and internal events key translation reads, as the converse data names them.
namespace key_events {
inline constexpr std::int16_t kTimeOut = -1;
inline constexpr std::int16_t kButtonPress = -2;
inline constexpr std::int16_t kWindowSwitch = -3;
inline constexpr std::int16_t kCloseRequest = -5;
inline constexpr std::int16_t kMenuCommand = -6;
inline constexpr std::int16_t kPageChange = -7;
inline constexpr std::int16_t kDisplayOnlyButton = -8;
inline constexpr std::int16_t kResized = -9;
inline constexpr std::int16_t kFieldClick = -10;
inline constexpr std::int16_t kRightClick = -11;
inline constexpr std::int16_t kDoubleClick = -12;
inline constexpr std::int16_t kRightButtonEvent = -13;
inline constexpr std::int16_t kCaptureClick = -14;
inline constexpr std::int16_t kCustomEvent = -16;
inline constexpr std::int16_t kGroupMemberChanged = -17;
inline constexpr std::int16_t kScrolledToField = -18;
inline constexpr std::int16_t kFindDialog = -20;
inline constexpr std::int16_t kPanelThreadEnd = -22;
inline constexpr std::int16_t kOwnerClose = -23;
inline constexpr std::int16_t kTrayIcon = -30;
inline constexpr std::int16_t kFrameRelease = -32;
inline constexpr std::int16_t kEnter = 13;
inline constexpr std::int16_t kEscape = 27;
inline constexpr std::int16_t kSpace = 32;
}  // namespace key_events

// The ConverseAction flags key translation sets.
namespace action_flags {
inline constexpr std::uint16_t kEnds = 0x400;
inline constexpr std::uint16_t kOverride = 0x800;
}  // namespace action_flags

// What the conversation tells key translation that the panel does not hold.
struct KeyContext {
  bool cursor_mode = false;       // no field takes the keys (the up and down actions move the cursor)
  std::uint8_t capture_mode = 0;  // the mouse capture this window holds (1, 3, 4, 5), 0 none
  bool click_in_field = false;    // the mouse cell of a click lies in the current field
  std::int16_t previous_key = 0;  // the key of the step before
};

// The action of a key; the key may be rewritten (a translation pair, a push button's key code,
// -6 for a menu accelerator, -2 for a button press).
std::uint16_t translate_converse_key(std::int16_t& key, const KeyContext& context);
// 0 when the key is not a control key of the panel; else 0x400, 0xC00 for an override entry.
// With no_recurse 0 a key that only greyed push buttons carry (window option byte 28 bit 7)
// answers 0.
std::uint16_t map_key_to_control(std::int16_t key, int no_recurse);
// 0 none; 1 a push button or icon matched (the key becomes its key code when it has one); 2 a
// greyed one. A negative key asks whether only greyed push buttons carry its negation (1).
int match_button_key(std::int16_t& key, std::uint8_t capture_mode = 0);
// A field whose value marks the key's letter with '~', or whose mnemonic it is, becomes the
// pending field (key -10).
void find_mnemonic_field(std::int16_t& key, std::uint8_t capture_mode = 0);
// 0x800 when the menu item of the event value is an override item, else 0.
std::uint16_t menu_override_flag();
// Space, clicks and button presses on the current field.
std::uint16_t button_press_action(std::int16_t& key, std::uint16_t action, const KeyContext& context);

// The lists of a panel, read without the panel: a key-action list (position n performs action
// n), a control-key list and translation pairs (to, from), each of count 16-bit keys.
struct KeyList {
  const std::uint8_t* at = nullptr;
  std::size_t count = 0;
  std::int16_t operator[](std::size_t i) const;
};
// The action of a key in a key-action list, 0 none.
std::uint16_t key_list_action(const KeyList& list, std::int16_t key, bool cursor_mode);
// 0, 0x400 listed, 0xC00 listed by a negative entry; every_key lists every key.
std::uint16_t control_key_entry(const KeyList& list, std::int16_t key, bool every_key);
// The key after the translation pairs; panel_key is set by a pair of two equal entries.
std::int16_t apply_translation_pairs(const KeyList& pairs, std::int16_t key, bool& panel_key);

}  // namespace wdx
