// Sub-window fields (control kind 'w'): the child panel a field's value names, shown in a
// window of its own owned by the current window or (usage 'n') drawn into the current window,
// with the parent's data areas; and the field's input, which moves the conversation into the
// child panel. Child panels show their own sub-window fields in turn; a panel already on that
// chain (a field naming its own panel, or A showing B showing A) is not shown again.
#pragma once

#include <cstdint>

namespace wdx {

// The parent panel's data slots 1 to 3 that a child panel shares.
struct ChildDataSlots {
  std::uint64_t slot[3] = {};
};

// For the current sub-window field: 1 when its child panel was newly opened or loaded, else 0.
// The parent window and panel are current again afterwards.
int show_panel_named_by_field();
// The current (child) panel gets the slots and is shown: same_window 1 drawn into the current
// window, 0 in its own window; then its own sub-window fields. 0.
int show_named_child_panel(const ChildDataSlots& slots, int same_window);
// The input of the current sub-window field: 0x400 + 107 (panel switch) with the last key -3
// when the focus moves into the child panel, else 0 with the field made display-only.
std::uint16_t enter_subwindow_field();
// The field input of a sub-window field: a field that cannot be entered takes one event as any
// other control field does, so that the conversation waits for the user to move on. The action.
std::uint16_t input_subwindow_field();

}  // namespace wdx
