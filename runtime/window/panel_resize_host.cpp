// Without windows nothing is sized, moved or scrolled.
#include "runtime/window/panel_resize.h"

namespace wdx {

// The parameters stay unnamed because no body reads them. The 0 is also what the Windows bodies
// return on every path, so a caller sees the same result with or without windows.
int on_panel_resize(std::uint64_t, int, std::int32_t, std::int32_t) { return 0; }
int on_panel_move(std::uint64_t, std::int32_t, std::int32_t) { return 0; }
int relayout_panel() { return 0; }
int layout_split_panes(std::uint64_t, std::int32_t, std::int32_t) { return 0; }
int resize_tab_pages(std::uint64_t, std::int32_t, std::int32_t) { return 0; }
int move_tab_pages(std::uint64_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return 0; }
int scroll_panel_contents(std::int16_t, std::int16_t) { return 0; }
int switch_to_remembered_window() { return 0; }

}  // namespace wdx
