// Showing the current window's menu after the runtime changed it: a menu bar is drawn again,
// the menu of a popup-menu window opens and the user's choice (or none) ends the wait.
//
// Decisions where the text leaves room:
// - The redraw mark is cleared before a popup menu opens, so that a paint served inside the
//   menu's own message loop does not open it a second time.
// - A popup-menu window placed by a centring pair opens its menu at 0, 0 of its owner.
#include <cstdint>

#include "runtime/model/menu_record.h"
#include "runtime/model/run_time_menus.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/panel_thread_handoff.h"
#include "runtime/window/panel_window_geometry.h"
#include "runtime/window/panel_window_services.h"

namespace wdx {

namespace {

namespace fx = window_fixed;
namespace op = window_options;

// Takes the redraw mark off the current menu; false when it was not marked.
bool take_redraw_mark() {
  const MenuView menu = current_menu_view();
  if (menu.record == nullptr || menu.names_length < menu_names::Changed::end) return false;
  std::uint8_t* names = menu.record + menu.names_at;
  if (menu_names::Changed::get(names) == 0) return false;
  menu_names::Changed::put(names, 0);
  return true;
}

}  // namespace

int show_window_menu() {
  const CurrentWindow& window = runtime_context().window;
  if (window.record == nullptr || fx::MenuRows::get(window.fixed) == 0) return 0;
  select_window_menu();
  if (runtime_context().menu == nullptr) return 0;
  return popup_panel_menu();
}

int popup_panel_menu() {
  if (hand_off_to_panel_thread([](PanelThreadForwarders& to) { to.popup_menu_on_panel_thread(); })) return 0;
  const CurrentWindow& window = runtime_context().window;
  if (window.record == nullptr || !take_redraw_mark()) return 0;
  if (current_show_mode() != op::kPopupMenuShow) {
    redraw_window_menu();
    return 0;
  }
  const bool pixels = (op::Flags32::get(window.options) & op::kPixelPositions) != 0;
  const PixelPoint at = window_origin(fx::Row::get(window.fixed), fx::Column::get(window.fixed), pixels);
  const bool chosen = track_window_popup_menu(at.x, at.y);
  ConverseWaitState& cells = converse_wait_state();
  if (!chosen && cells.key == 0 && cells.panel_switch == 0) cells.key = converse_key::kClose;
  return 0;
}

}  // namespace wdx
