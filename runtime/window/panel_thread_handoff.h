// The hand-off switch. In the print library's build the windows live on a panel thread; while
// the switch is on, each window operation below does nothing itself and calls its forwarder,
// which hands it to that thread and waits, with the switch off for the length of the call.
// The print library installs the forwarders; in the runtime library they do nothing and answer
// 0, and the switch is never turned on.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"
#include "runtime/window/converse_wait_state.h"

namespace wdx {

class PanelThreadForwarders {
 public:
  virtual ~PanelThreadForwarders() = default;
  virtual int create_panel_window_on_panel_thread() { return 0; }
  virtual int size_panel_window_on_panel_thread(int /*mode*/) { return 0; }
  virtual int show_panel_on_panel_thread() { return 0; }
  virtual int activate_panel_on_panel_thread() { return 0; }
  virtual int destroy_panel_window_on_panel_thread() { return 0; }
  virtual int popup_menu_on_panel_thread() { return 0; }
  // The key code of the wait (taken as a signed 16-bit value).
  virtual int wait_for_event_on_panel_thread() { return 0; }
  virtual std::intptr_t send_message_on_panel_thread(void* /*window*/, unsigned /*message*/,
                                                     std::uintptr_t /*wparam*/, std::intptr_t /*lparam*/) {
    return 0;
  }
  virtual int update_window_on_panel_thread(void* /*window*/) { return 0; }
};

inline PanelThreadForwarders& panel_thread_forwarders() { return *installed<PanelThreadForwarders>(); }

// Sets the switch (non-zero: on) unless value is -1; answers the switch, 1 on, 0 off.
int handoff_mode(int value);

// With the switch on: runs forward on the forwarders with the switch off meanwhile and answers
// true (the caller then does nothing itself); with it off: false.
template <typename Forward>
bool hand_off_to_panel_thread(Forward&& forward) {
  bool& handoff = converse_wait_state().handoff;
  if (!handoff) return false;
  handoff = false;
  forward(panel_thread_forwarders());
  handoff = true;
  return true;
}

// Puts the switch in front of the panel windows installed so far (creation, size, destruction).
void install_panel_thread_handoff();

}  // namespace wdx
