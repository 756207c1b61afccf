#include "runtime/window/file_request_hook.h"

namespace wdx {

FileRequestHook& file_request_hook() {
  static FileRequestHook hook;
  return hook;
}

void set_file_request_hook(void* callback) {
  FileRequestHook& hook = file_request_hook();
  hook.registered = true;
  if (callback != nullptr) hook.callback = callback;
}

}  // namespace wdx
