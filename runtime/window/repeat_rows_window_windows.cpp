// The scroll bars and the window update a repaint of a repeat group's rows asks for.
#include "runtime/model/repeat_rows_window.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/message_pump.h"
#include "runtime/window/panel_thread_handoff.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/window_layer_parts.h"

namespace wdx {

namespace {

class WindowRepeatRows final : public RepeatRowsWindow {
 public:
  void set_scroll_thumb(int position, char which) override {
    set_scrollbar_position(position, which == 'f' ? 0 : which);
  }
  void update_panel_window() override {
    if (void* window = current_window_handle()) update_window(window);
  }
  void request_rows() override { converse_wait_state().key = converse_key::kPageChange; }
  int has_handoff_event() override { return wdx::has_handoff_event(); }
};

}  // namespace

void install_repeat_rows_window() {
  static WindowRepeatRows rows;
  install<RepeatRowsWindow>(rows);
}

}  // namespace wdx
