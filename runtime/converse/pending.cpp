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

// Connects the engine's services to the interfaces through which the other layers call them. It
// has to run before the first such call that expects the engine's answers.
void install_converse_engine() {
  // Both objects are created on the first call and last until the program ends, so they outlive
  // this function, and a second call installs the same ones again.
  static ChildPanelServices child_panels;
  static PanelLineTexts line_texts;
  // Besides picture drawing this brings in the erasing of the panel area, because the picture
  // conversation derives from PanelAreaConversation.
  install_picture_field_conversation();
  install_group_colouring();
  install<ChildPanels>(child_panels);
  // From here on, opening a parent window can create its frame through the ParentFrames interface.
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
