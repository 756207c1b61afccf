/*
 * Wraps the installed PanelWindows so that creating, sizing and destroying a window first consult
 * the hand-off switch. While it is on, hand_off_to_panel_thread runs the matching forwarder and
 * the wrapped object is not called; otherwise the call goes on to it. The remaining operations
 * pass straight through, switch or not. install_panel_thread_handoff puts the wrapper in place,
 * and handoff_mode reads or sets the switch, which lives in converse_wait_state().
 */
#include "runtime/window/panel_thread_handoff.h"

#include "runtime/model/panel_window.h"

namespace wdx {

namespace {

// The panel windows of the window system behind the switch.
class HandedOffPanelWindows final : public PanelWindows {
 public:
  PanelWindows* windows = nullptr;

  int create_panel_window() override {
    // The lambda drops the forwarder's result, so a handed-off call answers 0 whatever the
    // forwarder returned.
    if (hand_off_to_panel_thread([](PanelThreadForwarders& to) { to.create_panel_window_on_panel_thread(); })) return 0;
    return windows->create_panel_window();
  }
  int size_panel_window(int mode) override {
    if (hand_off_to_panel_thread([mode](PanelThreadForwarders& to) { to.size_panel_window_on_panel_thread(mode); })) {
      return 0;
    }
    return windows->size_panel_window(mode);
  }
  int destroy_panel_window() override {
    if (hand_off_to_panel_thread([](PanelThreadForwarders& to) { to.destroy_panel_window_on_panel_thread(); })) {
      return 0;
    }
    return windows->destroy_panel_window();
  }
  int set_panel_icon() override { return windows->set_panel_icon(); }
  int apply_show_mode(std::uint8_t letter) override { return windows->apply_show_mode(letter); }
  int trim_system_menu(std::uint8_t flags) override { return windows->trim_system_menu(flags); }
  int create_status_bar() override { return windows->create_status_bar(); }
  int refresh_current_hwnd() override { return windows->refresh_current_hwnd(); }
  int activate_window_by_name(const std::uint8_t* name) override { return windows->activate_window_by_name(name); }
  std::int16_t horizontal_bar_height() override { return windows->horizontal_bar_height(); }
};

}  // namespace

int handoff_mode(int value) {
  bool& handoff = converse_wait_state().handoff;
  if (value != -1) handoff = value != 0;
  return handoff ? 1 : 0;
}

void install_panel_thread_handoff() {
  static HandedOffPanelWindows handed_off;
  PanelWindows* installed_windows = installed<PanelWindows>();
  // Wrapping the wrapper would make it its own target, and its calls would recurse without end.
  if (installed_windows == &handed_off) return;
  handed_off.windows = installed_windows;
  install<PanelWindows>(handed_off);
}

}  // namespace wdx
