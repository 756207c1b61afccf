// The panel-thread forwarders and hand-off queries of every build whose windows belong to the
// caller's thread. The hand-off switch is never on in these builds, so the window operations
// run where they are called, no forwarder is reached and no call is ever handed over: each
// forwarder does nothing and answers 0, and each query answers that nothing is pending.
#include <cstdint>

#include "runtime/converse/converse_services.h"

namespace wdx {

int create_panel_window_on_panel_thread() { return 0; }
int size_panel_window_on_panel_thread(int) { return 0; }
int show_panel_on_panel_thread() { return 0; }
int activate_panel_on_panel_thread() { return 0; }
int destroy_panel_window_on_panel_thread() { return 0; }
int popup_menu_on_panel_thread() { return 0; }
std::int16_t wait_for_event_on_panel_thread() { return 0; }
std::intptr_t send_message_on_panel_thread(void*, std::uint32_t, std::uintptr_t, std::intptr_t) { return 0; }
int update_window_on_panel_thread(void*) { return 0; }
int focus_control_on_panel_thread() { return 0; }
int focus_panel_on_panel_thread() { return 0; }
int set_scroll_position_on_panel_thread(std::int16_t, char) { return 0; }
int query_custom_control_on_panel_thread(std::int16_t*, std::int16_t, char*) { return 0; }
int place_caret_on_panel_thread(std::int16_t, std::int16_t, std::int16_t, const char*, std::int16_t, char) {
  return 0;
}
int scroll_panel_on_panel_thread(std::int16_t, std::int16_t) { return 0; }
int relayout_panel_on_panel_thread() { return 0; }
int serve_panel_thread_while_waiting(int) { return 0; }
int serve_panel_thread_in_message_loop() { return 0; }

int is_threaded_build() { return 0; }
int pending_panel_thread_op() { return 0; }
int has_handoff_event() { return 0; }
int take_handoff_flag(int) { return 0; }
int complete_pending_call() { return 0; }
// Only a threaded build has a waiting panel-thread call to end.
int end_waiting_panel_thread() { return 0; }

}  // namespace wdx
