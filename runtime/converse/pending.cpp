// What the converse engine does not offer yet; each answers what a not-yet-offered operation answers.
#include <cstddef>
#include <cstdint>

#include "runtime/common/request_handlers.h"
#include "runtime/converse/converse_engine.h"
#include "runtime/converse/child_conversations.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_fields.h"
#include "runtime/converse/converse_events.h"
#include "runtime/converse/control_calls.h"
#include "runtime/converse/control_display.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/end_session.h"
#include "runtime/converse/field_edit_services.h"
#include "runtime/converse/field_input.h"
#include "runtime/converse/field_value_display.h"
#include "runtime/converse/line_text.h"
#include "runtime/converse/panel_lookups.h"
#include "runtime/converse/parent_pseudo_panels.h"
#include "runtime/converse/picture_display.h"
#include "runtime/model/child_panels.h"
#include "runtime/model/edit_mask.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/field_conversation.h"
#include "runtime/converse/field_groups.h"

namespace wdx {


// Child panels are not conversed: a child conversation finds nothing to converse.
int converse_with_child_panel(std::uint8_t*) { return 1; }
int child_panel_state() { return 0; }
void get_child_converse_panel(std::uint8_t* name8) { std::memset(name8, ' ', 8); }
void get_child_converse_window(std::uint8_t* name8) { std::memset(name8, ' ', 8); }
void clear_child_panel_state() {}

namespace {

// Child pseudo panels: no window shows child panels yet.
class PendingChildPanels final : public ChildPanels {
 public:
  void push_child_holder_window() override {}
  void pop_child_holder_window() override {}
  int track_child_panel_window(std::int16_t) override { return 0; }
  void end_child_converse() override {}
  int move_focus_across_child(int) override { return 0; }
};

}  // namespace

void install_converse_engine() {
  static PendingChildPanels child_panels;
  static PanelLineTexts line_texts;
  install_picture_field_conversation();
  install_group_colouring();
  install<ChildPanels>(child_panels);
  install_parent_pseudo_panels();
  install_field_value_display();
  install_key_translation();
  install_scroll_answers();
  install_click_answers();
  install_end_session_rule();
  install_field_edit_context();
  install<LineTexts>(line_texts);
}

}  // namespace wdx
