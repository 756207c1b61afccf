// The ?ALN probe: a drop-down list made in the first window with the option's font says how
// high the window system stands such a combo box; the box is destroyed at once.
#include <windows.h>

#include "runtime/config/options.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/combo_height_probe.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/window_classes.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {
constexpr DWORD kProbeStyle = WS_CHILD | CBS_DROPDOWNLIST;
constexpr int kProbeSize = 100;
static_assert(kProbeStyle == 0x40000003);
}  // namespace

int probe_combo_height() {
  const std::optional<std::int16_t> font = combo_probe_font_id(get_option("?ALN"));
  HWND window = current_panel_window();
  if (!font || window == nullptr) return 0;
  prepare_cell_metrics();
  apply_font(*font);
  HWND combo = CreateWindowExA(0, "COMBOBOX", "", kProbeStyle, 0, 0, kProbeSize, kProbeSize, window, nullptr,
                               static_cast<HINSTANCE>(runtime_module_instance()), nullptr);
  if (combo == nullptr) return 0;
  // The box takes the height of its font as it gets it.
  SendMessageA(combo, WM_SETFONT, static_cast<WPARAM>(current_font().handle), FALSE);
  RECT rect{};
  GetWindowRect(combo, &rect);
  window_layer_state().panel_windows.combo_height = rect.bottom - rect.top;
  DestroyWindow(combo);
  return 0;
}

}  // namespace wdx
