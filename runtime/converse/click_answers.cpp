// The converse engine's answers to the mouse handling of panel windows: the mouse position the
// conversation measures its mouse cells by, the field under a click, the right-clicked one and
// whether a child panel is conversing, and the pressed look of a picture drawn on the panel.
#include "runtime/common/installed.h"
#include "runtime/converse/child_conversations.h"
#include "runtime/converse/converse_engine.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/field_finding.h"
#include "runtime/converse/picture_display.h"
#include "runtime/window/click_conversation.h"

namespace wdx {

namespace {

class ConversationClicks final : public ClickConversation {
 public:
  void set_mouse_position(std::int16_t x, std::int16_t y) override {
    ConverseEngineState& engine = converse_layer_state().engine;
    engine.mouse_x = x;
    engine.mouse_y = y;
  }
  std::int16_t find_field_at(std::int16_t row, std::int16_t column) override {
    return wdx::find_field_at(row, column, 1);
  }
  void set_right_click_field(std::int16_t field) override { converse_layer_state().engine.right_click_field = field; }
  std::int16_t* mouse_y_cell() override { return &converse_layer_state().engine.mouse_y; }
  std::int16_t* mouse_x_cell() override { return &converse_layer_state().engine.mouse_x; }
  int child_panel_conversing() override { return child_panel_state(); }
  void show_icon_picture(int state) override { wdx::show_icon_picture(state); }
};

}  // namespace

void install_click_answers() {
  static ConversationClicks clicks;
  install<ClickConversation>(clicks);
}

}  // namespace wdx
