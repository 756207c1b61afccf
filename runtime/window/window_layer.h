// The window layer's life: installed under the model at start-up, shut down at terminate.
#pragma once

namespace wdx {

// Installs the window layer's implementations of the interfaces of the layers below.
void install_window_layer();

// Releases the window classes, caches and libraries of the window layer, and all runtime
// memory (every panel library is closed on the way).
void shutdown_window_layer();

}  // namespace wdx
