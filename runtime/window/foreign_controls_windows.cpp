/*
 * Keeps a panel's painting off a control that hosts another process's window. One control handle
 * is held in the window layer state: remember_foreign_control sets it for the current field, and
 * leave_foreign_control_alone uses it whenever a window is about to paint. A later match replaces
 * the earlier control.
 */
#include "runtime/window/foreign_controls.h"

#include <cstdint>

#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

constexpr std::uint8_t kWorkPanelColour = 4;       // panel options byte 38
constexpr std::uint8_t kWorkWindowType = 'n';      // window options byte 25

std::uint64_t& remembered() { return window_layer_state().custom_controls.foreign_control; }

bool on_work_panel() {
  const RuntimeContext& context = runtime_context();
  const CurrentPanel& panel = context.panel;
  // Without a panel block, an options offset or window options there is nothing to test, and the
  // answer is no.
  if (panel.block == nullptr || panel.options == 0 || context.window.options == nullptr) return false;
  return panel_options::ColourId::get(panel.block + panel.options) == kWorkPanelColour &&
         window_options::WindowType::get(context.window.options) == kWorkWindowType;
}

}  // namespace

void remember_foreign_control() {
  if (!on_work_panel()) return;
  HWND control = load_current_control();
  HWND child = control != nullptr ? GetWindow(control, GW_CHILD) : nullptr;
  if (child == nullptr) return;
  DWORD process = 0;
  GetWindowThreadProcessId(child, &process);
  // Process 0 means the child's owner could not be found. In this case, as for a child of this
  // process, an earlier remembered control stays.
  if (process == 0 || process == GetCurrentProcessId()) return;
  remembered() = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(control));
}

void leave_foreign_control_alone(HWND window) {
  if (remembered() == 0) return;
  HWND control = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(remembered()));
  // The handle can outlive its window, so it is checked before each use and dropped once the
  // window is gone.
  if (!IsWindow(control)) {
    remembered() = 0;
    return;
  }
  // A hidden control or one in another window is skipped but stays remembered for later paints.
  if (GetParent(control) != window || !IsWindowVisible(control)) return;
  RECT area;
  GetWindowRect(control, &area);
  // GetWindowRect gives screen coordinates while ValidateRect expects the window's client ones;
  // the rectangle is mapped as two points.
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
  ValidateRect(window, &area);
}

}  // namespace wdx
