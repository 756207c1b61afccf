// Custom controls that show another process's window inside a work panel (colour 4, window
// type 'n'). The panel window does not clip its children, and the other process repaints its
// window only when it gets round to it, so painting the panel under such a control would leave
// the panel's ink over it.
#pragma once

#include <windows.h>

namespace wdx {

// Remembers the current field's control when the current panel and window are such a work
// panel and the control's first child belongs to another process.
void remember_foreign_control();
// Takes the remembered control's rectangle out of the window's update region, before the
// window paints. Forgets a control that is gone.
void leave_foreign_control_alone(HWND window);

}  // namespace wdx
