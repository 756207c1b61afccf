// What the converse engine answers the scroll notifications of the panel windows.
#include "runtime/converse/converse_engine.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/field_finding.h"
#include "runtime/converse/repeat_conversation.h"
#include "runtime/window/scroll_conversation.h"

namespace wdx {

namespace {

class ConverseScrolling final : public ScrollConversation {
 public:
  void scroll_window_view(std::uint8_t action, std::int16_t value) override { wdx::scroll_window_view(action, value); }
  void find_first_visible_field() override { wdx::find_first_visible_field(); }
  void scroll_repeat_group(std::uint8_t action, std::int16_t value, int keep_edit) override {
    wdx::scroll_repeat_group(action, value, keep_edit);
  }
};

}  // namespace

void install_scroll_answers() {
  static ConverseScrolling scrolling;
  install<ScrollConversation>(scrolling);
}

}  // namespace wdx
