/*
 * Ends the process at once with exit code 0.
 */
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

#include "runtime/window/window_services.h"

namespace wdx {

void exit_process() {
#ifdef _WIN32
  ExitProcess(0);
#else
  std::_Exit(0);
#endif
}

}  // namespace wdx
