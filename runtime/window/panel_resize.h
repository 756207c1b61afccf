// A panel window that the user sized, moved or scrolled keeps its record, scroll bars, panes,
// tab pages and status bar in step, and its anchored items follow its edges. Window handles
// are passed as values, so the declarations need no Windows headers.
#pragma once

#include <cstdint>

namespace wdx {

// WM_SIZE: size type (1 minimized, 2 maximized) and the client size. 0.
int on_panel_resize(std::uint64_t window, int size_type, std::int32_t width, std::int32_t height);
// WM_MOVE: the client origin. 0.
int on_panel_move(std::uint64_t window, std::int32_t x, std::int32_t y);
// The current panel window laid out again for its present size. 0.
int relayout_panel();
// The panes of a split window placed in a client area of W x H. 0.
int layout_split_panes(std::uint64_t window, std::int32_t width, std::int32_t height);
// The tab control of a window and its pages fitted to W x H. 0.
int resize_tab_pages(std::uint64_t window, std::int32_t width, std::int32_t height);
// The pages of a tab control moved to its display area (client pixels). 0.
int move_tab_pages(std::uint64_t window, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
// The contents of the current panel window scrolled from the old first visible row and
// column to the record's. 0.
int scroll_panel_contents(std::int16_t old_row, std::int16_t old_column);
// The remembered event window takes over the conversation. 0.
int switch_to_remembered_window();

}  // namespace wdx
