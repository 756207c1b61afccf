// What the panel editor does not offer yet; each answers what a not-yet-offered operation answers.
#include <cstdint>

#include "editor/editor_hooks.h"
#include "runtime/api/function_table.h"

namespace wdx {

// Function code 65.
std::int16_t handle_run_editor(std::uint8_t*) { return 1; }

std::int16_t run_editor(std::uint8_t*) { return 1; }

void tree_update_field(int) {}
void tree_update_group(int) {}
void tree_update_repeat(int) {}
void tree_update_static(int) {}

// No property window: nothing is shown there.
int get_property_object_hook(std::uint8_t**, std::uint8_t**, std::uint8_t**, std::uint8_t**) { return 0; }
int update_property_row_hook(std::uint8_t*) { return 0; }

std::uint8_t* color_block_text_slot(char) { return nullptr; }
std::int16_t current_item_column() { return 0; }
std::int16_t current_item_row() { return 0; }
std::uint8_t* font_block_reset() { return nullptr; }

}  // namespace wdx
