// The end of the Windows session and of owner windows during a conversation, as "?END" sets
// it: bits 0 and 1 let the session end (else the user is asked to leave the application
// first), bit 1 in the panel thread's build also ends the call waiting there, bit 2 lets the
// close of a window that owns the conversation's window end the conversation (key -23).
#pragma once

namespace wdx {

// Other builds. ending 1: 1 when the session may not end (the box was shown), else 0;
// ending 0: the "?END" value.
int end_mode_check(int ending);
// The panel thread's build. ending 1: 3 when bits 0 and 1 are both set, else 0; ending 0: the
// "?END" value.
int check_end_mode(int ending);
// 1 when bit 1 is set in the panel thread's build, after the waiting call was ended; else 0.
int end_waiting_panel_thread();

// Installs these answers for the panel window procedures.
void install_end_session_rule();

}  // namespace wdx
