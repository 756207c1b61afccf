// The time-out watchdog: a dialog left open longer than "?TMO" minutes is brought to the
// front and closed with Escape, and the next conversation ends as if the user had asked to.
#include <windows.h>

#include <cstdio>

#include "runtime/config/option_cache.h"
#include "runtime/window/key_buffer.h"
#include "runtime/window/message_box_service.h"
#include "runtime/window/window_services.h"

namespace wdx {
namespace {

constexpr std::uint16_t kTimedOut = 65535;
constexpr int kFrontRounds = 10;
constexpr DWORD kFrontWaitMs = 1000;

struct WatchdogState {
  volatile LONG minutes = 0;
  HWND front_at_start = nullptr;
  HANDLE event = nullptr;
  HANDLE thread = nullptr;
};

WatchdogState& watchdog() {
  static WatchdogState state;
  return state;
}

// The event is handed over as the argument; the thread closes it when it is done.
DWORD WINAPI watchdog_thread(void* argument) {
  WatchdogState& state = watchdog();
  HANDLE event = static_cast<HANDLE>(argument);
  const LONG minutes = state.minutes;
  if (minutes == 0) {
    CloseHandle(event);
    return 0;
  }
  HWND dialog = GetForegroundWindow();
  for (int round = 0; round < kFrontRounds && dialog == state.front_at_start; ++round) {
    Sleep(kFrontWaitMs);
    dialog = GetForegroundWindow();
  }
  if (WaitForSingleObject(event, static_cast<DWORD>(minutes) * 60000u) == WAIT_TIMEOUT && state.event == event) {
    state.minutes = kTimedOut;
    if (GetForegroundWindow() != dialog && dialog != nullptr) SetForegroundWindow(dialog);
    keybd_event(VK_ESCAPE, 0, 0, 0);
    keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
  }
  CloseHandle(event);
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
    char name[16] = "WDXTMO";
    pid_to_hex(name + 6);
    state.front_at_start = GetForegroundWindow();
    state.event = CreateEventA(nullptr, FALSE, FALSE, name);
    if (state.event == nullptr) return 0;
    state.minutes = minutes;
    state.thread = CreateThread(nullptr, 0, watchdog_thread, state.event, 0, nullptr);
    if (state.thread == nullptr) {
      CloseHandle(state.event);
      state.event = nullptr;
      state.minutes = 0;
    }
    return 0;
  }
  if (state.thread == nullptr) return 0;
  if (state.minutes == kTimedOut) {
    const std::uint16_t keys[] = {kTimedOut};
    send_keystrokes(keys, sizeof keys);
  } else {
    SetEvent(state.event);
  }
  // The thread owns the event handle and closes it; forgetting it here ends its claim.
  state.event = nullptr;
  CloseHandle(state.thread);
  state.thread = nullptr;
  state.minutes = 0;
  return 0;
}

int message_box_with_watchdog(HWND owner, const char* text, const char* caption, UINT flags) {
  timeout_watchdog(1, 0);
  const int answer = MessageBoxA(owner, text, caption, flags);
  timeout_watchdog(0, 0);
  return answer;
}

}  // namespace wdx
