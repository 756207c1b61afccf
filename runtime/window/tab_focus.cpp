/*
 * Works out Tab-key focus moves from the arguments alone; the caller must store the returned state
 * for the next call.
 */
#include "runtime/window/tab_page_state.h"

namespace wdx {

TabFocusStep tab_focus_step(std::uint8_t state, bool entering, bool tabs_hold_focus) {
  if (state == tab_focus::kOnTabs || state == tab_focus::kLeaving) {
    // The old state is the answer: 2 gives {3, 2}, and asking again gives {3, 3}.
    if (tabs_hold_focus) return {tab_focus::kLeaving, state};
    if (entering) return {tab_focus::kToTabs, 1};
    return {tab_focus::kLeaving, 0};
  }
  if (entering) return {tab_focus::kToTabs, 1};
  return {state, 0};
}

TabControlTake take_focus_for_tabs(std::uint8_t state, bool on_page, bool tabs_hold_focus) {
  if (on_page && state == tab_focus::kToTabs) return {tab_focus::kOnTabs, true, true};
  if (on_page && state == tab_focus::kOnTabs && tabs_hold_focus) return {tab_focus::kOnTabs, false, true};
  return {};
}

}  // namespace wdx
