// Hover tips over pictures and controls that show their message as a hint: the pointer resting
// on one for ?HIN milliseconds shows the field's message (or the tip part of its value) in a
// small window beside it; moving off, pressing a button or a key ends it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace wdx {

namespace hover_action {
inline constexpr int kBegin = 1;     // the pointer came: the timer is armed
inline constexpr int kLeft = 2;      // the pointer left
inline constexpr int kTimer = 3;     // the time is up: the tip is shown
inline constexpr int kPressed = 5;   // a button went down: stopped
}  // namespace hover_action

// Ends a running hover: its tip is destroyed and the capture it took released; the phase
// becomes idle (stopped for action 5). Nothing when no hover runs.
void stop_hover(int action);

// ?HIN in milliseconds: 500 when unset, at least 1.
unsigned hover_time();

// The current field's tip: the part of a program value after its three picture names (for a
// field with an item length and alternate names), else its message text; trailing blanks cut.
std::string tip_text();

}  // namespace wdx
