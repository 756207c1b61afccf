/*
 * Keeps one device context that nested drawing and measuring share, and hides a shown caret while
 * it is in use. The first acquire takes the context and answers 1, inner ones answer 0, and
 * passing that answer to release lets only the taker give it back. A swap can put another context
 * in its place for a while.
 */
#include <windows.h>

#include "runtime/window/shared_dc.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {
PanelWindowState& state() { return window_layer_state().panel_windows; }

// Drawing would leave marks where the caret blinks: it is hidden around every use.
void hide_shown_caret() {
  if (converse_wait_state().caret.phase == CaretPhase::shown) HideCaret(static_cast<HWND>(state().panel_window));
}

void show_shown_caret() {
  if (converse_wait_state().caret.phase == CaretPhase::shown) ShowCaret(static_cast<HWND>(state().panel_window));
}

}  // namespace

int acquire_window_dc() {
  // The caret is hidden even when a context is already held. Hides add up in Windows, so each
  // acquire needs its release, also after answer 0.
  hide_shown_caret();
  if (state().shared_dc != nullptr) return 0;
  HWND window = static_cast<HWND>(state().panel_window);
  HDC dc = GetDC(window);
  if (dc == nullptr) return 0;
  state().shared_dc = dc;
  state().shared_dc_window = window;
  return 1;
}

int release_window_dc(int flag) {
  show_shown_caret();
  if (flag != 1 || state().shared_dc == nullptr) return 0;
  // The context goes back to the window it was taken from, which is why that window is stored
  // beside it.
  ReleaseDC(static_cast<HWND>(state().shared_dc_window), static_cast<HDC>(state().shared_dc));
  state().shared_dc = nullptr;
  state().shared_dc_window = nullptr;
  window_layer_state().pictures.own_palette_realized = false;
  window_layer_state().pictures.shared_palette_realized = false;
  return 0;
}

void* shared_window_dc() { return state().shared_dc; }

SharedDcSwap hold_shared_dc(void* dc) {
  const SharedDcSwap held{state().shared_dc, state().shared_dc_window};
  state().shared_dc = dc;
  state().shared_dc_window = nullptr;
  return held;
}

void restore_shared_dc(const SharedDcSwap& held) {
  state().shared_dc = held.dc;
  state().shared_dc_window = held.window;
}

int shared_dc_pixels_per_inch(DeviceAxis axis) {
  HDC dc = static_cast<HDC>(state().shared_dc);
  if (dc == nullptr) return 96;
  const int dpi = GetDeviceCaps(dc, axis == DeviceAxis::kHorizontal ? LOGPIXELSX : LOGPIXELSY);
  return dpi > 0 ? dpi : 96;
}

}  // namespace wdx
