/*
 * Opens a document through the shell and, if the text asks for it, waits for the started process
 * while still dispatching this thread's messages. The request handler only unpacks the text from
 * its block and passes it on.
 */
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "runtime/common/byte_layout.h"
#include "runtime/common/request_handlers.h"
#include "runtime/window/panel_clicks.h"
#include "runtime/window/shell_open.h"

namespace wdx {

namespace {
namespace shell_block {
using Length = LeField<std::uint16_t, 2>;
inline constexpr std::size_t kTextOffset = Length::end;
}  // namespace shell_block

void wait_dispatching(HANDLE process) {
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT);
    // With one handle, the value one above WAIT_OBJECT_0 means messages. The process ending or a
    // failed wait leaves the loop.
    if (woke != WAIT_OBJECT_0 + 1) break;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
}

}  // namespace

int shell_open_and_wait(std::string_view text) {
  const ShellDocument link = shell_document_of(text);
  if (link.document.empty()) return 0;
  // The document is opened by the shell as a document, never started as a command line.
  const std::string document(link.document);
  SHELLEXECUTEINFOA open{};
  open.cbSize = sizeof open;
  open.fMask = link.wait ? SEE_MASK_NOCLOSEPROCESS : 0;
  open.hwnd = GetDesktopWindow();
  open.lpVerb = "open";
  open.lpFile = document.c_str();
  open.nShow = SW_SHOWNORMAL;
  // Without the wait flag no process handle comes back, so there is nothing to wait for or close.
  if (ShellExecuteExA(&open) == 0 || open.hProcess == nullptr) return 0;
  wait_dispatching(open.hProcess);
  CloseHandle(open.hProcess);
  return 0;
}

std::int16_t handle_shell_open(std::uint8_t* block) {
  // The text follows its length directly and is bounded by it, so it needs no terminator.
  const char* text = reinterpret_cast<const char*>(block + shell_block::kTextOffset);
  return static_cast<std::int16_t>(shell_open_and_wait(std::string_view(text, shell_block::Length::get(block))));
}

}  // namespace wdx
