#include "runtime/window/tab_page_state.h"

namespace wdx {

TabFocusStep tab_focus_step(std::uint8_t state, bool entering, bool tabs_hold_focus) {
  if (state == tab_focus::kOnTabs || state == tab_focus::kLeaving) {
    if (tabs_hold_focus) return {tab_focus::kLeaving, state};
    if (entering) return {tab_focus::kToTabs, 1};
    return {tab_focus::kLeaving, 0};
  }
  if (entering) return {tab_focus::kToTabs, 1};
  return {state, 0};
}

}  // namespace wdx
