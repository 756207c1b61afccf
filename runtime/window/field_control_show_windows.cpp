/*
 * Applies a mode to the current field's control in a fixed order: visibility, enabled state, then
 * the read-only state of a system entry.
 */
#include <windows.h>

#include "runtime/model/field_record.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/field_control_show.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/field_controls.h"

namespace wdx {

namespace {

constexpr int kGreyed = 1;
constexpr int kReadOnly = 2;
constexpr int kHidden = 3;

}  // namespace

int show_enable_control(int mode) {
  HWND control = load_current_control();
  // The stored handle may outlive its window, so IsWindow is asked as well.
  if (control == nullptr || !IsWindow(control)) return 0;
  if (mode == kHidden) {
    ShowWindow(control, SW_HIDE);
    return 0;
  }
  ShowWindow(control, SW_SHOWNA);
  EnableWindow(control, mode == kGreyed ? FALSE : TRUE);
  // A greyed entry keeps its former read-only state; the next call with a mode other than greyed
  // or hidden sets it anew.
  if (mode == kGreyed) return 0;
  const RuntimeContext& context = runtime_context();
  const std::uint8_t kind = field_attributes::ControlKind::get(context.panel.block + context.field.attributes);
  if (kind != field_kind::kSystemEntry) return 0;
  SendMessageA(control, EM_SETREADONLY, mode == kReadOnly ? TRUE : FALSE, 0);
  repaint_control();
  return 0;
}

}  // namespace wdx
