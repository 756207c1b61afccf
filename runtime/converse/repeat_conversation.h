// The conversation inside a repeat group (converse_repeat_group, in converse_services.h): the
// moves from row to row over the tab order, scrolling the rows when a move runs past the
// visible ones, and the scroll that the page keys and the group's scroll bars drive. All work
// on the current repeat group and field of the runtime context and on the converse data.
#pragma once

#include <cstdint>

namespace wdx {

// Scrolls the current group: directions 3 up and 4 down by one occurrence, 1 left and 2 right
// by one character, 15 and 16 by a page, 17 and 18 by a horizontal page, 104 and 105 the
// vertical and horizontal thumbs at value 0 to 100 (repeat_scroll_rules.h). With keep_edit 0
// the text being typed is stored before its row moves. 0.
int scroll_repeat_group(int direction, int value, int keep_edit);

// The field a row move by step (-1 up, 1 down) goes to: mode 0 the first enterable field of
// the row, 1 the first enterable field met, 2 the same member when it is enterable. The rows
// scroll by one occurrence at the group's edge; the current field when no move is possible.
std::int16_t move_repeat_row(int step, int mode);

// After a Tab (5, 109), right (2), Shift+Tab (6) or left (1) that ran off the visible rows:
// the group moves one row from the field started from and ConverseData word 1 takes the field
// reached (moved is then set). 0.
int continue_in_next_row(std::uint16_t action, std::int16_t previous_occurrence, std::int16_t origin, bool& moved);

// Walking the tab order forward (backward) from the current field while the fields belong to
// the current group: the last (first) such field.
std::int16_t last_group_field_in_tab_run();
std::int16_t first_group_field_in_tab_run();
// The lowest (highest) 0-based tab index of the run of the current group's fields with the
// current field's occurrence around an index.
int first_index_of_occurrence_run(int index);
int last_index_of_occurrence_run(int index);

}  // namespace wdx
