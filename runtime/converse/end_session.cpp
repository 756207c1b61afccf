/*
 * Answers, from the ?END value asked for on each call, whether Windows may end the session and
 * whether a waiting call is ended with it. The installed rule object only forwards to the free
 * functions, so direct callers and those going through the rule get the same answers. The two mode
 * checks read the low bits differently: one is content with either bit and shows a box when both
 * are clear, the other needs both and shows nothing.
 */
#include "runtime/converse/end_session.h"

#include <cstdint>

#include "runtime/config/option_cache.h"
#include "runtime/window/end_session_rule.h"
#include "runtime/window/message_box_request.h"
#include "runtime/window/panel_thread_handoff.h"

namespace wdx {

namespace {

constexpr int kWindowsAsks = 1;
constexpr std::int16_t kSessionMayEnd = 1 | 2;
constexpr std::int16_t kEndsWaitingCall = 2;
constexpr int kEndWaitingCall = 3;
constexpr int kRefused = 1;

// Input-error messages 9 and 10, until the message table and its ?MSG file give them.
const char* end_session_message(int number) {
  return number == 9 ? "Please exit active application" : "End session";
}

class EndSessionAnswers final : public EndSessionRule {
 public:
  // The wdx:: prefix is needed: the bare name would find this member and call itself without end.
  int end_mode_check(int ending) override { return wdx::end_mode_check(ending); }
  int check_end_mode(int ending) override { return wdx::check_end_mode(ending); }
  int end_waiting_panel_thread() override { return wdx::end_waiting_panel_thread(); }
};

}  // namespace

int end_mode_check(int ending) {
  const std::int16_t end = option_end();
  if (ending != kWindowsAsks) return end;
  if ((end & kSessionMayEnd) != 0) return 0;
  namespace bv = box_values;
  show_request_box({false, bv::kTaskModal | bv::kIconHand, end_session_message(10), end_session_message(9)});
  return kRefused;
}

int check_end_mode(int ending) {
  const std::int16_t end = option_end();
  if (ending != kWindowsAsks) return end;
  // Both bits must be set, unlike the either-bit test in end_mode_check: ?END 1 or 2 gives 0, ?END
  // 3 or 7 gives 3.
  return (end & kSessionMayEnd) == kSessionMayEnd ? kEndWaitingCall : 0;
}

int end_waiting_panel_thread() {
  if ((option_end() & kEndsWaitingCall) == 0 || is_threaded_build() == 0) return 0;
  panel_thread_forwarders().signal_caller_and_wait();
  return 1;
}

void install_end_session_rule() {
  static EndSessionAnswers answers;
  install<EndSessionRule>(answers);
}

}  // namespace wdx
