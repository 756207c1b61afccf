// The runtime's start-up: every layer installs its implementations of the interfaces of the
// layers below it, the window layer under the model, the converse engine under the model, the
// editor and the application converse layer under the model and the API, and the entry the
// program's end.
#pragma once

namespace wdx {

// Installs them all; a second call changes nothing. The exported entry calls it before its
// first dispatch; a program that calls the layers directly calls it first.
void install_runtime_layers();

}  // namespace wdx
