// The window procedure of the runtime's panel windows (class "WDX" with the process id). The
// class registration names it; the procedure serves every message of a panel window with the
// runtime context saved and restored around it.
#pragma once

#ifdef _WIN32
#include <windows.h>

namespace wdx {

LRESULT CALLBACK panel_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace wdx
#endif
