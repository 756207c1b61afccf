// The view words of the current window record and its page, as the view-scroll rules take them.
#pragma once

#include <cstdint>

#include "runtime/model/view_scroll_rules.h"

namespace wdx {

// The view words of a window record's fixed part (null: an empty view).
ViewExtent view_extent_of(const std::uint8_t* fixed);
// The page of the current window: paged only when it is the paged window.
PageView current_page_view();

}  // namespace wdx
