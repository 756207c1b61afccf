// The mouse capture of a panel window while a button is held on it, with the view's automatic
// scrolling when the pointer reaches the edge of the capture zone.
#pragma once

namespace wdx {

// Sets, renews or ends the capture (mode 0 ends it). 0.
int panel_mouse_capture(int mode, int argument);

}  // namespace wdx
