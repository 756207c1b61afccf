/*
 * Computes scroll positions and thumb values from plain numbers, with no state of its own. A step
 * is first applied without limits and then clamped on both axes, so even an unknown direction
 * brings a position back into range. First positions count occurrences, not rows, which is why row
 * counts are multiplied by the number across.
 */
#include "runtime/model/repeat_scroll_rules.h"

#include <algorithm>
#include <cstdint>

namespace wdx {

namespace rs = repeat_scroll;

namespace {

constexpr int kNoHorizontalScroll = -2;
constexpr int kDefaultHorizontalStep = 5;

int across_of(const RepeatScrollShape& shape) { return std::max(shape.across, 1); }

// Without a page step of at least 1 a page is what is visible: 5 rows with 3 across move by 15
// occurrences.
int page_of(const RepeatScrollShape& shape) {
  return shape.page_step >= 1 ? shape.page_step : shape.visible_rows * across_of(shape);
}

int horizontal_page_of(const RepeatScrollShape& shape) {
  return shape.horizontal_step >= 1 ? shape.horizontal_step : kDefaultHorizontalStep;
}

}  // namespace

bool horizontal_scrolling_on(int horizontal_step) {
  return horizontal_step != 0 && horizontal_step != kNoHorizontalScroll;
}

int last_first_visible(const RepeatScrollShape& shape) {
  // With 20 rows, 5 visible and 2 across the limit is 30, so a page down of 10 from 25 stops at
  // 30.
  return std::max(0, (shape.rows - shape.visible_rows) * across_of(shape));
}

RepeatScrollPosition scrolled_position(const RepeatScrollShape& shape, RepeatScrollPosition from, int direction,
                                       int value, int thumb_first) {
  // Wide sums first: words near their limits must clamp, not wrap.
  std::int64_t first = from.first, horizontal = from.horizontal;
  switch (direction) {
    case rs::kUp: --first; break;
    case rs::kDown: ++first; break;
    case rs::kLeft: --horizontal; break;
    case rs::kRight: ++horizontal; break;
    case rs::kPageUp: first -= page_of(shape); break;
    case rs::kPageDown: first += page_of(shape); break;
    case rs::kPageLeft:
      if (horizontal_scrolling_on(shape.horizontal_step)) horizontal -= horizontal_page_of(shape);
      break;
    case rs::kPageRight:
      if (horizontal_scrolling_on(shape.horizontal_step)) horizontal += horizontal_page_of(shape);
      break;
    case rs::kVerticalThumb:
      if (shape.rows > shape.visible_rows) first = thumb_first;
      break;
    case rs::kHorizontalThumb:
      // The last position is the maximum length less 1: thumb 50 over length 41 gives 20.
      horizontal = std::int64_t{value} * (std::max(shape.maximum_length, 1) - 1) / 100;
      break;
    default: break;
  }
  const int last_horizontal = std::max(shape.maximum_length - 1, 0);
  return {static_cast<int>(std::clamp<std::int64_t>(first, 0, last_first_visible(shape))),
          static_cast<int>(std::clamp<std::int64_t>(horizontal, 0, last_horizontal))};
}

int vertical_thumb_of(std::int64_t first, std::int64_t rows, int visible_rows, int across) {
  std::int64_t range = (rows - visible_rows) * std::max(across, 1);
  // Avoids a division by zero when every row is visible.
  if (range == 0) range = 1;
  return static_cast<int>(std::clamp<std::int64_t>(first * 100 / range, INT32_MIN, INT32_MAX));
}

std::int64_t first_visible_of_thumb(int position, std::int64_t rows, int visible_rows, int across) {
  // The division truncates, so the round trip is inexact: thumb 50 over 20 rows with 5 visible
  // gives 7, and 7 gives thumb 46.
  return std::int64_t{position} * (rows - visible_rows) * std::max(across, 1) / 100;
}

int horizontal_thumb_of(int horizontal, int maximum_length) {
  if (maximum_length <= 1) return 0;
  return static_cast<int>(std::int64_t{horizontal} * 100 / (maximum_length - 1));
}

}  // namespace wdx
