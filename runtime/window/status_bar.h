// The native status bar's live parts (Caps Lock, Num Lock, date, time, insert mode), shown in
// the bar of the window that holds timer 2.
#pragma once

namespace wdx {

// Writes the live parts' texts into their parts. 0.
int refresh_status_parts();

}  // namespace wdx
