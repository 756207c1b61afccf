// A user played from a thread of its own while the test's thread runs a conversation (or any
// message loop). The test queues steps, then enters its loop; the driver runs each step once
// the conversing thread is parked in its message wait, and posts to its focused window what
// the keyboard and the mouse would deliver.
//
// The barrier before each step: the conversing thread has a focused window (GetGUIThreadInfo), has taken every
// message the driver posted (a WH_GETMESSAGE hook on that thread counts them), and is parked:
// a WM_NULL sent to the focused window comes back twice, kSettleMs apart, with nothing taken
// from the queue in between and the focus unchanged. Every wait is bounded; a conversation
// that does not end after the last step is ended by closing its window (WM_CLOSE), then by
// WM_QUIT, and the test is told so by finish().
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace wdx::test {

enum Modifier : unsigned { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4 };

class UserDriver {
 public:
  // Drives the calling thread: construct it on the thread that will converse. A loop still
  // running rescue_after_ms after the last step is ended.
  explicit UserDriver(unsigned rescue_after_ms = kRescueAfterMs);
  ~UserDriver();
  UserDriver(const UserDriver&) = delete;
  UserDriver& operator=(const UserDriver&) = delete;

  // Characters, each as one WM_CHAR.
  UserDriver& type(const std::string& text);
  // A key pressed and released (WM_KEYDOWN, WM_KEYUP; the loop's TranslateMessage makes the
  // character of keys that have one), with the modifiers held in the thread's key state.
  UserDriver& key(UINT virtual_key, unsigned modifiers = kNoModifier);
  // A click at a client point of a window (posted to the child window under the point): the
  // left button once, twice (a double click) or the right button once.
  enum class Click { kLeft, kDouble, kRight };
  UserDriver& click(HWND window, int x, int y, Click kind = Click::kLeft);
  // For measures: after one barrier, the strokes posted one after another with no wait between
  // them. Posted keys get their characters from TranslateMessage only after everything already
  // posted, so a burst takes keys that have no character (arrows, Delete) besides characters.
  // burst_start() is when the first was posted.
  struct Stroke {
    char character = 0;  // a WM_CHAR
    UINT key = 0;        // else a key pressed and released
  };
  UserDriver& type_at_once(const std::vector<Stroke>& strokes);
  std::chrono::steady_clock::time_point burst_start() const;
  // Runs a function on the driver's thread once the conversing thread is parked, with its
  // focused window; the function's false fails the driver.
  UserDriver& run(std::function<bool(HWND focus)> step);
  // Waits for a task-modal message box of this process and presses a button (IDOK, IDYES ...).
  UserDriver& answer_box(int button);

  // Starts the steps queued so far; the steps run while the test's thread converses.
  void start();
  // After the conversation (or the loop) has returned: the steps not yet run are dropped, since
  // no loop is left to take them; answers whether every step ran and the conversation ended
  // without being closed by the driver.
  bool finish();
  // Every step has run and its messages have been taken (for a plain loop that runs until then;
  // the driver wakes the loop with a WM_NULL when it is).
  bool done() const;
  // What went wrong, for the test's message.
  std::string failure() const;
  std::vector<SeenBox> boxes() const;

  static constexpr unsigned kSettleMs = 30;
  static constexpr unsigned kBarrierTimeoutMs = 5000;
  static constexpr unsigned kRescueAfterMs = 8000;

 private:
  struct State;
  // Counts what the conversing thread takes from its queue and holds the modifiers of its keys.
  static LRESULT CALLBACK taken_message_hook(int code, WPARAM removal, LPARAM lparam);
  State* state_;
};

// Wine shows a new window asynchronously: what that brings is served until the queue has been
// quiet for 100 ms (2 s at most), so that a test starts from a window at rest.
void settle_shown_windows();

}  // namespace wdx::test
