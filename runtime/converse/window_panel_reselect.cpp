// After a conversation ended with a window switch: the window of the event that switched made
// current with its panel, then the panel remembered in the last-panel slot.
#include <cstdint>
#include <cstring>

#include "runtime/converse/converse_services.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/event_window.h"
#include "runtime/window/window_event_hooks.h"

namespace wdx {

namespace {

void make_window_panel_current(const std::uint8_t* name) {
  std::uint8_t panel[kWindowNameSize];
  std::memcpy(panel, name, kWindowNameSize);
  if (!window_name_is_empty(panel) && select_panel_by_name(panel) == 0) set_window_panel_name(panel);
}

}  // namespace

void reselect_window_panel() {
  int child = select_event_window();
  if (child == 0) child = in_child_converse_window();
  const CurrentWindow& window = runtime_context().window;
  if (window.record == nullptr || window.options == nullptr) return;
  if (child == 0) {
    make_window_panel_current(window.options + window_options::PanelName::offset);
  } else {
    std::uint8_t name[kWindowNameSize];
    std::memcpy(name, window.options + window_options::Name::offset, kWindowNameSize);
    activate_window_by_name(name);
  }
  std::uint8_t* last = window_pool_state().last_panel;
  make_window_panel_current(last);
  std::memset(last, 0, kWindowNameSize);
}

}  // namespace wdx
