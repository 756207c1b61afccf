// The native build has no window system: a request's box goes to standard error and is
// answered as OK.
#include <cstdio>

#include "runtime/window/message_box_request.h"

namespace wdx {

int show_request_box(const MessageBoxCall& call) {
  if (call.beep_only) return 0;
  std::fprintf(stderr, "%s: %s\n", call.caption.c_str(), call.text.c_str());
  std::fflush(stderr);
  return box_values::kIdOk;
}

}  // namespace wdx
