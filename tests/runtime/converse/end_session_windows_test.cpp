// The end of the session and the close of windows while the conversation waits, on real
// windows: a driver thread asks Windows' question (the box it may bring is answered by the
// watcher) and then ends the wait with a posted key, so no wait outlives its messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <thread>

#include "runtime/config/config_state.h"
#include "runtime/window/message_pump.h"
#include "tests/runtime/window/panel_window_test_support.h"
#include "tests/support/test_support.h"

namespace wdx {
namespace {

constexpr std::int16_t kDriverKey = 13;

class EndSessionWindows : public test::PanelWindowTest {
 protected:
  void TearDown() override {
    config_state().options.end_mode.reset();
    test::PanelWindowTest::TearDown();
  }
  static void use(std::int16_t end) { config_state().options.end_mode = end; }
  static void post_key(HWND window, std::int16_t key) { PostMessageA(window, WM_USER, 4, key); }

  struct Query {
    std::int16_t key = 0;
    std::optional<LRESULT> answer;  // none: the question was not answered in time
  };
  // Windows asks the panel window while the conversation waits; then the driver's key ends it.
  static Query ask_during_wait(HWND window) {
    Query query;
    std::thread driver([&] {
      DWORD_PTR answer = 0;
      if (SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 10000, &answer) != 0) {
        query.answer = static_cast<LRESULT>(answer);
      }
      post_key(window, kDriverKey);
    });
    query.key = wait_for_terminating_event();
    driver.join();
    return query;
  }
};

TEST_F(EndSessionWindows, WithoutBitsZeroAndOneTheSessionIsRefusedWithABox) {
  HWND window = open_real("MAIN");
  bind_names();
  for (const std::optional<std::int16_t> end : {std::optional<std::int16_t>{}, {0}, {4}}) {
    SCOPED_TRACE(end.value_or(-1));
    if (end) use(*end); else config_state().options.end_mode.reset();
    test::MessageBoxWatcher watcher(IDOK);
    const Query query = ask_during_wait(window);
    EXPECT_EQ(query.answer, std::optional<LRESULT>(FALSE));
    EXPECT_EQ(query.key, kDriverKey) << "the question does not end the conversation";
    ASSERT_EQ(watcher.seen().size(), 1u);
    EXPECT_EQ(watcher.seen()[0].caption, "End session");
    EXPECT_EQ(watcher.seen()[0].text, "Please exit active application");
  }
}

TEST_F(EndSessionWindows, WithBitZeroOrOneTheSessionMayEndWithoutAWord) {
  HWND window = open_real("MAIN");
  bind_names();
  for (const std::int16_t end : {1, 2, 3, 5, 7}) {
    use(end);
    test::MessageBoxWatcher watcher(IDOK);
    const Query query = ask_during_wait(window);
    EXPECT_EQ(query.answer, std::optional<LRESULT>(TRUE)) << end;
    EXPECT_EQ(query.key, kDriverKey) << end;
    EXPECT_TRUE(watcher.seen().empty()) << end;
  }
}

// Closing a window that owns the conversation's window ends it only with bit 2; the close of
// a window that owns nothing of it never does, and the close of the conversation's own window
// is key -5 whatever "?END" says.
TEST_F(EndSessionWindows, ClosingAnOwnerEndsTheConversationWithBitTwo) {
  HWND owner = test::create_test_window("OWNER", false);
  HWND stranger = test::create_test_window("STRANGER", false);
  windows_.push_back(owner);
  windows_.push_back(stranger);
  HWND window = open_real("MAIN");
  SetWindowLongPtrA(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  ASSERT_EQ(GetWindow(window, GW_OWNER), owner);
  bind_names();
  struct Case {
    std::int16_t end;
    HWND closed;
    std::int16_t key;
  };
  const Case cases[] = {
      {4, owner, -23},          {7, owner, -23},         {0, owner, kDriverKey}, {3, owner, kDriverKey},
      {4, stranger, kDriverKey}, {4, window, -5},        {0, window, -5},
  };
  for (const Case& c : cases) {
    use(c.end);
    PostMessageA(c.closed, WM_CLOSE, 0, 0);
    post_key(window, kDriverKey);
    EXPECT_EQ(wait_for_terminating_event(), c.key) << c.end << (c.closed == owner ? " owner" : " other");
    EXPECT_TRUE(IsWindow(c.closed));
    drain_window_messages();
    cells().key = 0;
  }
}

// A parent window holds its child as an owner does.
TEST_F(EndSessionWindows, ClosingTheParentOfAChildPanelWindowEndsItToo) {
  HWND parent = test::create_test_window("PARENT", false);
  windows_.push_back(parent);
  HWND window = open_real("MAIN");
  SetWindowLongPtrA(window, GWL_STYLE, (GetWindowLongPtrA(window, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
  SetParent(window, parent);
  bind_names();
  use(4);
  PostMessageA(parent, WM_CLOSE, 0, 0);
  post_key(window, kDriverKey);
  EXPECT_EQ(wait_for_terminating_event(), -23);
  drain_window_messages();
}

}  // namespace
}  // namespace wdx
