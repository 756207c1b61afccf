// The converse wait's decisions that need no window: what the wait-mode letter of the caller's
// converse block asks of this wait and leaves for the next, and the wait's result from the
// cells the window procedures set.
#pragma once

#include <cstdint>

#include "runtime/window/converse_wait_state.h"

namespace wdx {

enum class WaitTimer : std::uint8_t {
  seconds_restart,  // the block's seconds; a timer of another period is started again
  seconds_keep,     // the block's seconds; the timer runs on across waits
  option_minutes,   // "?TMO" minutes (0: none)
  none,             // check mode polls instead
};

struct WaitMode {
  std::uint8_t letter_left = 0;  // what the block holds after this wait
  WaitTimer timer = WaitTimer::option_minutes;
  bool check_mode = false;
  bool restore_focus = true;
};

WaitMode decide_wait_mode(std::uint8_t letter);

// The period of timer 1 in milliseconds for a wait (0: no timer).
std::uint32_t wait_timer_period(const WaitMode& mode, std::uint8_t seconds, std::int16_t option_minutes);

// The wait's answer from the cells: a panel switch gives -3, key -7 itself, a next field -10
// (or -18 once after a field change), else the key. The key (and the field-change flag) are
// cleared; the panel switch and the next field stay for the converse engine.
std::int16_t take_wait_result(ConverseWaitState& cells);

// The cells that end a wait.
inline bool wait_has_event(const ConverseWaitState& cells) {
  return cells.panel_switch != 0 || cells.next_field != 0 || cells.key != 0;
}

// The key written to the trace: a typed character of a secure field is not shown.
std::int16_t traced_key(std::int16_t key, std::uint8_t protection);

}  // namespace wdx
