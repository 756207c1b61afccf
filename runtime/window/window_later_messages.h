// The panel window messages whose handlers come with later parts (moving and sizing, scroll
// bars, mouse clicks and capture, owner-drawn buttons, tabs, colours, custom controls, help,
// the notification icon and the status bar). Each answers true with its result when it handled
// the message; until those parts exist none does (pending.cpp), and the procedure answers as the
// message asks when nothing handles it.
#pragma once

#include <windows.h>

namespace wdx {

using LaterHandler = bool (*)(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer);

bool on_panel_moved_or_sized(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer);
bool on_application_activation(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer);
bool draw_owner_drawn_button(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer);
bool on_tab_notification(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer);
bool on_control_help(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer);
bool on_scroll_bar(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer);
bool on_control_colour(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer);
bool on_panel_mouse(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer);
bool on_palette_changed(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer);
bool on_custom_control_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer);
bool on_tray_icon(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer);
bool on_status_timer(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer);
bool on_find_dialog(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer);

}  // namespace wdx
