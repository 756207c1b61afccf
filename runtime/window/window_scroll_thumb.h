// The current panel window's own scroll-bar thumbs, kept in step with its view.
#pragma once

#include <cstdint>

namespace wdx {

// Sets the thumb of bar 'h' or 'v' (range 0 to 100) to a percentage, or with -1 to where the
// view stands (the paged window's vertical thumb: the place in the whole list). 0.
int update_window_scroll_thumb(std::int16_t percent, char bar);

}  // namespace wdx
