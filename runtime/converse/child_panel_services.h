// The services of child panels that the conversation on a container, the window requests and
// the tab moves share: the state of the active child-panel conversation, the search for the
// sub-window field that shows a child, the popup children's saved program data, and the answers
// to the panel model's questions about windows that show child panels (ChildPanels).
#pragma once

#include <cstdint>

#include "runtime/model/child_panel_state.h"
#include "runtime/model/child_panels.h"

namespace wdx {

ChildPanelState& child_panel_conversation();

// The current panel is a container whose colour does not make it a plain panel.
bool current_panel_holds_children();

// Walks the current panel's sub-window fields for the one whose key code is key (0: whose value
// is name8); with a key the child it names is written to name8. Not found there, the window of
// that id and its panel are searched, and then the subpanels of fields drawn into the window.
// 1 with the panel that holds the field current and the field selected; 0 with the window and
// panel current before.
int find_child_panel_field(std::int16_t key, std::uint8_t* name8, std::int16_t window);

// From the current window up its owners to the container's window, the first window whose
// panel has a sub-window field showing the child name8: the bitmap radio button with that
// field's key code is drawn selected. The window, panel and field current before stay so.
void show_child_selector(const std::uint8_t* name8);

// save 1: the popup panel's program data, from its first field with a program length to the end
// of the record, is copied into the level; save 0: the copy is written back and dropped. The
// copy never reaches past the record's program length.
void keep_popup_data(ChildPopupLevel& level, int save);

// The model's questions about child panels, answered; the parent frame's operations stay with
// whoever derives from it.
class ChildPanelServices : public ChildPanels {
 public:
  void push_child_holder_window() override;
  void pop_child_holder_window() override;
  int track_child_panel_window(std::int16_t id) override;
  void end_child_converse() override;
  void display_child_panels() override;
  int set_child_panel_field_greyed(int hidden) override;
  int move_focus_across_child(int backwards) override;
  int get_child_move_result() override;
};

}  // namespace wdx
