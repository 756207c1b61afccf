// The message boxes on Windows: the runtime's own failure boxes (the "$" questions whose Yes
// ends the program) and the boxes of function code 48, both under the time-out watchdog.
#include <windows.h>

#include "runtime/memory/user_alerts.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/drawing_services.h"
#include "runtime/window/message_box_request.h"
#include "runtime/window/message_box_service.h"
#include "runtime/window/message_pump.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/window_layer_parts.h"
#include "runtime/window/window_services.h"

namespace wdx {
namespace {

namespace bv = box_values;

// The request parser fills call.flags from box_values, and show_request_box passes them to the box
// call unconverted, so a value that differs from windows.h has to stop the build here.
static_assert(bv::kYesNoCancel == MB_YESNOCANCEL && bv::kRetryCancel == MB_RETRYCANCEL &&
              bv::kIconAsterisk == MB_ICONASTERISK && bv::kDefaultButton2 == MB_DEFBUTTON2 &&
              bv::kTaskModal == MB_TASKMODAL && bv::kIdRetry == IDRETRY && bv::kIdNo == IDNO);

constexpr UINT kRuntimeBoxFlags = MB_TASKMODAL | MB_ICONEXCLAMATION;
constexpr std::size_t kNestedFlagByte = 98;
constexpr int kNothingSuspended = -1;

class RuntimeMessageBoxes final : public UserAlerts {
 public:
  void show_box(const char* text, const char* caption) override;
};

bool current_window_is_owned() {
  const CurrentWindow& window = runtime_context().window;
  return window.fixed != nullptr && window_fixed::Owner::get(window.fixed) != 0;
}

// A null handle stays null, and so does the window of another thread: owning a box across threads
// would tie the two input queues together. With null the box simply has no owner.
HWND own_thread_window(HWND window) {
  if (window != nullptr && GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return nullptr;
  return window;
}

}  // namespace

// The saved byte is 0 to 255, so -1 is free to mean that nothing was changed. Pass the result to
// restore_nested_converse_flag once the box is closed.
int suspend_nested_converse_flag() {
  std::uint8_t* names = runtime_context().converse.names;
  if (names == nullptr || !current_window_is_owned()) return kNothingSuspended;
  const int saved = names[kNestedFlagByte];
  names[kNestedFlagByte] = 0;
  return saved;
}

void restore_nested_converse_flag(int saved) {
  // Read again rather than carried across the box, because messages are dispatched while it is
  // open; if the names are gone by now, there is nothing to restore.
  std::uint8_t* names = runtime_context().converse.names;
  if (saved == kNothingSuspended || names == nullptr) return;
  names[kNestedFlagByte] = static_cast<std::uint8_t>(saved);
}

void reactivate_current_window() {
  if (!current_window_is_owned()) return;
  // Messages left behind by the box run before the window is looked up, since handling them may
  // change which window is current.
  drain_window_messages();
  HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(current_record_window()));
  if (window == nullptr) return;
  SetActiveWindow(window);
  SetFocus(window);
}

void RuntimeMessageBoxes::show_box(const char* text, const char* caption) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "";
  release_pressed_picture();
  // Both strings must carry the mark: "$Stop?" with "$Error" asks Yes or No about "Stop?", while
  // "$5" with "Error" is shown unchanged with an OK button.
  const bool question = text[0] == '$' && caption[0] == '$';
  const char* shown_text = question ? text + 1 : text;
  const char* shown_caption = question ? caption + 1 : caption;
  const int saved_flag = suspend_nested_converse_flag();
  HWND owner = own_thread_window(static_cast<HWND>(owner_window_handle(1)));
  const UINT flags = kRuntimeBoxFlags | (question ? MB_YESNO : MB_OK);
  const int answer = message_box_with_watchdog(owner, shown_text, shown_caption, flags);
  restore_nested_converse_flag(saved_flag);
  // fatal_exit does not return, so the flag is restored before it. No, or a failed box's 0,
  // carries on to the reactivation.
  if (question && answer == IDYES) fatal_exit();
  reactivate_current_window();
}

// Owned by the most recent panel window, else by the calling thread's foreground window.
int show_request_box(const MessageBoxCall& call) {
  if (call.beep_only) {
    beep();
    return 0;
  }
  HWND owner = static_cast<HWND>(owner_window_handle(1));
  if (owner == nullptr) owner = own_foreground_window();
  return message_box_with_watchdog(owner, call.text.c_str(), call.caption.c_str(), call.flags);
}

void install_message_boxes() {
  // Static, so that the object outlives this call and stays valid for as long as it is installed.
  static RuntimeMessageBoxes boxes;
  install<UserAlerts>(boxes);
}

}  // namespace wdx
