// The runtime's own failure boxes on Windows.
#include <windows.h>

#include "runtime/memory/user_alerts.h"
#include "runtime/window/message_box_service.h"
#include "runtime/window/window_layer_parts.h"
#include "runtime/window/window_services.h"

namespace wdx {
namespace {

constexpr UINT kRuntimeBoxFlags = MB_TASKMODAL | MB_ICONEXCLAMATION;

class RuntimeMessageBoxes final : public UserAlerts {
 public:
  void show_box(const char* text, const char* caption) override;
};

}  // namespace

void RuntimeMessageBoxes::show_box(const char* text, const char* caption) {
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

void install_message_boxes() {
  static RuntimeMessageBoxes boxes;
  install<UserAlerts>(boxes);
}

}  // namespace wdx
