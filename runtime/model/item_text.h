// The texts of list and combo items as the current field holds them.
#pragma once

#include <cstddef>

namespace wdx {

// Copies one list or combo item, converting it when it comes from program data. 0.
int copy_item_text(std::size_t length, const char* source, char* target);

}  // namespace wdx
