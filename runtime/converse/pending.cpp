// What the converse engine does not offer yet; each answers what a not-yet-offered operation answers.
#include <cstddef>
#include <cstdint>

#include "runtime/common/request_handlers.h"
#include "runtime/converse/converse_engine.h"
#include "runtime/converse/child_conversations.h"
#include "runtime/converse/child_panel_services.h"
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
#include "runtime/converse/picture_display.h"
#include "runtime/model/child_panels.h"
#include "runtime/model/edit_mask.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/field_conversation.h"
#include "runtime/converse/field_groups.h"

namespace wdx {

// Function codes 75, 76, 77 and 79.
std::int16_t handle_rescale_parent_window(std::uint8_t*) { return 1; }
std::int16_t handle_activate_parent_panel(std::uint8_t*) { return 1; }
std::int16_t handle_activate_child_panel(std::uint8_t*) { return 1; }
std::int16_t handle_reset_parent_window(std::uint8_t*) { return 1; }

// Without grids and custom controls, their fields are plain fields and their
// events change nothing.
std::int16_t custom_control_query(std::int16_t value, std::int16_t, std::uint8_t*) { return value; }

// The parent part of a window is not conversed: a parent conversation ends the conversation.
int converse_parent_window(const std::uint8_t*, std::uint8_t, std::uint8_t*) { return 1; }

namespace {

// Parent pseudo panels: no window has a pseudo window yet; child panels are served.
class PendingChildPanels final : public ChildPanelServices {
 public:
  int open_parent_pseudo_panel(std::uint8_t*, int, const char*) override { return 0; }
  int number_parent_pseudo_panel() override { return 0; }
  int call_in_owner_window(char) override { return 0; }
  int copy_title_to_parent() override { return 0; }
};

}  // namespace

void install_converse_engine() {
  static PendingChildPanels child_panels;
  static PanelLineTexts line_texts;
  install_picture_field_conversation();
  install_group_colouring();
  install<ChildPanels>(child_panels);
  install_field_value_display();
  install_key_translation();
  install_scroll_answers();
  install_click_answers();
  install_end_session_rule();
  install_field_edit_context();
  install<LineTexts>(line_texts);
}

}  // namespace wdx
