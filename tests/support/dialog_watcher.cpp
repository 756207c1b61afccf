// The watcher of the common dialogs, and what it reads of their controls.
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "tests/support/test_support.h"

namespace wdx::test {

// Shared by the owner and the watcher thread. The plain fields are set before the thread starts
// and only read afterwards; the two flags change while it runs and are therefore atomic.
struct DialogWatcher::State {
  Action act;
  unsigned timeout_ms = 0;
  unsigned settle_ms = 0;
  HWND ignored = nullptr;
  std::atomic<bool> stop{false};
  std::atomic<bool> handled{false};
  std::thread thread;
};

namespace {

struct DialogSearch {
  HWND ignored = nullptr;
  HWND found = nullptr;
};

// Returning TRUE moves on to the next top-level window, FALSE stops at the first match: a visible
// window of this process with the system dialog class, other than the ignored one.
BOOL CALLBACK find_process_dialog(HWND window, LPARAM search) {
  DialogSearch& seek = *reinterpret_cast<DialogSearch*>(search);
  if (window == seek.ignored) return TRUE;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  char class_name[16] = {};
  GetClassNameA(window, class_name, sizeof class_name);
  if (std::strcmp(class_name, "#32770") != 0) return TRUE;
  seek.found = window;
  return FALSE;
}

BOOL CALLBACK add_static_text(HWND control, LPARAM texts) {
  char class_name[16] = {};
  GetClassNameA(control, class_name, sizeof class_name);
  if (_stricmp(class_name, "Static") == 0 && IsWindowVisible(control)) {
    reinterpret_cast<std::vector<std::string>*>(texts)->push_back(window_text_of(control));
  }
  return TRUE;
}

}  // namespace

DialogWatcher::DialogWatcher(Action act, unsigned timeout_ms, unsigned settle_ms, HWND ignored) : state_(new State) {
  state_->ignored = ignored;
  state_->act = std::move(act);
  state_->timeout_ms = timeout_ms;
  state_->settle_ms = settle_ms;
  State* state = state_;
  state_->thread = std::thread([state] {
    // The deadline limits the search alone; settling and the action may run past it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(state->timeout_ms);
    while (!state->stop && std::chrono::steady_clock::now() < deadline) {
      DialogSearch search{state->ignored, nullptr};
      EnumWindows(find_process_dialog, reinterpret_cast<LPARAM>(&search));
      HWND dialog = search.found;
      if (dialog != nullptr) {
        // A watcher stopped while it waits leaves the dialog alone.
        const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(state->settle_ms);
        // Waits in slices of 10 ms so that a stop is noticed soon, even when the settle time is
        // long.
        while (!state->stop && std::chrono::steady_clock::now() < settled) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (state->stop) return;
        // The dialog may have closed while settling; the search then resumes until the deadline.
        if (!IsWindow(dialog)) continue;
        state->act(dialog);
        // Set only after the action returns, so handled() being true means it has completed. The
        // thread then ends, having acted on one dialog at most.
        state->handled = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
}

DialogWatcher::~DialogWatcher() {
  // Stopping first keeps the join from lasting until the timeout, though it still waits for an
  // action in progress. The state may be deleted only after the join, since the thread uses it to
  // the end.
  state_->stop = true;
  state_->thread.join();
  delete state_;
}

bool DialogWatcher::handled() const { return state_->handled; }

std::string window_text_of(HWND window) {
  // Text beyond 1023 characters is cut. A null window gives an empty string, so dialog_item_text
  // reads a missing control as empty.
  char text[1024] = {};
  if (window != nullptr) GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string dialog_item_text(HWND dialog, int id) { return window_text_of(GetDlgItem(dialog, id)); }

std::vector<std::string> combo_items(HWND combo) {
  std::vector<std::string> items;
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT k = 0; k < count; ++k) {
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(k), 0);
    if (length < 0) continue;
    // The extra character is room for the terminating null that the combo box writes; the resize
    // below drops it again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    items.push_back(text);
  }
  return items;
}

std::vector<std::string> static_texts(HWND dialog) {
  std::vector<std::string> texts;
  // Enumeration also descends into nested child windows, so texts inside embedded pages are
  // included.
  EnumChildWindows(dialog, add_static_text, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

void press_dialog_button(HWND dialog, int id) {
  // Posted rather than sent, so the caller does not wait while the dialog handles the click.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace wdx::test
