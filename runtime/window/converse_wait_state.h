// What the window procedures leave for the converse wait and the converse engine, and what the
// wait keeps between its rounds and between waits. Window handles are kept as 64-bit values
// (0 none), so the state is the same in the native build.
#pragma once

#include <cstdint>

#include "runtime/window/caret_state.h"

namespace wdx {

// The internal key values the procedures set.
namespace converse_key {
inline constexpr std::int16_t kTimeOut = -1;
inline constexpr std::int16_t kValueChosen = -2;
inline constexpr std::int16_t kPanelSwitch = -3;   // a wait result only
inline constexpr std::int16_t kClose = -5;
inline constexpr std::int16_t kMenuCommand = -6;
inline constexpr std::int16_t kPageChange = -7;
inline constexpr std::int16_t kProtectedButton = -8;
inline constexpr std::int16_t kNextField = -10;    // a wait result; also "splitter moved" as a key
inline constexpr std::int16_t kDoubleClick = -12;
inline constexpr std::int16_t kCustomEvent = -16;
inline constexpr std::int16_t kFieldChanged = -18;  // a wait result only
inline constexpr std::int16_t kOwnerClose = -23;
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
