// Message boxes and common dialogs under the time-out watchdog.
#pragma once

#include <windows.h>

namespace wdx {

// Starts the watchdog, shows the box, stops the watchdog; answers MessageBoxA's answer.
int message_box_with_watchdog(HWND owner, const char* text, const char* caption, UINT flags);

// start 1 begins watching (when "?TMO" gives minutes), 0 ends it; mode has no effect.
int timeout_watchdog(int start, int mode);

// The process id as eight upper-case hexadecimal digits, two for each byte lowest byte first
// (zero-terminated, 9 bytes).
void pid_to_hex(char* text9);

// The foreground window when the calling thread owns it, else null: the owner of the dialogs.
HWND own_foreground_window();

}  // namespace wdx
