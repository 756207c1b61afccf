// The panel window procedure's handlers of the messages that change the converse state or the
// window pool. Each works with the runtime context as the procedure left it and pops whatever it
// pushed. Field numbers taken from control ids or message parameters outside 1 .. the current
// panel's field count are ignored.
#pragma once

#include <windows.h>

#include <cstdint>

namespace wdx {

void on_command(HWND window, WPARAM wparam, LPARAM lparam);
void on_window_close(HWND window);
void on_window_activate(WPARAM wparam, HWND window);
// 1 activate, -1 eat the click (after a beep), 0 the default.
int on_mouse_activate(HWND window, LPARAM lparam);
void on_window_destroyed(HWND window);
// Always validates the window (BeginPaint/EndPaint), also when it has no record.
void on_panel_paint(HWND window);
void on_focus_set(HWND window);
void on_focus_lost(HWND window, HWND next);
void on_custom_event(HWND window, WPARAM which, LPARAM lparam);

// The field number of a control id (ids from 1001; 6001 to 11000 the same fields again), or 0
// when it is none of the current panel's fields; field_of_control also knows the fields of a
// panel whose ids name several.
std::int16_t field_of_control_id(unsigned id);
// The current panel's field count, 0 without a panel.
std::int16_t current_field_count();

inline std::uint64_t window_value(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }
inline HWND window_of(std::uint64_t value) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value)); }

}  // namespace wdx
