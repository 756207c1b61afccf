// How a scroll action moves a window's view over its panel, and where the window's scroll-bar
// thumbs stand for a view: the rules alone, on the few words of the window record they read,
// so that the converse engine, the window layer and the tests share them.
#pragma once

#include <cstdint>

namespace wdx {

// The window record's view words: cells shown, cells of the panel, the first cell shown and the
// cell size in pixels.
struct ViewExtent {
  std::int16_t visible_columns = 0, visible_rows = 0;
  std::int16_t panel_columns = 0, panel_rows = 0;
  std::int16_t first_column = 0, first_row = 0;
  std::int16_t cell_width = 8, cell_height = 16;
};

// The paged window's page as this window sees it: paged only when it is the paged window.
struct PageView {
  bool paged = false;
  std::int16_t page = 1, page_count = 0;
};

// The scroll actions a view takes (ConverseAction codes).
namespace view_action {
inline constexpr std::uint8_t kStepLeft = 1, kStepRight = 2, kStepUp = 3, kStepDown = 4;
inline constexpr std::uint8_t kPageUp = 15, kPageDown = 16, kPageLeft = 17, kPageRight = 18;
inline constexpr std::uint8_t kVerticalPercent = 104, kHorizontalPercent = 105;
}  // namespace view_action

enum class ThumbUpdate : std::uint8_t { none, horizontal, vertical };

// What one action does: the new first cell, the row the contents scroll from, the page, and
// which thumb follows with which percentage (-1: computed from the view).
struct ViewScroll {
  std::int16_t first_row = 0, first_column = 0;
  std::int16_t scrolled_from_row = 0, scrolled_from_column = 0;
  std::int16_t page = 1;
  bool page_changed = false;  // the wait ends with the page-change key
  bool moved = false;         // the contents scroll (never on a page change)
  ThumbUpdate thumb = ThumbUpdate::none;
  std::int16_t thumb_percent = -1;
};

// One step in columns: 8 pixels' worth when the cell is narrower than 8, else 1; rows likewise
// with 16 pixels.
std::int16_t column_step(std::int16_t cell_width);
std::int16_t row_step(std::int16_t cell_height);

ViewScroll scroll_view(std::uint8_t action, std::int16_t value, const ViewExtent& view, const PageView& page);

// The thumb of bar 'h' or 'v': a given percentage as it is; -1 from the view, the paged
// window's vertical thumb standing for the place in the whole list.
std::int16_t thumb_percent(char bar, std::int16_t percent, const ViewExtent& view, const PageView& page);

}  // namespace wdx
