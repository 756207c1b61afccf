/*
 * Adds, changes and deletes the notification icon through the shell, and turns a button release on
 * it into a key for the waiting conversation. The window and the icon id together name the icon,
 * so adding and removing both start from icon_data(). The click path sets the event field and
 * converts the cursor position first, and posts the key last.
 */
#include <windows.h>

#include <shellapi.h>

#include <cstring>

#include "runtime/window/converse_wait_state.h"
#include "runtime/window/panel_mouse.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/tray_icon.h"
#include "runtime/window/window_later_messages.h"

namespace wdx {

namespace {

constexpr UINT kIconId = 1;
constexpr UINT kTrayMessage = WM_USER + 1;
constexpr WPARAM kSetPendingKey = 4;

HWND as_window(std::uint64_t value) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value)); }

NOTIFYICONDATAA icon_data(HWND window) {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = kIconId;
  return data;
}

}  // namespace

void add_tray_icon(const std::string& tip) {
  HWND window = as_window(current_record_window());
  if (window == nullptr) return;
  tray_icon_state().window = reinterpret_cast<std::uintptr_t>(window);
  NOTIFYICONDATAA data = icon_data(window);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayMessage;
  data.hIcon = reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICON));
  static_assert(sizeof data.szTip > kTrayTipMost);
  // The structure starts zeroed and at most 127 bytes are copied, so the tip stays terminated.
  std::memcpy(data.szTip, tip.data(), tip.size() < kTrayTipMost ? tip.size() : kTrayTipMost);
  // An icon that is there already is changed.
  if (!Shell_NotifyIconA(NIM_ADD, &data)) Shell_NotifyIconA(NIM_MODIFY, &data);
}

void remove_tray_icon(std::uint64_t window) {
  NOTIFYICONDATAA data = icon_data(as_window(window));
  Shell_NotifyIconA(NIM_DELETE, &data);
}

bool on_tray_icon(HWND window, UINT, WPARAM, LPARAM lparam, LRESULT& answer) {
  answer = 0;
  ConverseWaitState& cells = converse_wait_state();
  // The shell passes the mouse message in lparam; messages other than the two button releases are
  // reported as handled, with answer 0 and no key.
  switch (static_cast<UINT>(lparam)) {
    case WM_LBUTTONUP:
      cells.event_field = converse_key::kNextField;
      break;
    case WM_RBUTTONUP:
      cells.event_field = converse_key::kRightClick;
      break;
    default:
      return true;
  }
  HWND current = as_window(current_record_window());
  POINT cursor{};
  GetCursorPos(&cursor);
  // The cursor comes in screen coordinates and must be made relative to the current window before
  // the conversion.
  if (current != nullptr) {
    ScreenToClient(current, &cursor);
    mouse_to_panel_pixels(cursor.x, cursor.y);
  }
  PostMessageA(window, WM_USER, kSetPendingKey, converse_key::kTrayIcon);
  return true;
}

}  // namespace wdx
