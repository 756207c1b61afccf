// The end of a hover: a running one gives up its tip and the mouse capture of the hovered
// window when the pointer moves on a panel or a system key is pressed.
#pragma once

namespace wdx {

// Ends a running hover: its tip is destroyed and the capture it took released; the phase
// becomes idle (stopped for action 5). Nothing when no hover runs.
void stop_hover(int action);

}  // namespace wdx
