// The window layer's life: shut down at terminate.
#pragma once

namespace wdx {

// Releases the window classes, caches and libraries of the window layer, and all runtime
// memory (every panel library is closed on the way).
void shutdown_window_layer();

}  // namespace wdx
