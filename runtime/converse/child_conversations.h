// The conversations that run beside the plain one: a child panel conversed inside its holder
// field, the upper part of a parent window conversed for its child, and the built-in help panel.
#pragma once

#include <cstdint>

namespace wdx {

// Converses the child panel the block names (or the container panel current). 0 when it ended
// with a key, 1 when there was nothing to converse.
int converse_with_child_panel(std::uint8_t* block);
// Converses the upper part of a parent window for the child conversation that was in the
// window of that 8-character name; 0 goes back to the child, else the ending to take.
int converse_parent_window(const std::uint8_t* window_name, std::uint8_t child_flag, std::uint8_t* block);

// Non-zero while a child-panel conversation is active.
int child_panel_state();
// Its panel's name and the window current when it began (8 characters each).
void get_child_converse_panel(std::uint8_t* name8);
void get_child_converse_window(std::uint8_t* name8);
void clear_child_panel_state();

// The key that ended the built-in help panel conversed for the help record of that name (the
// help window is closed afterwards).
std::int16_t show_help_by_name(const std::uint8_t* help_panel8);
// The same for the current field; -1 when it ended with -1. Enter or -2 stores the chosen help
// line into the field.
std::int16_t show_help_for_field(const std::uint8_t* help_panel8, std::uint8_t* block);

}  // namespace wdx
