/*
 * Draws the captions of child windows active or inactive by sending WM_NCACTIVATE, and fills in
 * the limits for WM_GETMINMAXINFO. set_child_caption_active remembers the innermost caption it lit
 * in the shared window-layer state, so that a later call with null can turn it off;
 * child_activated moves the highlight between siblings and leaves that memory alone.
 */
#include "runtime/window/panel_window_frames.h"

#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

PanelWindowState& state() { return window_layer_state().panel_windows; }

// Both caption bits: a border alone is no caption.
bool has_caption(HWND window) { return (GetWindowLongPtrA(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION; }
bool is_child(HWND window) { return (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) != 0; }

}  // namespace

void set_child_caption_active(HWND window) {
  if (window != nullptr && window == state().foreign_owned) return;
  if (window == nullptr) {
    HWND active = static_cast<HWND>(state().caption_active);
    if (active != nullptr && IsWindow(active)) SendMessageA(active, WM_NCACTIVATE, FALSE, 0);
    state().caption_active = nullptr;
    return;
  }
  bool first = true;
  for (HWND up = window; up != nullptr && is_child(up); up = GetParent(up)) {
    if (!has_caption(up)) continue;
    SendMessageA(up, WM_NCACTIVATE, TRUE, 0);
    if (first) state().caption_active = up;
    first = false;
  }
}

void deactivate_top_child_caption(HWND parent, HWND except) {
  if (parent == nullptr) return;
  HWND top = GetWindow(parent, GW_CHILD);
  if (top != nullptr && top != except && has_caption(top)) SendMessageA(top, WM_NCACTIVATE, FALSE, 0);
}

void activate_child_caption(HWND window) {
  BringWindowToTop(window);
  if (has_caption(window)) SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
}

void child_activated(HWND window, HWND activated) {
  if (window != activated) return;
  // This must run before the window is raised: afterwards the window itself would be the topmost
  // child, and the sibling's caption would stay lit.
  deactivate_top_child_caption(GetParent(window), window);
  activate_child_caption(window);
}

int fill_min_max_info(HWND window, MINMAXINFO* info) {
  int filled = 0;
  const LONG_PTR track = GetWindowLongPtrA(window, GWLP_USERDATA);
  // The low 16 bits hold the width and the next 16 the height, and neither may be zero: 0x00C80140
  // gives 320 by 200, while 0x0140 sets nothing.
  if ((track & 0xFFFF) != 0 && track > 0xFFFF) {
    info->ptMinTrackSize.x = static_cast<LONG>(track & 0xFFFF);
    info->ptMinTrackSize.y = static_cast<LONG>((track >> 16) & 0xFFFF);
    filled = 1;
  }
  HWND parent = GetParent(window);
  // GetParent also answers the owner of a pop-up, so the child style is checked too.
  if (parent != nullptr && is_child(window)) {
    RECT area;
    GetClientRect(parent, &area);
    info->ptMaxSize = {area.right, area.bottom};
    info->ptMaxTrackSize = {area.right, area.bottom};
    info->ptMaxPosition = {0, 0};
    filled = 1;
  }
  return filled;
}

}  // namespace wdx
