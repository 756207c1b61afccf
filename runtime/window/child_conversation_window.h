// The window side of child panels: what belongs to a child-panel conversation, and the child
// windows a container takes with it when its window is cleared.
#pragma once

namespace wdx {

// When the current window's panel is a container conversed through its children, every window
// it owns is closed with the windows those own; the window and its panel are current again.
void close_owned_windows();

}  // namespace wdx
