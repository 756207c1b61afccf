// The hand-off switch. In the print library's build the windows live on a panel thread; while
// the switch is on, each window operation below does nothing itself and calls its forwarder,
// which hands it to that thread and waits, with the switch off for the length of the call.
// The print library installs the forwarders; in the runtime library they do nothing and answer
// 0, and the switch is never turned on.
#pragma once

#include <cstddef>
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
  virtual int place_caret_on_panel_thread(std::int16_t /*row*/, std::int16_t /*column*/, std::int16_t /*index*/,
                                          const char* /*text*/, std::size_t /*length*/, std::int16_t /*width*/,
                                          char /*shape*/) {
    return 0;
  }
  virtual int scroll_panel_on_panel_thread(std::int16_t /*old_row*/, std::int16_t /*old_column*/) { return 0; }
  virtual int relayout_panel_on_panel_thread() { return 0; }
  // A custom control's value query (custom_control_query's answer).
  virtual int query_custom_control_on_panel_thread(std::uint16_t* /*key*/, int /*query_word*/,
                                                   std::uint8_t* /*name*/) {
    return 0;
  }
  // The panel thread's end of a shutdown: wakes the caller's waiting call and waits for it.
  virtual int signal_caller_and_wait() { return 0; }

  // What the field input, the repeat groups and the notifications ask about calls handed
  // between threads. Only the print library with its own runtime runs a panel thread.
  virtual int is_threaded_build() { return 0; }
  // The operation the panel thread is executing, 0 none.
  virtual int pending_panel_thread_op() { return 0; }
  virtual int has_handoff_event() { return 0; }
  // Whether the call was handed over; clear 1 also forgets it.
  virtual int take_handoff_flag(int /*clear*/) { return 0; }
  // Finishes a handed-over call: 1 when there was one.
  virtual int complete_pending_call() { return 0; }
};

inline PanelThreadForwarders& panel_thread_forwarders() { return *installed<PanelThreadForwarders>(); }

inline int is_threaded_build() { return panel_thread_forwarders().is_threaded_build(); }
inline int pending_panel_thread_op() { return panel_thread_forwarders().pending_panel_thread_op(); }
inline int has_handoff_event() { return panel_thread_forwarders().has_handoff_event(); }
inline int take_handoff_flag(int clear) { return panel_thread_forwarders().take_handoff_flag(clear); }
inline int complete_pending_call() { return panel_thread_forwarders().complete_pending_call(); }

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
