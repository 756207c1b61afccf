/*
 * Keeps which window is paged and how far its paging has got, and moves the vertical scroll thumb
 * only when a call changed the stored state.
 */
#include "runtime/model/paged_window.h"

#include "runtime/model/model_state.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"

namespace wdx {

int set_window_page(std::int16_t page, std::int16_t page_count) {
  PagedWindowState& paged = model_state().paged_window;
  const PagedWindowState before = paged;
  // The id changes even when both arguments are 0.
  paged.window_id = current_window_id();
  if (page != 0) paged.page = page;
  if (page_count != 0) paged.page_count = page_count;
  if (paged != before) update_scroll_thumb(-1, 'v');
  return 0;
}

std::int16_t get_window_page() { return model_state().paged_window.page; }

}  // namespace wdx
