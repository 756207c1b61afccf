// What the panel items of the model ask of the window layer: painting and erasing static items
// and the frames of groups and repeat groups, measuring the texts of static items, the native
// controls of changed fields, the list and edit controls that hold a field's contents and the
// tab-page focus cycling. All work on the current window, panel and item of the runtime
// context; without a window they do nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// Static items: draws the current one; invalidates its area while its kind carries the erase
// bit (the repaint that follows draws whatever lies there now).
int paint_static();
void erase_static();
// The width of a text in tenths of a column, and its height word-wrapped to a width (tenths)
// in tenths of a row, in a font; 0 when it cannot be measured.
std::int16_t text_width_in_columns(const char* text, std::size_t length, std::int16_t font_id);
std::int16_t text_height_in_rows(const char* text, std::size_t length, std::int16_t font_id, std::int16_t width);

// The border and title of the current group, and the frame of the current repeat group.
int draw_group_frame();
int erase_group_frame();
int draw_repeat_group_frame();
int erase_repeat_group_frame();

// The native control of the current field: moved from its previous row and column to the
// record's place; a combo box or list box filled again from a value. 0.
int move_field_control(std::int16_t previous_row, std::int16_t previous_column);
int refill_combo_list(const char* value, std::size_t length);
int fill_list_control(const char* value, std::size_t length);

// The contents of the current field's control: the list item under the mouse, the selected
// item or items (from the 1-based start item), the index of the last item read, the text of an
// edit control; each answers the bytes written (at most capacity).
std::size_t get_list_item_at_cursor(char* buffer, std::size_t capacity);
std::size_t get_list_selection(char* buffer, std::size_t capacity, int kind);
std::size_t get_list_multi_selection(char* buffer, std::size_t capacity, int kind, std::int16_t first);
std::int16_t last_list_item_index();
std::size_t get_control_text(char* buffer, std::size_t capacity);

// Tab-page focus cycling of a tab-page window: entering 1 when the Tab key is to move the
// focus into the tab control, 2 or 3 while the tab control holds it, else 0.
int tab_focus_state(int entering);

}  // namespace wdx
