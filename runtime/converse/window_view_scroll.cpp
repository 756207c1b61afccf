// The view of the current window moved by a scroll action: the record's first visible cell,
// the paged window's page turn (which ends the wait with the page-change key so that the
// program brings the page), the contents scrolled and the thumb that follows.
#include <cstdint>

#include "runtime/converse/converse_services.h"
#include "runtime/model/paged_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/view_scroll_rules.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/model/window_view_extent.h"
#include "runtime/window/converse_wait_state.h"

namespace wdx {

namespace {

namespace wf = window_fixed;
namespace wo = window_options;

constexpr std::uint8_t kNoScrollBars = 'n';

// Windows without bars, kept at their least size or anchored to an existing window stay put.
bool view_is_fixed(const std::uint8_t* options) {
  return wo::ScrollMode::get(options) == kNoScrollBars || (wo::Flags32::get(options) & wo::kMinimumSize) != 0 ||
         (wo::Flags36::get(options) & wo::kAnchorExisting) != 0;
}

}  // namespace

int scroll_window_view(std::uint8_t action_code, int value) {
  const CurrentWindow& window = runtime_context().window;
  if (window.fixed == nullptr || window.options == nullptr || view_is_fixed(window.options)) return 0;
  const ViewScroll scroll =
      scroll_view(action_code, static_cast<std::int16_t>(value), view_extent_of(window.fixed), current_page_view());
  wf::FirstRow::put(window.fixed, scroll.first_row);
  wf::FirstColumn::put(window.fixed, scroll.first_column);
  if (scroll.page_changed) {
    set_window_page(scroll.page, 0);
    converse_wait_state().key = converse_key::kPageChange;
  }
  if (scroll.moved) scroll_panel(scroll.scrolled_from_row, scroll.scrolled_from_column);
  if (scroll.thumb != ThumbUpdate::none) {
    update_scroll_thumb(scroll.thumb_percent, scroll.thumb == ThumbUpdate::vertical ? 'v' : 'h');
  }
  return 0;
}

}  // namespace wdx
