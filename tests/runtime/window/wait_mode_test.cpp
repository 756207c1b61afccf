// The wait-mode letters, the timer period, the wait's result and the key written to the trace.
#include "runtime/window/wait_mode.h"

#include <gtest/gtest.h>

namespace wdx {
namespace {

// Checks how a wait is decided and how its outcome is reported, through plain function calls that
// open no window. One table feeds letters to decide_wait_mode and compares the parts of the mode
// it returns; the period test hands such modes on to wait_timer_period. A second table builds
// states with cells(), lets take_wait_result answer from them and looks at what is left behind.
// The last test checks which keys traced_key replaces by a star.
struct ModeCase {
  std::uint8_t read;
  std::uint8_t left;
  WaitTimer timer;
  bool check;
  bool restore_focus;
};

class WaitModeTable : public ::testing::TestWithParam<ModeCase> {};

TEST_P(WaitModeTable, DecidesThisWaitAndWhatStaysInTheBlock) {
  const ModeCase& c = GetParam();
  const WaitMode mode = decide_wait_mode(c.read);
  EXPECT_EQ(mode.letter_left, c.left) << c.read;
  EXPECT_EQ(mode.timer, c.timer) << c.read;
  EXPECT_EQ(mode.check_mode, c.check) << c.read;
  EXPECT_EQ(mode.restore_focus, c.restore_focus) << c.read;
}

// The letters 'b', 'u' and 'c' act like 'a', 't' and 'k' except that they do not restore the
// focus, and they leave the plain letter behind: deciding again from what 'b' left gives 'a',
// which does restore it. An unknown letter such as 'x' is left as it was but decides the same as
// 0.
INSTANTIATE_TEST_SUITE_P(Letters, WaitModeTable,
                         ::testing::Values(ModeCase{'a', 'a', WaitTimer::seconds_restart, false, true},
                                           ModeCase{'t', 't', WaitTimer::seconds_keep, false, true},
                                           ModeCase{'b', 'a', WaitTimer::seconds_restart, false, false},
                                           ModeCase{'u', 't', WaitTimer::seconds_keep, false, false},
                                           ModeCase{'k', 'k', WaitTimer::none, true, true},
                                           ModeCase{'c', 'k', WaitTimer::none, true, false},
                                           ModeCase{'s', 0, WaitTimer::option_minutes, false, false},
                                           ModeCase{0, 0, WaitTimer::option_minutes, false, true},
                                           ModeCase{'x', 'x', WaitTimer::option_minutes, false, true}));

TEST(WaitMode, ThePeriodComesFromTheBlockSecondsOrTheOptionMinutes) {
  // Seconds are multiplied by 1000 and minutes by 60000, so 5 seconds give 5000 and 3 minutes give
  // 180000. A mode reads one source and ignores the other: 'u' with 0 seconds stays 0 although the
  // option says 3 minutes.
  EXPECT_EQ(wait_timer_period(decide_wait_mode('a'), 5, 3), 5000u);
  EXPECT_EQ(wait_timer_period(decide_wait_mode('u'), 0, 3), 0u);
  EXPECT_EQ(wait_timer_period(decide_wait_mode(0), 5, 3), 180000u);
  EXPECT_EQ(wait_timer_period(decide_wait_mode(0), 5, 0), 0u);
  EXPECT_EQ(wait_timer_period(decide_wait_mode('k'), 5, 3), 0u);
}

struct ResultCase {
  ConverseWaitState before;
  std::int16_t result;
  std::int16_t key_after;
  bool field_change_after;
};

ConverseWaitState cells(std::int16_t key, std::int16_t next_field, std::int16_t panel_switch, bool change = false) {
  ConverseWaitState state;
  state.key = key;
  state.next_field = next_field;
  state.panel_switch = panel_switch;
  state.field_change = change;
  return state;
}

class WaitResultTable : public ::testing::TestWithParam<ResultCase> {};

TEST_P(WaitResultTable, AnswersAndClearsTheKeyButKeepsSwitchAndNextField) {
  ConverseWaitState state = GetParam().before;
  EXPECT_EQ(take_wait_result(state), GetParam().result);
  EXPECT_EQ(state.key, GetParam().key_after);
  EXPECT_EQ(state.field_change, GetParam().field_change_after);
  EXPECT_EQ(state.panel_switch, GetParam().before.panel_switch);
  EXPECT_EQ(state.next_field, GetParam().before.next_field);
}

// The rows fix which cell wins. A panel switch of 2 answers -3 and leaves key 13 alone; without a
// switch a negative key is answered as it is and cleared to 0. With next field 4, key 13 answers
// -10 and key 0 with a field change answers -18 and drops the change flag. Without a next field
// that flag survives.
INSTANTIATE_TEST_SUITE_P(Cells, WaitResultTable,
                         ::testing::Values(ResultCase{cells(13, 4, 2), -3, 13, false},
                                           ResultCase{cells(-7, 4, 0), -7, 0, false},
                                           ResultCase{cells(13, 4, 0), -10, 13, false},
                                           ResultCase{cells(0, 4, 0, true), -18, 0, false},
                                           ResultCase{cells(-5, 0, 0), -5, 0, false},
                                           ResultCase{cells(0, 0, 0, true), 0, 0, true}));

TEST(WaitMode, TheTraceShowsTypedCharactersOfASecureFieldAsStars) {
  EXPECT_EQ(traced_key('A', 's'), '*');
  // The space and codes above ASCII such as 0xE9 are hidden too, and only the letter 's' hides
  // them: with 0 or 'p' the 'A' passes unchanged.
  EXPECT_EQ(traced_key(' ', 's'), '*');
  EXPECT_EQ(traced_key(0xE9, 's'), '*');
  EXPECT_EQ(traced_key(13, 's'), 13);    // Enter is no typed character
  EXPECT_EQ(traced_key(315, 's'), 315);  // F1
  EXPECT_EQ(traced_key(-1, 's'), -1);
  EXPECT_EQ(traced_key('A', 0), 'A');
  EXPECT_EQ(traced_key('A', 'p'), 'A');
}

}  // namespace
}  // namespace wdx
