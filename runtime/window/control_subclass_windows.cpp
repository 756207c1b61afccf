// Controls of fields that show their message as a hover hint are subclassed so the mouse over
// them is reported; the messages themselves reach the control unchanged. One procedure per
// class slot calls the class procedure the first control of that class had.
// A control whose procedure differs from its slot's (a windowed static in the edit slot, a
// combo box subclassed for its colours or not) keeps its own, so that it still gets its
// messages the way it did before.
#include <windows.h>

#include "runtime/config/option_cache.h"
#include "runtime/model/field_record.h"
#include "runtime/window/field_control_state.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

constexpr std::int16_t kUtf8Mode = 32;
constexpr char kOwnProcedure[] = "WDXHintProc";

WNDPROC slot_procedure(SubclassSlot slot) {
  return reinterpret_cast<WNDPROC>(static_cast<std::uintptr_t>(
      window_layer_state().subclass_slots.procedures[static_cast<std::size_t>(slot)]));
}

LRESULT pass_on(SubclassSlot slot, bool may_be_wide, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  report_control_mouse(window, message, wparam, lparam);
  auto procedure = reinterpret_cast<WNDPROC>(GetPropA(window, kOwnProcedure));
  if (procedure == nullptr) procedure = slot_procedure(slot);
  if (message == WM_NCDESTROY) RemovePropA(window, kOwnProcedure);
  if (procedure == nullptr) return DefWindowProcA(window, message, wparam, lparam);
  if (may_be_wide && field_control_state().wide_text) return CallWindowProcW(procedure, window, message, wparam, lparam);
  return CallWindowProcA(procedure, window, message, wparam, lparam);
}

LRESULT CALLBACK edit_subclass_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return pass_on(SubclassSlot::edit, true, window, message, wparam, lparam);
}
LRESULT CALLBACK button_subclass_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return pass_on(SubclassSlot::button, true, window, message, wparam, lparam);
}
LRESULT CALLBACK list_subclass_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return pass_on(SubclassSlot::list, true, window, message, wparam, lparam);
}
// Combo boxes always take 8-bit text.
LRESULT CALLBACK combo_subclass_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return pass_on(SubclassSlot::combo, false, window, message, wparam, lparam);
}

constexpr WNDPROC kSubclassProcedures[] = {edit_subclass_procedure, button_subclass_procedure,
                                           list_subclass_procedure, combo_subclass_procedure};

bool is_button_kind(std::uint8_t kind) {
  return kind == field_kind::kPushButton || kind == field_kind::kRadioButton || kind == field_kind::kCheckBox;
}

}  // namespace

int subclass_current_control(SubclassSlot slot) {
  HWND control = load_current_control();
  const auto index = static_cast<std::size_t>(slot);
  if (control == nullptr || index >= std::size(kSubclassProcedures)) return 0;
  if ((current_field_letter(field_attributes::Flags51::offset) & field_attributes::kMessageAsHint) == 0) return 0;
  if ((charset_mode() & kUtf8Mode) != 0 && is_button_kind(current_field_letter(field_attributes::ControlKind::offset))) {
    return 0;
  }
  const auto subclass = reinterpret_cast<LONG_PTR>(kSubclassProcedures[index]);
  const LONG_PTR own = GetWindowLongPtrA(control, GWLP_WNDPROC);
  if (own == subclass) return 0;
  std::uint64_t& remembered = window_layer_state().subclass_slots.procedures[index];
  if (remembered == 0) remembered = static_cast<std::uint64_t>(own);
  if (static_cast<std::uint64_t>(own) != remembered) SetPropA(control, kOwnProcedure, reinterpret_cast<HANDLE>(own));
  SetWindowLongPtrA(control, GWLP_WNDPROC, subclass);
  return 0;
}

}  // namespace wdx
