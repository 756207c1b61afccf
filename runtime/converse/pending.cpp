// What the converse engine does not offer yet; each answers what a not-yet-offered operation answers.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/common/request_handlers.h"
#include "runtime/converse/converse_engine.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_fields.h"
#include "runtime/converse/converse_loop.h"
#include "runtime/converse/entry_field_editor.h"
#include "runtime/converse/field_input.h"
#include "runtime/converse/field_value_display.h"
#include "runtime/converse/line_text.h"
#include "runtime/converse/panel_lookups.h"
#include "runtime/model/child_panels.h"
#include "runtime/model/edit_mask.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/group_conversation.h"

namespace wdx {

// Function codes 75, 76, 77 and 79.
std::int16_t handle_rescale_parent_window(std::uint8_t*) { return 1; }
std::int16_t handle_activate_parent_panel(std::uint8_t*) { return 1; }
std::int16_t handle_activate_child_panel(std::uint8_t*) { return 1; }
std::int16_t handle_reset_parent_window(std::uint8_t*) { return 1; }

// No conversation runs yet: every one ends at once.
std::int16_t converse_panel() { return static_cast<std::int16_t>(converse_action::kEnds); }
std::uint16_t field_input() { return converse_action::kEnds; }
std::uint16_t edit_entry_field() { return converse_action::kEnds; }

// The fields that are window controls keep what they show until the controls come; values
// are shown unmasked until the edit masks come.
int show_control_value(ValueRoutine, const ShownValue&) { return 0; }
std::size_t format_for_display(const char* value, std::size_t length, char, char* out, std::size_t room) {
  const std::size_t n = length < room ? length : room;
  if (n != 0) std::memmove(out, value, n);
  return n;
}

namespace {

// Choices and input: no text is parsed, no control is brought up to date and the message line
// stays as it is.
class PendingFieldConversation final : public PanelAreaConversation {
 public:
  int field_item_marked() override { return 0; }
  // Without an output area the answer is the data length the mask gives; the parsing of text
  // is still to come.
  int parse_field_input(const char*, char mode, char* data) override {
    return data == nullptr ? mask_data_length(mode) : 0;
  }
  void show_icon_field(const char*, std::size_t) override {}
  void update_field_control() override {}
};

// Group colouring: the members keep their own colours.
class PendingGroupConversation final : public GroupConversation {
 public:
  int show_group_members(int, std::int16_t) override { return 0; }
};

// Parent and child pseudo panels: no window has a pseudo window yet.
class PendingChildPanels final : public ChildPanels {
 public:
  int open_parent_pseudo_panel(std::uint8_t*, int, const char*) override { return 0; }
  int number_parent_pseudo_panel() override { return 0; }
  int call_in_owner_window(char) override { return 0; }
  int copy_title_to_parent() override { return 0; }
  void push_child_holder_window() override {}
  void pop_child_holder_window() override {}
  int track_child_panel_window(std::int16_t) override { return 0; }
  void end_child_converse() override {}
  int move_focus_across_child(int) override { return 0; }
};

}  // namespace

void install_converse_engine() {
  static PendingFieldConversation fields;
  static PendingChildPanels child_panels;
  static PendingGroupConversation groups;
  static PanelLineTexts line_texts;
  install<FieldConversation>(fields);
  install<GroupConversation>(groups);
  install<ChildPanels>(child_panels);
  install_field_value_display();
  install_key_translation();
  install<LineTexts>(line_texts);
}

}  // namespace wdx
