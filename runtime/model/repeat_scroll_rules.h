// The arithmetic of scrolling a repeat group, free of any panel: where a scroll direction
// takes the first visible occurrence and the horizontal position, and how the vertical and
// horizontal thumbs (0 to 100) map onto them.
#pragma once

#include <cstdint>

namespace wdx {

// The directions of scroll_repeat_group.
namespace repeat_scroll {
inline constexpr int kLeft = 1, kRight = 2, kUp = 3, kDown = 4;
inline constexpr int kPageUp = 15, kPageDown = 16, kPageLeft = 17, kPageRight = 18;
inline constexpr int kVerticalThumb = 104, kHorizontalThumb = 105;
}  // namespace repeat_scroll

// What of a group the scroll amounts depend on (its words 5, 6, 9, 11 and 15, and the maximum
// length of the field being scrolled).
struct RepeatScrollShape {
  int rows = 1;
  int visible_rows = 1;
  int page_step = 0;
  int across = 1;
  int horizontal_step = 0;
  int maximum_length = 1;
};

struct RepeatScrollPosition {
  int first = 0;       // first visible occurrence
  int horizontal = 0;  // characters scrolled off the left
  bool operator==(const RepeatScrollPosition&) const = default;
};

// Word 15 neither 0 nor -2.
bool horizontal_scrolling_on(int horizontal_step);
// The highest first visible occurrence: (rows - visible rows) times across, not below 0.
int last_first_visible(const RepeatScrollShape& shape);

// Where a direction takes a position, clamped to the group; thumb_first is the first visible
// occurrence a vertical thumb stands for, value a horizontal thumb's 0 to 100.
RepeatScrollPosition scrolled_position(const RepeatScrollShape& shape, RepeatScrollPosition from, int direction,
                                       int value, int thumb_first);

// The vertical thumb for a first visible occurrence, and the first visible occurrence for a
// thumb (before any base row of a program's row window is taken off).
// Rows and first rows may be a program's absolute ones, beyond 16 bits.
int vertical_thumb_of(std::int64_t first, std::int64_t rows, int visible_rows, int across);
std::int64_t first_visible_of_thumb(int position, std::int64_t rows, int visible_rows, int across);
// The horizontal thumb for a position over a maximum length.
int horizontal_thumb_of(int horizontal, int maximum_length);

}  // namespace wdx
