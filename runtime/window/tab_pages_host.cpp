// Without windows there is no tab control: no page has a tab.
#include "runtime/window/tab_pages.h"

namespace wdx {

int tab_index_of_page(void*, void*) { return -1; }
void tab_page_window_name(int, std::uint8_t*) {}
int tab_page_focus_state(int) { return 0; }
int focus_tab_control_first() { return 0; }

}  // namespace wdx
