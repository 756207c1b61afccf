// What the window procedures leave for the converse wait and the converse engine, and what the
// wait keeps between its rounds and between waits. Window handles are kept as 64-bit values
// (0 none), so the state is the same in the native build.
#pragma once

#include <cstdint>

#include "runtime/window/caret_state.h"

namespace wdx {

// The internal events: negative keys that the window procedures, the wait and the converse
// engine deliver as the pending key (and the loop returns in ConverseData word 0).
namespace converse_key {
inline constexpr std::int16_t kTimeOut = -1;      // also check mode's idle queue
inline constexpr std::int16_t kValueChosen = -2;  // a button, check box, radio button or member pressed
inline constexpr std::int16_t kPanelSwitch = -3;   // a wait result only
inline constexpr std::int16_t kReturnOnFieldExit = -4;
inline constexpr std::int16_t kClose = -5;
inline constexpr std::int16_t kMenuCommand = -6;
inline constexpr std::int16_t kPageChange = -7;
inline constexpr std::int16_t kProtectedButton = -8;
inline constexpr std::int16_t kResized = -9;
inline constexpr std::int16_t kNextField = -10;    // a wait result; also "splitter moved" as a key
inline constexpr std::int16_t kRightClick = -11;
inline constexpr std::int16_t kDoubleClick = -12;
inline constexpr std::int16_t kRightButtonUp = -13;
inline constexpr std::int16_t kCaptureClick = -14;
inline constexpr std::int16_t kParentWindowKey = -15;
inline constexpr std::int16_t kCustomEvent = -16;
inline constexpr std::int16_t kGroupMemberChanged = -17;
inline constexpr std::int16_t kFieldChanged = -18;  // a wait result only
inline constexpr std::int16_t kValidationFailed = -19;
inline constexpr std::int16_t kFindDialog = -20;
inline constexpr std::int16_t kEditorEvent = -21;
inline constexpr std::int16_t kShutdownQuery = -22;
inline constexpr std::int16_t kOwnerClose = -23;
inline constexpr std::int16_t kFirstChildPanelEvent = -26;  // -26 to -29
inline constexpr std::int16_t kLastChildPanelEvent = -29;
inline constexpr std::int16_t kTrayIcon = -30;
inline constexpr std::int16_t kReturnOnEntry = -31;
inline constexpr std::int16_t kFrameReleased = -32;
inline constexpr std::int16_t kEnter = 13;
}  // namespace converse_key

struct ConverseWaitState {
  std::int16_t key = 0;           // the terminating key, 0 none
  std::int16_t next_field = 0;    // negative: a push button chosen by its key
  std::int16_t panel_switch = 0;  // id of the window whose panel takes over
  std::int32_t event_value = 0;
  std::int32_t event_field = 0;
  std::uint64_t last_event_window = 0;
  std::uint64_t timeout_window = 0;     // the window holding timer 1, 0 none
  std::uint32_t timeout_period_ms = 0;  // the period timer 1 was started with
  std::uint64_t status_timer_window = 0;  // the window holding timer 2, 0 none
  CaretState caret;
  bool help_key = false;
  bool backspace = false;
  bool field_change = false;  // the next field reports -18 once
  std::uint64_t window_to_show = 0;
  bool handoff = false;  // never turned on in the runtime library
  bool menu_key_mark = false;
  std::uint64_t caption_drawn_active = 0;
  bool operator==(const ConverseWaitState&) const = default;
};

ConverseWaitState& converse_wait_state();

}  // namespace wdx
