// The window a window procedure's event belongs to, made current for the conversation.
#pragma once

namespace wdx {

// Selects the window of the last event (the current one stays when no record holds it). In
// child-converse mode an event of a generated "$par" frame records the frame as the pending
// window switch and selects the child window whose number its name carries instead. The
// answer is the child-converse flag.
int select_event_window();

}  // namespace wdx
