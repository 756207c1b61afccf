// The conversations that run beside the plain one: a child panel conversed inside its holder
// field and the upper part of a parent window conversed for its child.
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

}  // namespace wdx
