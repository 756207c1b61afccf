#include <windows.h>

#include "runtime/window/shared_dc.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {
PanelWindowState& state() { return window_layer_state().panel_windows; }
}  // namespace

int acquire_window_dc() {
  if (state().shared_dc != nullptr) return 0;
  HWND window = static_cast<HWND>(state().panel_window);
  HDC dc = GetDC(window);
  if (dc == nullptr) return 0;
  state().shared_dc = dc;
  state().shared_dc_window = window;
  return 1;
}

int release_window_dc(int flag) {
  if (flag != 1 || state().shared_dc == nullptr) return 0;
  ReleaseDC(static_cast<HWND>(state().shared_dc_window), static_cast<HDC>(state().shared_dc));
  state().shared_dc = nullptr;
  state().shared_dc_window = nullptr;
  return 0;
}

void* shared_window_dc() { return state().shared_dc; }

SharedDcHold hold_shared_dc(void* dc) {
  const SharedDcHold held{state().shared_dc, state().shared_dc_window};
  state().shared_dc = dc;
  state().shared_dc_window = nullptr;
  return held;
}

void restore_shared_dc(const SharedDcHold& held) {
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
