/*
 * Works out a thumb position from the requested percentage, the window's extent and the page view;
 * with no window record, or another bar letter, it answers 0 first.
 */
#include "runtime/window/window_scroll_thumb.h"

#include "runtime/model/runtime_context.h"
#include "runtime/model/view_scroll_rules.h"
#include "runtime/model/window_view_extent.h"
#include "runtime/window/field_controls.h"

namespace wdx {

int update_window_scroll_thumb(std::int16_t percent, char bar) {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  if (fixed == nullptr || (bar != 'h' && bar != 'v')) return 0;
  return set_scrollbar_position(thumb_percent(bar, percent, view_extent_of(fixed), current_page_view()), bar);
}

}  // namespace wdx
