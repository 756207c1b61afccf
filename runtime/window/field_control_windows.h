// What the native field controls of the Windows build share beside the declared operations:
// the current field's place and letters, the panel window, the control's rectangle on it and
// the field's brush.
#pragma once

#include <windows.h>

#include <cstdint>

#include "runtime/model/field_records.h"
#include "runtime/model/graphics_objects.h"
#include "runtime/window/field_control_records.h"

namespace wdx {

inline HWND as_window(std::uint64_t value) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value)); }
inline std::uint64_t as_value(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

// The current field's control, loaded into the current-control cell; null without one.
HWND load_current_control();
// The current window's panel window, null without one.
HWND current_panel_window();
// The current field's attribute byte at an offset (0 without a field).
std::uint8_t current_field_letter(std::size_t offset);
// The control's rectangle in client pixels of its parent.
RECT control_rect_on_parent(HWND control);
// The brush of the current field's background colour.
std::uint64_t field_background_brush();

// What a subclassed control reports of the mouse to the hover hints (the window, the message
// and its parameters); never swallows the message. 0.
int report_control_mouse(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Whether the current window clips its panel's children (window options byte 36).
bool window_clips_children();

// Hides the current field's control until its panel window has painted beneath it: the
// field is marked hidden for the repaint and the panel window remembered, whose paint then
// shows it again.
void hide_until_panel_paint(HWND control);

// The panel window's paint: a drawn control focus rectangle is drawn again into what the paint
// covered (its device context clips to that), and once it ended the transparent controls hidden
// for it are shown again.
void reshow_after_paint(HWND window);
void redraw_focus_rect_in_paint(HWND window, HDC paint_dc);

}  // namespace wdx
