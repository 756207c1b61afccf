// What the window layer asks of the print library it binds by name.
#pragma once

namespace wdx {

// 1 with the print library's printer device context (an HDC), 0 when it has none.
int print_library_dc(void*& dc);

}  // namespace wdx
