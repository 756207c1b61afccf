/*
 * Connects the common Find dialog to the find state. Creation fills the request block kept in that
 * state, keyboard and other dialog messages go through find_dialog_message, and the dialog's
 * registered notice reaches on_find_dialog, which passes the end and "find next" on to
 * on_find_notice.
 */
#include <windows.h>

#include <commdlg.h>

#include "runtime/window/find_dialog.h"
#include "runtime/window/message_pump.h"
#include "runtime/window/window_later_messages.h"
#include "runtime/window/window_services.h"

namespace wdx {

namespace {

// The state holds the request as plain bytes; these checks stop the build if the structure
// outgrows them or needs stricter alignment.
static_assert(sizeof(FINDREPLACEA) <= kFindRequestRoom);
static_assert(alignof(FINDREPLACEA) <= 8);

HWND as_window(std::uint64_t value) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value)); }

FINDREPLACEA& find_request() { return *reinterpret_cast<FINDREPLACEA*>(find_dialog_state().request.data()); }

UINT find_message() {
  std::uint32_t& message = find_dialog_state().find_message;
  if (message == 0) message = RegisterWindowMessageA(FINDMSGSTRINGA);
  return message;
}

}  // namespace

std::uint64_t create_find_dialog() {
  FindDialogState& state = find_dialog_state();
  // The message is registered before the dialog exists, because on_find_dialog ignores everything
  // while its number is 0.
  find_message();
  state.request.fill(0);
  // FindTextA returns while the dialog is still open and the dialog goes on using this structure
  // and the text buffer, so both live in the state and not on the stack.
  FINDREPLACEA& request = find_request();
  request.lStructSize = sizeof request;
  request.hwndOwner = static_cast<HWND>(owner_window_handle(1));
  request.Flags = FR_HIDEUPDOWN | FR_HIDEMATCHCASE | FR_HIDEWHOLEWORD;
  request.lpstrFindWhat = state.text.data();
  request.wFindWhatLen = static_cast<WORD>(state.text.size());
  HWND dialog = FindTextA(&request);
  return reinterpret_cast<std::uintptr_t>(dialog);
}

void destroy_find_dialog(std::uint64_t dialog) {
  if (dialog != 0) DestroyWindow(as_window(dialog));
}

int find_dialog_message(const void* message) {
  const std::uint64_t dialog = find_dialog_state().dialog;
  if (dialog == 0) return 0;
  // A 1 means the message has been handled and must not be translated or dispatched again.
  return IsDialogMessageA(as_window(dialog), const_cast<MSG*>(static_cast<const MSG*>(message))) ? 1 : 0;
}

bool on_find_dialog(HWND, UINT message, WPARAM, LPARAM lparam, LRESULT& answer) {
  // Testing for 0 first keeps ordinary messages from registering the notice when no dialog was
  // ever asked for.
  if (find_dialog_state().find_message == 0 || message != find_message()) return false;
  const auto* request = reinterpret_cast<const FINDREPLACEA*>(lparam);
  if (request == nullptr) return false;
  // Other notices are still answered with 0 and taken, but set no key.
  if ((request->Flags & (FR_DIALOGTERM | FR_FINDNEXT)) != 0) on_find_notice((request->Flags & FR_DIALOGTERM) != 0);
  answer = 0;
  return true;
}

}  // namespace wdx
