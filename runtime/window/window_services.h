// Window-layer services that the runtime's own boxes and exits use.
#pragma once

namespace wdx {

// The most recent panel window that exists (mode 1), or null.
void* owner_window_handle(int mode);  // an HWND
// A picture field still drawn pressed is drawn released before a box covers it.
void release_pressed_picture();
// While a converse block is bound and the current window has an owner, its nested flag
// (names byte 98) is cleared for a box; answers the flag to put back.
int suspend_nested_converse_flag();
void restore_nested_converse_flag(int saved);
// After a box: drain, and give the current window (when it has an owner) activation and focus.
void reactivate_current_window();
// Closes every window without owner, with the windows it owns.
void close_all_top_windows();
// Ends the process at once with exit code 0, without terminating the runtime.
[[noreturn]] void exit_process();

}  // namespace wdx
