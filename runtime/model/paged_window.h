// The paged window: one window at a time whose panel the program fills page by page. The
// repeat-group data requests set its page and page count; the view's scrolling turns pages.
#pragma once

#include <cstdint>

namespace wdx {

// Only the window with this id behaves as paged; page 1-based, count 0 until one is given.
struct PagedWindowState {
  std::int16_t window_id = 0;
  std::int16_t page = 1;
  std::int16_t page_count = 0;
  bool operator==(const PagedWindowState&) const = default;
};

// Makes the current window the paged window with a page (1-based) and page count (0 each keeps
// the stored one). 0.
int set_window_page(std::int16_t page, std::int16_t page_count);
// The current page of the paged window.
std::int16_t get_window_page();

}  // namespace wdx
