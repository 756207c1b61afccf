#include "tests/support/user_driver.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace wdx::test {

namespace {

using Clock = std::chrono::steady_clock;

// A keyboard message the driver posted, with the modifiers to hold while it is handled.
struct PostedKey {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM code = 0;
  unsigned modifiers = 0;
};

bool is_keyboard_message(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

bool extended_key(UINT key) {
  switch (key) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END:
    case VK_PRIOR: case VK_NEXT: case VK_INSERT: case VK_DELETE:
      return true;
    default:
      return false;
  }
}

LPARAM key_lparam(UINT key, bool up, bool alt) {
  LPARAM value = 1 | (static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC) & 0xFF) << 16);
  if (extended_key(key)) value |= 1 << 24;
  if (alt) value |= 1 << 29;
  if (up) value |= static_cast<LPARAM>(3u << 30);
  return value;
}

}  // namespace

struct UserDriver::State {
  DWORD thread_id = 0;
  unsigned rescue_after_ms = kRescueAfterMs;
  HHOOK hook = nullptr;
  std::vector<std::function<bool(State&)>> steps;
  std::thread driver;
  HANDLE driver_done = CreateEventA(nullptr, TRUE, FALSE, nullptr);

  mutable std::mutex mutex;
  std::condition_variable changed;
  std::deque<PostedKey> posted;       // not yet taken by the conversing thread
  std::atomic<unsigned> taken{0};     // messages the conversing thread has taken
  std::atomic<bool> stop{false};      // finish was called: the steps not yet run are dropped
  bool steps_done = false;
  bool finish_called = false;
  bool rescued = false;
  std::string failure;
  std::vector<SeenBox> boxes;
  HWND last_focus = nullptr;
  bool held = false;  // modifiers are held in the conversing thread's key state
  Clock::time_point burst_start{};

  void fail(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex);
    if (failure.empty()) failure = what;
  }

  HWND focused_window() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread_id, &info)) return nullptr;
    return info.hwndFocus;
  }

  bool nothing_posted_waits() const {
    std::lock_guard<std::mutex> lock(mutex);
    return posted.empty();
  }

  // Waits until everything posted has been taken but the releases of keys (a conversation
  // ends on a key's press and leaves its release to the next loop), bounded.
  bool wait_taken(unsigned timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex);
    const auto all_taken = [this] {
      for (const PostedKey& key : posted) {
        if (key.message != WM_KEYUP && key.message != WM_SYSKEYUP) return false;
      }
      return true;
    };
    changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return stop || all_taken(); });
    return all_taken();
  }

  // The barrier before a step; answers the window to post to, or null when it did not come.
  HWND wait_parked() {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kBarrierTimeoutMs);
    while (Clock::now() < deadline && !stop) {
      HWND focus = focused_window();
      if (focus != nullptr && nothing_posted_waits()) {
        const unsigned before = taken.load();
        DWORD_PTR ignored = 0;
        if (SendMessageTimeoutA(focus, WM_NULL, 0, 0, SMTO_NORMAL, 500, &ignored) != 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
          if (SendMessageTimeoutA(focus, WM_NULL, 0, 0, SMTO_NORMAL, 500, &ignored) != 0 &&
              taken.load() == before && focused_window() == focus && nothing_posted_waits()) {
            last_focus = focus;
            return focus;
          }
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
  }

  void post_key(HWND window, UINT message, WPARAM code, LPARAM lparam, unsigned modifiers) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      posted.push_back({window, message, code, modifiers});
    }
    PostMessageA(window, message, code, lparam);
  }

  // Run by the hook on the conversing thread for each message it takes from its queue.
  void on_taken(const MSG& message) {
    taken.fetch_add(1);
    if (!is_keyboard_message(message.message)) return;
    std::lock_guard<std::mutex> lock(mutex);
    if (posted.empty()) return;
    const PostedKey front = posted.front();
    if (front.message != message.message || front.code != message.wParam) return;
    posted.pop_front();
    hold_modifiers(front);
    changed.notify_all();
  }

  // Posted keys do not change the key state: it is set here, on the conversing thread, before
  // the key is translated and handled, and cleared when the key is released.
  void hold_modifiers(const PostedKey& key) {
    const bool down = key.message == WM_KEYDOWN || key.message == WM_SYSKEYDOWN;
    const bool up = key.message == WM_KEYUP || key.message == WM_SYSKEYUP;
    if ((!down && !up) || key.modifiers == kNoModifier) return;
    BYTE keys[256] = {};
    if (!GetKeyboardState(keys)) return;
    const auto set = [&](int vk, bool on) { keys[vk] = on ? 0x80 : 0; };
    set(VK_SHIFT, down && (key.modifiers & kShift));
    set(VK_LSHIFT, down && (key.modifiers & kShift));
    set(VK_CONTROL, down && (key.modifiers & kControl));
    set(VK_LCONTROL, down && (key.modifiers & kControl));
    set(VK_MENU, down && (key.modifiers & kAlt));
    set(VK_LMENU, down && (key.modifiers & kAlt));
    set(static_cast<int>(key.code & 0xFF), down);
    SetKeyboardState(keys);
    held = down;
  }

  // On the conversing thread: the modifiers of a press that was never released let go.
  void let_go() {
    if (!held) return;
    BYTE keys[256] = {};
    if (!GetKeyboardState(keys)) return;
    for (const int vk : {VK_SHIFT, VK_LSHIFT, VK_CONTROL, VK_LCONTROL, VK_MENU, VK_LMENU}) keys[vk] = 0;
    SetKeyboardState(keys);
    held = false;
  }

  void run() {
    std::size_t ran = 0;
    while (ran < steps.size() && !stop && steps[ran](*this)) ++ran;
    if (ran == steps.size()) {
      if (!wait_taken(kBarrierTimeoutMs)) fail("the conversing thread did not take every key posted");
      {
        std::lock_guard<std::mutex> lock(mutex);
        steps_done = true;
      }
      changed.notify_all();
      PostThreadMessageA(thread_id, WM_NULL, 0, 0);  // wakes a plain loop that waits for done
    }
    rescue_if_stuck();
  }

  HWND first_thread_window() const {
    HWND found = nullptr;
    EnumThreadWindows(
        thread_id,
        [](HWND window, LPARAM out) {
          if (!IsWindowVisible(window)) return TRUE;
          *reinterpret_cast<HWND*>(out) = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }

  // A conversation still running long after the last step (or a step that could not run) is
  // ended, so that no test hangs.
  void rescue_if_stuck() {
    for (int attempt = 0; attempt < 2; ++attempt) {
      std::unique_lock<std::mutex> lock(mutex);
      if (changed.wait_for(lock, std::chrono::milliseconds(rescue_after_ms), [this] { return finish_called; })) return;
      rescued = true;
      if (failure.empty()) failure = "the conversation did not end after the last step; the driver ended it";
      lock.unlock();
      HWND root = last_focus != nullptr ? GetAncestor(last_focus, GA_ROOT) : first_thread_window();
      if (attempt == 0 && root != nullptr) {
        PostMessageA(root, WM_CLOSE, 0, 0);
      } else {
        PostThreadMessageA(thread_id, WM_QUIT, 0, 0);
      }
    }
  }
};

namespace {
// The hook has no user data: the one driver of the process.
std::atomic<void*> g_driven{nullptr};
}  // namespace

LRESULT CALLBACK UserDriver::taken_message_hook(int code, WPARAM removal, LPARAM lparam) {
  if (code == HC_ACTION && removal == PM_REMOVE) {
    if (auto* state = static_cast<State*>(g_driven.load())) state->on_taken(*reinterpret_cast<const MSG*>(lparam));
  }
  return CallNextHookEx(nullptr, code, removal, lparam);
}

UserDriver::UserDriver(unsigned rescue_after_ms) : state_(new State) {
  state_->thread_id = GetCurrentThreadId();
  state_->rescue_after_ms = rescue_after_ms;
  g_driven.store(state_);
  state_->hook = SetWindowsHookExA(WH_GETMESSAGE, taken_message_hook, nullptr, state_->thread_id);
  if (state_->hook == nullptr) state_->fail("the message hook could not be set");
}

UserDriver::~UserDriver() {
  if (state_->driver.joinable()) finish();
  if (state_->hook != nullptr) UnhookWindowsHookEx(state_->hook);
  g_driven.store(nullptr);
  CloseHandle(state_->driver_done);
  delete state_;
}

UserDriver& UserDriver::type(const std::string& text) {
  for (const char c : text) {
    state_->steps.push_back([c](State& state) {
      HWND focus = state.wait_parked();
      if (focus == nullptr) {
        state.fail(std::string("no parked conversation to type '") + c + "' into");
        return false;
      }
      state.post_key(focus, WM_CHAR, static_cast<unsigned char>(c), 1, kNoModifier);
      return true;
    });
  }
  return *this;
}

UserDriver& UserDriver::key(UINT virtual_key, unsigned modifiers) {
  state_->steps.push_back([virtual_key, modifiers](State& state) {
    HWND focus = state.wait_parked();
    if (focus == nullptr) {
      state.fail("no parked conversation to press key " + std::to_string(virtual_key) + " in");
      return false;
    }
    // The keyboard sends F10 and Alt combinations as system keys.
    const bool alt = (modifiers & kAlt) != 0;
    const bool system = alt || virtual_key == VK_F10;
    state.post_key(focus, system ? WM_SYSKEYDOWN : WM_KEYDOWN, virtual_key, key_lparam(virtual_key, false, alt),
                   modifiers);
    // The character TranslateMessage makes of the press is posted behind everything queued, so
    // the release follows only once the press and its character have been handled; a press that
    // ended the conversation is not released (finish lets go of the modifiers).
    if (!state.wait_taken(kBarrierTimeoutMs)) {
      if (state.stop) return true;
      state.fail("the key " + std::to_string(virtual_key) + " was not taken");
      return false;
    }
    HWND release_to = state.wait_parked();
    if (release_to == nullptr) return state.stop.load();
    state.post_key(release_to, system ? WM_SYSKEYUP : WM_KEYUP, virtual_key, key_lparam(virtual_key, true, alt),
                   modifiers);
    return true;
  });
  return *this;
}

UserDriver& UserDriver::type_at_once(const std::vector<Stroke>& strokes) {
  state_->steps.push_back([strokes](State& state) {
    HWND focus = state.wait_parked();
    if (focus == nullptr) {
      state.fail("no parked conversation to type into");
      return false;
    }
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      state.burst_start = Clock::now();
    }
    for (const Stroke& stroke : strokes) {
      if (stroke.key != 0) {
        state.post_key(focus, WM_KEYDOWN, stroke.key, key_lparam(stroke.key, false, false), kNoModifier);
        state.post_key(focus, WM_KEYUP, stroke.key, key_lparam(stroke.key, true, false), kNoModifier);
      } else {
        state.post_key(focus, WM_CHAR, static_cast<unsigned char>(stroke.character), 1, kNoModifier);
      }
    }
    return true;
  });
  return *this;
}

std::chrono::steady_clock::time_point UserDriver::burst_start() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->burst_start;
}

namespace {

// The messages of each kind of click, posted one after another at the same point.
struct PostedButton {
  UINT message;
  WPARAM buttons;
};
const std::vector<PostedButton>& button_messages(UserDriver::Click kind) {
  static const std::vector<PostedButton> left = {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}};
  static const std::vector<PostedButton> twice = {
      {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}, {WM_LBUTTONDBLCLK, MK_LBUTTON}, {WM_LBUTTONUP, 0}};
  static const std::vector<PostedButton> right = {{WM_RBUTTONDOWN, MK_RBUTTON}, {WM_RBUTTONUP, 0}};
  switch (kind) {
    case UserDriver::Click::kDouble: return twice;
    case UserDriver::Click::kRight: return right;
    default: return left;
  }
}

}  // namespace

UserDriver& UserDriver::click(HWND window, int x, int y, Click kind) {
  state_->steps.push_back([window, x, y, kind](State& state) {
    if (state.wait_parked() == nullptr) {
      state.fail("no parked conversation to click in");
      return false;
    }
    // The deepest visible child under the point takes the click, in its own coordinates.
    HWND target = window;
    POINT point{x, y};
    for (int depth = 0; depth < 8; ++depth) {
      HWND child = ChildWindowFromPointEx(target, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
      if (child == nullptr || child == target) break;
      MapWindowPoints(target, child, &point, 1);
      target = child;
    }
    const LPARAM at = MAKELPARAM(point.x, point.y);
    PostMessageA(target, WM_MOUSEMOVE, 0, at);
    for (const PostedButton& posted : button_messages(kind)) PostMessageA(target, posted.message, posted.buttons, at);
    return true;
  });
  return *this;
}

UserDriver& UserDriver::run(std::function<bool(HWND focus)> step) {
  state_->steps.push_back([step = std::move(step)](State& state) {
    HWND focus = state.wait_parked();
    if (focus == nullptr) {
      state.fail("no parked conversation to run a step in");
      return false;
    }
    if (!step(focus)) {
      state.fail("a step of the test failed");
      return false;
    }
    return true;
  });
  return *this;
}

UserDriver& UserDriver::answer_box(int button) {
  state_->steps.push_back([button](State& state) {
    MessageBoxWatcher watcher(button);
    const bool came = watcher.wait_for(1, kBarrierTimeoutMs);
    const std::vector<SeenBox> seen = watcher.seen();
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      state.boxes.insert(state.boxes.end(), seen.begin(), seen.end());
    }
    if (!came) state.fail("no message box came to answer");
    return came;
  });
  return *this;
}

void UserDriver::start() {
  if (state_->driver.joinable()) return;
  State* state = state_;
  state_->driver = std::thread([state] {
    state->run();
    SetEvent(state->driver_done);
  });
}

bool UserDriver::finish() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->finish_called = true;
  }
  state_->stop = true;
  state_->changed.notify_all();
  if (state_->driver.joinable()) {
    // The driver may be sending its WM_NULL to this thread: those are served while it ends.
    for (int round = 0; round < 1000; ++round) {
      const DWORD woken = MsgWaitForMultipleObjects(1, &state_->driver_done, FALSE, 10000, QS_SENDMESSAGE);
      if (woken != WAIT_OBJECT_0 + 1) break;
      MSG message;
      PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    state_->driver.join();
  }
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->let_go();
  if (!state_->steps_done && state_->failure.empty()) state_->failure = "the loop returned before every step had run";
  return state_->failure.empty() && !state_->rescued;
}

bool UserDriver::done() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->steps_done;
}

std::string UserDriver::failure() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->failure;
}

std::vector<SeenBox> UserDriver::boxes() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->boxes;
}

void settle_shown_windows() {
  const DWORD end = GetTickCount() + 2000;
  for (DWORD quiet_since = GetTickCount(); GetTickCount() < end && GetTickCount() - quiet_since < 100;) {
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
      quiet_since = GetTickCount();
    } else {
      Sleep(5);
    }
  }
}

}  // namespace wdx::test
