// Showing and enabling the current field's native control by a mode its callers derive from
// the field's protection: 1 greyed, 2 display-only or a protected entry, 3 hidden, others
// normal.
#pragma once

namespace wdx {

// Mode 3 hides the control (its enabled state is left alone); other modes show it without
// activating it, mode 1 disables it and the others enable it, and a system entry becomes
// read-only in mode 2 (writable otherwise) and is repainted. A field without a control is
// left alone. 0.
int show_enable_control(int mode);

}  // namespace wdx
