// The runtime's own failure boxes and the fatal exit.
#include "runtime/window/message_box.h"

#include <windows.h>

#include "runtime/api/function_table.h"
#include "runtime/window/message_box_service.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_services.h"

namespace wdx {
namespace {

constexpr UINT kRuntimeBoxFlags = MB_TASKMODAL | MB_ICONEXCLAMATION;

// A fatal path met again while the runtime is being taken down goes straight out.
bool& exiting() { return window_layer_state().fatal_exit_running; }

}  // namespace

void show_message_box(const char* text, const char* caption) {
  release_pressed_picture();
  const bool question = text[0] == '$' && caption[0] == '$';
  const char* shown_text = question ? text + 1 : text;
  const char* shown_caption = question ? caption + 1 : caption;
  const int saved_flag = suspend_nested_converse_flag();
  HWND owner = static_cast<HWND>(owner_window_handle(1));
  if (owner != nullptr && GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) owner = nullptr;
  const UINT flags = kRuntimeBoxFlags | (question ? MB_YESNO : MB_OK);
  const int answer = message_box_with_watchdog(owner, shown_text, shown_caption, flags);
  restore_nested_converse_flag(saved_flag);
  if (question && answer == IDYES) fatal_exit();
  reactivate_current_window();
}

void fatal_exit() {
  if (!exiting()) {
    exiting() = true;
    close_all_top_windows();
    handle_terminate(nullptr);
  }
  FatalAppExitA(0, "Your application will now be closed");
  ExitProcess(1);
}

}  // namespace wdx
