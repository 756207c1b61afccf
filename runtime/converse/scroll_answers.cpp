// What the converse engine answers the scroll notifications of the panel windows.
#include "runtime/converse/converse_engine.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/field_finding.h"
#include "runtime/converse/native_input.h"
#include "runtime/converse/repeat_conversation.h"
#include "runtime/window/scroll_conversation.h"

namespace wdx {

namespace {

class ConverseScrolling final : public ScrollConversation {
 public:
  // The wdx:: qualifier is needed here and in the other methods of the same name: unqualified, the
  // call would find the method itself and recurse without end.
  void set_scrollbar_value(std::uint8_t action, std::int16_t value) override { wdx::set_scrollbar_value(action, value); }
  void scroll_window_view(std::uint8_t action, std::int16_t value) override { wdx::scroll_window_view(action, value); }
  void find_first_visible_field() override { wdx::find_first_visible_field(); }
  // Only raises a flag in the engine's state; no view is touched and nothing here lowers the flag
  // again.
  void keep_view() override { converse_layer_state().engine.no_auto_scroll = 1; }
  void scroll_repeat_group(std::uint8_t action, std::int16_t value, int keep_edit) override {
    wdx::scroll_repeat_group(action, value, keep_edit);
  }
};

}  // namespace

// The object is static, so it outlives this call, and a repeated call installs the same instance.
void install_scroll_answers() {
  static ConverseScrolling scrolling;
  install<ScrollConversation>(scrolling);
}

}  // namespace wdx
