/*
 * Sounds the system's default beep through MessageBeep and answers 0.
 */
#include <windows.h>

#include "runtime/window/drawing_services.h"

namespace wdx {

int beep() {
  MessageBeep(MB_OK);
  return 0;
}

}  // namespace wdx
