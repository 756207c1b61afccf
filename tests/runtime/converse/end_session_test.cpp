// The "?END" rule without windows: what each value answers to the two builds' shutdown
// questions, the reading of the option, and the panel thread's part, which only a build with a
// panel thread takes.
#include "runtime/converse/end_session.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/common/installed.h"
#include "runtime/config/config_state.h"
#include "runtime/config/option_cache.h"
#include "runtime/config/product.h"
#include "runtime/os/platform.h"
#include "runtime/window/end_session_rule.h"
#include "runtime/window/panel_thread_handoff.h"

namespace wdx {
namespace {

class PanelThread final : public PanelThreadForwarders {
 public:
  int signals = 0;
  int is_threaded_build() override { return 1; }
  int signal_caller_and_wait() override {
    ++signals;
    return 0;
  }
};

class EndSession : public ::testing::Test {
 protected:
  void TearDown() override {
    config_state().options.end_mode.reset();
    installed<PanelThreadForwarders>() = kept_forwarders_;
    set_end(nullptr);
  }
  static void use(std::int16_t end) { config_state().options.end_mode = end; }
  static void set_end(const char* value) {
    const std::string name = std::string(runtime_prefix()) + "END";
    os::set_environment_variable(name.c_str(), value);
    // Dropping the cached value makes the next question read the environment again; without it the
    // old answer would stay.
    config_state().options.end_mode.reset();
  }

 private:
  // Taken when the fixture is built, before a test body can install its own forwarders.
  PanelThreadForwarders* kept_forwarders_ = installed<PanelThreadForwarders>();
};

TEST_F(EndSession, EachValueAnswersBothBuildsQuestions) {
  for (std::int16_t end = 0; end <= 7; ++end) {
    SCOPED_TRACE(end);
    use(end);
    EXPECT_EQ(end_mode_check(0), end);
    EXPECT_EQ(check_end_mode(0), end);
    // Both low bits are needed here, so only 3 and 7 answer 3; 1, 2, 5 and 6 answer 0.
    EXPECT_EQ(check_end_mode(1), (end & 3) == 3 ? 3 : 0);
    // Without bits 0 and 1 the box is shown (tested with windows); with either, no word.
    if ((end & 3) != 0) {
      EXPECT_EQ(end_mode_check(1), 0);
    }
    // The window procedures reach the same answers through the installed rule.
    EXPECT_EQ(end_session_rule().end_mode_check(0), end);
    EXPECT_EQ(end_session_rule().check_end_mode(1), check_end_mode(1));
  }
}

TEST_F(EndSession, OnlyAPanelThreadHasAWaitingCallToEnd) {
  for (std::int16_t end = 0; end <= 7; ++end) {
    use(end);
    EXPECT_EQ(end_waiting_panel_thread(), 0) << end;
  }
  PanelThread thread;
  // The object lives only as long as the test body, so TearDown has to replace it before another
  // test asks.
  install<PanelThreadForwarders>(thread);
  for (std::int16_t end = 0; end <= 7; ++end) {
    use(end);
    const int signals = thread.signals;
    // Bit 1 alone decides: 2, 3, 6 and 7 signal the caller once, the others not at all.
    const bool ends = (end & 2) != 0;
    EXPECT_EQ(end_waiting_panel_thread(), ends ? 1 : 0) << end;
    EXPECT_EQ(thread.signals - signals, ends ? 1 : 0) << end;
  }
}

TEST_F(EndSession, TheOptionIsOneDigitUpToSevenReadOnce) {
  const std::pair<const char*, std::int16_t> cases[] = {
      {nullptr, 0}, {"4", 4}, {"7", 7}, {"0", 0}, {"8", 0}, {"12", 0}, {"x", 0}, {"", 0}, {"3 ", 3},
  };
  for (const auto& [value, expected] : cases) {
    set_end(value);
    EXPECT_EQ(end_mode_check(0), expected) << (value ? value : "unset");
  }
  set_end("2");
  EXPECT_EQ(end_mode_check(0), 2);
  const std::string name = std::string(runtime_prefix()) + "END";
  os::set_environment_variable(name.c_str(), "5");
  EXPECT_EQ(end_mode_check(0), 2) << "kept from the first reading";
}

// There is no fixture here, so these calls meet whatever forwarders are installed; the zeros
// depend on EndSession having put the former ones back.
TEST(HandOffQueries, TheRuntimeLibraryHandsNoCallOver) {
  EXPECT_EQ(is_threaded_build(), 0);
  EXPECT_EQ(pending_panel_thread_op(), 0);
  EXPECT_EQ(has_handoff_event(), 0);
  EXPECT_EQ(take_handoff_flag(0), 0);
  EXPECT_EQ(take_handoff_flag(1), 0);
  EXPECT_EQ(complete_pending_call(), 0);
}

}  // namespace
}  // namespace wdx
