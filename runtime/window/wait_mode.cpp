/*
 * Turns a wait-mode letter into the timer, polling and focus behaviour of one wait, and the cells
 * set during the wait into a single answer. The WaitMode from decide_wait_mode is what
 * wait_timer_period needs to work out the timer's length. take_wait_result changes the cells it
 * reads, so calling it twice can give two different answers.
 */
#include "runtime/window/wait_mode.h"

#include <array>

#include "runtime/common/converse_block.h"

namespace wdx {

namespace {

struct WaitModeRow {
  std::uint8_t letter;
  WaitMode mode;
};

namespace wm = converse_wait_mode;

// Each row pairs the letter found with the letter left behind. The keep-focus variants leave their
// plain counterpart, so focus is kept for one wait and restored on the next.
constexpr std::array<WaitModeRow, 7> kWaitModes = {{
    {wm::kTimeOutEachWait, {wm::kTimeOutEachWait, WaitTimer::seconds_restart, false, true}},
    {wm::kTimeOutRunning, {wm::kTimeOutRunning, WaitTimer::seconds_keep, false, true}},
    {wm::kTimeOutEachWaitKeepFocus, {wm::kTimeOutEachWait, WaitTimer::seconds_restart, false, false}},
    {wm::kTimeOutRunningKeepFocus, {wm::kTimeOutRunning, WaitTimer::seconds_keep, false, false}},
    {wm::kCheck, {wm::kCheck, WaitTimer::none, true, true}},
    {wm::kCheckFirst, {wm::kCheck, WaitTimer::none, true, false}},
    // The letter is used up; this wait itself is plain and keeps the "?TMO" time-out.
    {wm::kKeepFocus, {wm::kNormal, WaitTimer::option_minutes, false, false}},
}};

constexpr std::uint8_t kSecureProtection = 's';
constexpr std::int16_t kHiddenCharacter = '*';

}  // namespace

WaitMode decide_wait_mode(std::uint8_t letter) {
  for (const WaitModeRow& row : kWaitModes) {
    if (row.letter == letter) return row.mode;
  }
  // A letter without a row is left unchanged and waits with the option's minutes.
  return {letter, WaitTimer::option_minutes, false, true};
}

std::uint32_t wait_timer_period(const WaitMode& mode, std::uint8_t seconds, std::int16_t option_minutes) {
  switch (mode.timer) {
    case WaitTimer::seconds_restart:
    case WaitTimer::seconds_keep:
      return static_cast<std::uint32_t>(seconds) * 1000u;
    case WaitTimer::option_minutes:
      // A negative option counts as no timer. 2 minutes give 120000, and even 32767 minutes fit in
      // 32 bits.
      return option_minutes > 0 ? static_cast<std::uint32_t>(option_minutes) * 60000u : 0;
    case WaitTimer::none:
      break;
  }
  return 0;
}

// The order of the tests is the priority. A key outranked by a panel switch or a next field is not
// cleared and waits for a later call. With next_field and field_change both set, the first call
// gives kFieldChanged and the second kNextField.
std::int16_t take_wait_result(ConverseWaitState& cells) {
  if (cells.panel_switch != 0) return converse_key::kPanelSwitch;
  if (cells.key == converse_key::kPageChange) {
    cells.key = 0;
    return converse_key::kPageChange;
  }
  if (cells.next_field != 0) {
    if (cells.field_change) {
      cells.field_change = false;
      return converse_key::kFieldChanged;
    }
    return converse_key::kNextField;
  }
  const std::int16_t key = cells.key;
  cells.key = 0;
  return key;
}

std::int16_t traced_key(std::int16_t key, std::uint8_t protection) {
  // Control keys and negative codes stay readable in the trace: 65 becomes '*' in a secure field,
  // while 13 or -7 is written as it is.
  const bool typed_character = key >= 32 && key <= 255;
  return protection == kSecureProtection && typed_character ? kHiddenCharacter : key;
}

}  // namespace wdx
