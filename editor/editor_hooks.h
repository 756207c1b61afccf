// The panel editor's entry and the hooks through which it follows the runtime's changes to
// panels, fields, static items, groups, repeat groups, fonts and colours. The editor owns its
// work window, its tree and property windows and its font and colour dialog blocks; the
// pointers it hands out stay valid while it runs.
#pragma once

#include <cstdint>

namespace wdx {

// Runs the panel and form editor in this process until the user leaves it (run-editor); the
// last key and id come back in the request block's binary area. The editor's result.
std::int16_t run_editor(std::uint8_t* request_block);

// Tells the editor's tree window that a field was added (1) or is about to be removed (100).
void tree_update_field(int mode);
// Tells the editor's tree window that a group was added (1) or is about to be removed (100).
void tree_update_group(int mode);
// Tells the editor's tree window that a repeat group is new (1), changed (0) or deleted ('d').
void tree_update_repeat(int action);
// Tells the editor's tree window that a static item was added (1) or is about to be removed (100).
void tree_update_static(int mode);

// With four out pointers: 1 and the panel settings the property window is editing (length list,
// fixed section, character section, texts), 0 while the window is busy. With four nulls: the
// editor resets its panel settings.
int get_property_object_hook(std::uint8_t** length_list, std::uint8_t** fixed_section,
                             std::uint8_t** character_section, std::uint8_t** texts);
// 0 the requested object is not in the property window; 1 its row took the value; 2 it is shown
// but has no row for it. With no request: the property window reloads its object.
int update_property_row_hook(std::uint8_t* property_request);

// The 8-byte colour record of the editor's colour dialog, foreground for 'f', else background;
// its colour-cache slot is cleared at every call.
std::uint8_t* color_block_text_slot(char side);
// Width in columns of the current panel (or of the editor's work panel).
std::int16_t current_item_column();
// Height in rows of the current panel (or of the editor's work panel).
std::int16_t current_item_row();
// Clears the created-font handles of the editor's font dialog block and answers that block,
// the font item being edited.
std::uint8_t* font_block_reset();

}  // namespace wdx
