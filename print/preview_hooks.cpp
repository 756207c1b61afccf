// The print-preview hooks of every build but the print library's own: there is no preview to
// search or mark, so every hook does nothing and answers 0.
#include <cstddef>

#include "print/print_hooks.h"

namespace wdx {

int highlight_found_text() { return 0; }
int is_not_page_range_panel() { return 0; }
int search_field_text(const char*, std::size_t) { return 0; }
int search_static_text(const char*, std::size_t) { return 0; }

}  // namespace wdx
