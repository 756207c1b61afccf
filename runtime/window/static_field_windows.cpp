// Windowed statics: system entries shown as text in a window of the static class, painted in
// the field's font and colours; on the panel's own background they draw no background of
// their own.
#include <windows.h>

#include "runtime/model/field_colours.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/runtime_context_stack.h"

namespace wdx {

namespace fa = field_attributes;

namespace {

// One less than the text buffer, because the size handed to GetWindowTextA counts the terminating
// zero; a longer window text is cut to 99 characters.
constexpr int kTextMax = 99;

// The field of the static in its window's panel made current (with its repeat group).
bool select_static_field(HWND window) {
  const std::uint8_t* options = runtime_context().window.options;
  // The lookup needs a window record with options, and the panel named there has to be current
  // before the control can be matched to a field.
  if (options == nullptr || select_panel_by_name(options + window_options::PanelName::offset) != 0) return false;
  const std::int16_t number = field_of_control(static_cast<unsigned>(GetDlgCtrlID(window)), as_value(window));
  if (number == 0 || select_field(number) != 0) return false;
  if (const std::int16_t group = get<field_base::RepeatGroupId>(current_field_place().definition.s1); group != 0) {
    select_repeat_group(group);
  }
  return true;
}

// Justify letters other than 'r' and 'c' give left alignment. A usage of 'm' adds wrapping at word
// breaks, measured the way a multi-line edit control does it.
UINT text_format() {
  UINT format = DT_LEFT;
  const std::uint8_t justify = current_field_letter(fa::Justify::offset);
  if (justify == 'r') format = DT_RIGHT;
  if (justify == 'c') format = DT_CENTER;
  if (current_field_letter(fa::Usage::offset) == 'm') format |= DT_WORDBREAK | DT_EDITCONTROL;
  return format;
}

}  // namespace

int paint_static_text(HWND window, HDC dc) {
  // The parent's context is pushed so that the lookups below work on its window. A push that fails
  // returns here without a pop; past this point the pop at the end runs even when no field is
  // found.
  if (push_runtime_context(as_value(GetParent(window))) != 0) return 0;
  if (select_static_field(window)) {
    apply_font(get<field_base::FontId>(current_field_place().definition.s1));
    HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(current_font().handle)));
    SetBkMode(dc, TRANSPARENT);
    const std::int16_t colour = field_colour(1);
    SetTextColor(dc, colour_rgb(colour, 'f'));
    RECT client;
    GetClientRect(window, &client);
    const std::uint64_t brush = colour_brush(colour, 'b');
    // A field whose brush is the default background is left unfilled, and with the transparent
    // text mode what lies behind shows through.
    if (brush != default_background_brush()) {
      FillRect(dc, &client, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(brush)));
    }
    char text[kTextMax + 1];
    const int length = GetWindowTextA(window, text, sizeof text);
    DrawTextA(dc, text, length, &client, text_format());
    // The device context gets its earlier font back, since it belongs to the caller.
    SelectObject(dc, old_font);
  }
  pop_runtime_context();
  return 0;
}

LRESULT CALLBACK static_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      return 0;
    case WM_ERASEBKGND:
      // A nonzero answer tells Windows the background is dealt with, so no class brush is painted
      // before WM_PAINT.
      return 1;
    case WM_USER:
      ShowWindow(window, SW_HIDE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint and EndPaint run even when nothing is drawn: they validate the update region,
      // and without them Windows would keep sending WM_PAINT.
      HDC dc = BeginPaint(window, &paint);
      if (dc != nullptr && !IsRectEmpty(&paint.rcPaint)) paint_static_text(window, dc);
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace wdx
