// The text flow of the current field when it is a member of a word-wrap repeat group: its
// occurrences are the lines of one text in the program data record, and the keystroke editor
// moves words between them. Without program data nothing flows.
#pragma once

#include <cstdint>

#include "runtime/converse/text_flow_lines.h"

namespace wdx {

// The current field belongs to a repeat group whose Tabbing type is word wrap.
bool in_text_flow_group();
// The lines of the current field's group in the program data record, the current line being
// the field's occurrence; false without program data (or lines that do not lie inside it).
bool current_flow_lines(FlowLines& lines);
// A line follows (precedes) the current one.
bool can_flow_forward();
bool can_flow_backward();
// The current group's rows shown again after a flow.
void show_flowed_lines();

}  // namespace wdx
