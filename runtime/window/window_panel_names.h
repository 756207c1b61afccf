// What the trace needs of the window layer.
#pragma once

namespace wdx {

// The 8-character panel name of the current window (blanks when there is none).
void current_window_panel_name(char* name8);
// The 8-character panel name of the window where the last event happened.
void event_window_panel_name(char* name8);

}  // namespace wdx
