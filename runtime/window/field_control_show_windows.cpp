#include <windows.h>

#include "runtime/model/field_record.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/field_control_show.h"

namespace wdx {

namespace {

constexpr int kGreyed = 1;
constexpr int kReadOnly = 2;
constexpr int kHidden = 3;

HWND field_control_window() {
  const RuntimeContext& context = runtime_context();
  if (context.panel.block == nullptr || context.field.record == 0) return nullptr;
  const std::uint64_t low = field_base::HandleLow::get(context.panel.block + context.field.own_base);
  const std::uint64_t high = field_attributes::HandleHigh::get(context.panel.block + context.field.attributes);
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(low | (high << 32)));
}

void repaint(HWND control) {
  SendMessageA(control, WM_NCPAINT, 1, 0);
  InvalidateRect(control, nullptr, TRUE);
  UpdateWindow(control);
}

}  // namespace

int show_enable_control(int mode) {
  HWND control = field_control_window();
  if (control == nullptr || !IsWindow(control)) return 0;
  if (mode == kHidden) {
    ShowWindow(control, SW_HIDE);
    return 0;
  }
  ShowWindow(control, SW_SHOWNA);
  EnableWindow(control, mode == kGreyed ? FALSE : TRUE);
  if (mode == kGreyed) return 0;
  const RuntimeContext& context = runtime_context();
  const std::uint8_t kind = field_attributes::ControlKind::get(context.panel.block + context.field.attributes);
  if (kind != field_kind::kSystemEntry) return 0;
  SendMessageA(control, EM_SETREADONLY, mode == kReadOnly ? TRUE : FALSE, 0);
  repaint(control);
  return 0;
}

}  // namespace wdx
