// What the conversation asks of the services around it: the help viewer, the view scroll of the
// panel window (window_view_scroll.cpp), the group and repeat-group conversations, grids and
// custom controls, sub-window fields and the marks of choices. Those not built yet answer, in
// pending.cpp, what a runtime without them does.
#pragma once

#include <cstdint>

#include "runtime/model/repeat_group_redraw.h"
#include "runtime/window/field_focus.h"

namespace wdx {

// 1 when the help viewer showed its contents (menu item 999).
int show_help(int mode);
// Moves the current window's view by a scroll action (1 to 4 a step, 15 to 18 a page, 104 and
// 105 to a percentage given as the value); in the paged window it may turn the page. 0.
int scroll_window_view(std::uint8_t action_code, int value);
// After a window switch, the panel of the window now current becomes the current panel.
void reselect_window_panel();
// The conversation inside the current field group and inside the current repeat group: the
// ConverseAction of the step.
std::uint16_t converse_field_group();
std::uint16_t converse_repeat_group(int first);
// The field to go to after a Shift+Tab into a group that is not tabbed within.
std::int16_t group_member_changed();
// On a grid panel after an ending by a key.
void resize_grid_column(std::int16_t key);
// The value of a custom control's event; may change the value and writes the control's text.
std::int16_t custom_control_query(std::int16_t value, std::int16_t code, std::uint8_t* text);

}  // namespace wdx
