#include "runtime/window/file_request_hook.h"

#include "runtime/window/window_layer_state.h"

namespace wdx {

FileRequestHook& file_request_hook() { return window_layer_state().file_request; }

void set_file_request_hook(void* callback) {
  FileRequestHook& hook = file_request_hook();
  hook.registered = true;
  if (callback != nullptr) hook.callback = callback;
}

}  // namespace wdx
