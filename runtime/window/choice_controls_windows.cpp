/*
 * Reaches the control window of the current field through the handle kept in the field's record,
 * and sets its text or hides it until the panel beneath is painted. The field must be current
 * before the call, because the handle is read from its record each time.
 */
#include "runtime/window/choice_controls_windows.h"

#include <algorithm>
#include <string>

#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/choice_control_facts.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/field_controls.h"

namespace wdx {

HWND current_control_window() {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return nullptr;
  // The halves are joined here from the record itself: the record is where the handle lives.
  const std::uint64_t low = get<field_base::HandleLow>(place.own.s1);
  // The low half lies in the field's own section and the high half in its definition.
  const std::uint64_t high = get<field_attributes::HandleHigh>(place.definition.s2);
  HWND control = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(low | (high << 32)));
  // IsWindow turns down a handle whose window has been destroyed, so callers get null for it.
  return control != nullptr && IsWindow(control) ? control : nullptr;
}

void set_wide_control_text(HWND control, const char* text, std::size_t most_wide) {
  std::wstring wide(most_wide + 1, L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), static_cast<int>(most_wide + 1));
  // A text cut at the limit has no NUL of its own.
  wide[n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), most_wide) : 0] = L'\0';
  SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

bool has_default_background(std::int16_t colour) {
  const std::uint8_t* options = runtime_context().window.options;
  const std::uint8_t window_colour = options != nullptr ? window_options::ColourId::get(options) : 0;
  // Colours with equal keys share one cache entry, so comparing brush handles is enough.
  return colour_brush(colour, 'b') == colour_brush(window_colour, 'b');
}

void hide_transparent_control(HWND control) {
  if (current_field_place().own.at == 0) return;
  HWND panel = GetParent(control);
  RECT rect;
  GetWindowRect(control, &rect);
  // GetWindowRect answers in screen coordinates, but InvalidateRect takes those of the panel's
  // client area.
  MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&rect), 2);
  hide_until_panel_paint(control);
  InvalidateRect(panel, &rect, TRUE);
}

}  // namespace wdx
