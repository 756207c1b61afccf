// What display-field asks of the window layer for the current field: its window control
// repainted, the items of a multiple-selection list chosen, a picture dropped from the cache.
#pragma once

#include <cstddef>

namespace wdx {

// Repaints the current field's window control. 0.
int repaint_control();
// Selects exactly the items the data lists in the current list-box field's control. 0.
int set_list_multi_selection(const char* data, std::size_t length);
// Drops the picture of that file name from the picture cache, so the next show reads it again.
void release_cached_picture(const char* name, std::size_t length);

}  // namespace wdx
