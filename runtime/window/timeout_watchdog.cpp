// The time-out watchdog: a dialog left open longer than "?TMO" minutes is closed as Escape
// would close it, and the next conversation ends as if the user had asked to. The dialog is
// looked for only among the top-level dialogs of the thread that opened it, so that a window of
// another program never gets the key; the lock makes the close and the dialog's own end
// exclusive, so that nothing is posted once the watch has ended.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "runtime/config/option_cache.h"
#include "runtime/window/key_buffer.h"
#include "runtime/window/message_box_service.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_services.h"

namespace wdx {
namespace {

constexpr std::uint16_t kTimedOut = 65535;
constexpr std::size_t kDialogsBeforeMax = 8;
constexpr DWORD kThreadEndMs = 5000;
constexpr char kDialogClass[] = "#32770";

// The operating system's objects of the one dialog watched (dialogs are modal).
struct WatchdogState {
  SRWLOCK lock = SRWLOCK_INIT;
  std::uint16_t minutes = 0;  // kTimedOut after a time-out
  DWORD minute_ms = kWatchdogMinuteMs;
  DWORD watched_thread = 0;
  // The dialogs already open when the watch began (a modeless find dialog) are not the one.
  HWND dialogs_before[kDialogsBeforeMax] = {};
  std::size_t dialogs_before_count = 0;
  bool ended = false;
  // Starts and stops within a watched dialog (a failure box it shows) leave the watch to it.
  int nested = 0;
  HANDLE event = nullptr;
  HANDLE thread = nullptr;
};

WatchdogState& watchdog() {
  static WatchdogState state;
  return state;
}

bool is_own_dialog(HWND window) {
  char class_name[sizeof kDialogClass + 1] = {};
  GetClassNameA(window, class_name, sizeof class_name);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId() && IsWindowVisible(window) && std::strcmp(class_name, kDialogClass) == 0;
}

BOOL CALLBACK remember_dialog(HWND window, LPARAM) {
  WatchdogState& state = watchdog();
  if (is_own_dialog(window) && state.dialogs_before_count < kDialogsBeforeMax) {
    state.dialogs_before[state.dialogs_before_count++] = window;
  }
  return TRUE;
}

BOOL CALLBACK find_watched_dialog(HWND window, LPARAM found) {
  const WatchdogState& state = watchdog();
  if (!is_own_dialog(window)) return TRUE;
  for (std::size_t k = 0; k < state.dialogs_before_count; ++k) {
    if (state.dialogs_before[k] == window) return TRUE;
  }
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The command Escape gives a dialog, whether or not it has a Cancel button: the dialog decides
// (a box with only OK ends with OK).
void close_as_escape(HWND dialog) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
}

DWORD WINAPI watchdog_thread(void*) {
  WatchdogState& state = watchdog();
  // Written before the thread started and not changed until it has ended.
  const DWORD wait_ms = static_cast<DWORD>(state.minutes) * state.minute_ms;
  if (state.minutes == 0 || WaitForSingleObject(state.event, wait_ms) != WAIT_TIMEOUT) return 0;
  AcquireSRWLockExclusive(&state.lock);
  if (!state.ended) {
    HWND dialog = nullptr;
    EnumThreadWindows(state.watched_thread, find_watched_dialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog != nullptr) {
      state.minutes = kTimedOut;
      close_as_escape(dialog);
    }
  }
  ReleaseSRWLockExclusive(&state.lock);
  return 0;
}

}  // namespace

void pid_to_hex(char* text9) {
  const DWORD pid = GetCurrentProcessId();
  for (int byte = 0; byte < 4; ++byte) {
    std::snprintf(text9 + 2 * byte, 3, "%02X", static_cast<unsigned>((pid >> (8 * byte)) & 0xFF));
  }
}

int timeout_watchdog(int start, int) {
  WatchdogState& state = watchdog();
  if (start != 0) {
    const std::int16_t minutes = option_tmo();
    if (minutes <= 0) return 0;
    if (state.thread != nullptr) {
      ++state.nested;
      return 0;
    }
    char name[16] = "WDXTMO";
    pid_to_hex(name + 6);
    state.event = CreateEventA(nullptr, FALSE, FALSE, name);
    if (state.event == nullptr) return 0;
    state.minutes = static_cast<std::uint16_t>(minutes);
    state.minute_ms = window_layer_state().watchdog.minute_ms;
    state.watched_thread = GetCurrentThreadId();
    state.dialogs_before_count = 0;
    EnumThreadWindows(state.watched_thread, remember_dialog, 0);
    state.ended = false;
    state.thread = CreateThread(nullptr, 0, watchdog_thread, nullptr, 0, nullptr);
    if (state.thread == nullptr) {
      CloseHandle(state.event);
      state.event = nullptr;
      state.minutes = 0;
    }
    return 0;
  }
  if (state.thread == nullptr) return 0;
  if (state.nested > 0) {
    --state.nested;
    return 0;
  }
  AcquireSRWLockExclusive(&state.lock);
  state.ended = true;
  const bool timed_out = state.minutes == kTimedOut;
  ReleaseSRWLockExclusive(&state.lock);
  SetEvent(state.event);
  const bool thread_ended = WaitForSingleObject(state.thread, kThreadEndMs) == WAIT_OBJECT_0;
  CloseHandle(state.thread);
  // A thread that has not ended may still wait on the event: it keeps it.
  if (thread_ended) CloseHandle(state.event);
  state.thread = nullptr;
  state.event = nullptr;
  state.minutes = 0;
  if (timed_out) {
    const std::uint16_t keys[] = {kTimedOut};
    send_keystrokes(keys, sizeof keys);
  }
  return 0;
}

int message_box_with_watchdog(HWND owner, const char* text, const char* caption, UINT flags) {
  timeout_watchdog(1, 0);
  const int answer = MessageBoxA(owner, text, caption, flags);
  timeout_watchdog(0, 0);
  return answer;
}

HWND own_foreground_window() {
  HWND window = GetForegroundWindow();
  if (window != nullptr && GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return nullptr;
  return window;
}

}  // namespace wdx
