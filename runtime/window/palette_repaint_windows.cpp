// Another program changed the system palette: the panel windows draw again with the colours
// the palette now gives, unless the change came from one of them.
#include <windows.h>

#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/panel_painting.h"
#include "runtime/window/window_later_messages.h"

namespace wdx {

namespace {

// Joins the two 32-bit halves of the handle kept in the record: low 0x5678 and high 1 give
// 0x100005678.
HWND record_window(const std::uint8_t* record) {
  const std::uint8_t* fixed = record + window_record::kFixedOffset;
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window_fixed::HandleLow::get(fixed)) |
                                (static_cast<std::uintptr_t>(window_fixed::HandleHigh::get(fixed)) << 32));
}

// Calls visit for each record that has a window; records with a null handle are passed over. left
// belongs to next_window_record and must be carried from call to call.
template <typename Visit>
void for_each_record_window(Visit visit) {
  std::uint32_t left = 0;
  for (std::uint8_t* record = next_window_record(nullptr, left); record != nullptr;
       record = next_window_record(record, left)) {
    if (HWND handle = record_window(record); handle != nullptr) visit(handle);
  }
}

bool is_pool_window(HWND window) {
  if (window == nullptr) return false;
  bool found = false;
  for_each_record_window([&](HWND handle) { found = found || handle == window; });
  return found;
}

}  // namespace

// Marks the panel windows for a later repaint, background included. A null window counts as a
// change from outside, so all are marked.
int invalidate_all_panel_windows(void* window) {
  if (window_record_count() == 0 || runtime_context().window.record == nullptr) return 0;
  // The whole context is copied and written back, so the caller finds it unchanged after the walks
  // over the records.
  const RuntimeContext saved = runtime_context();
  HWND changed = static_cast<HWND>(window);
  // The parent is looked at too, so a control directly on a panel window counts as that window.
  // Without this test the panels would repaint for their own palette changes.
  if (!is_pool_window(changed) && !is_pool_window(changed != nullptr ? GetParent(changed) : nullptr)) {
    for_each_record_window([](HWND handle) { InvalidateRect(handle, nullptr, TRUE); });
  }
  runtime_context() = saved;
  return 0;
}

// wparam is the window that caused the change. The message counts as handled even when nothing was
// marked.
bool on_palette_changed(HWND, UINT, WPARAM wparam, LPARAM, LRESULT& answer) {
  invalidate_all_panel_windows(reinterpret_cast<HWND>(wparam));
  answer = 0;
  return true;
}

}  // namespace wdx
