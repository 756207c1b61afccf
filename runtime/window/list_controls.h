// The list box reads and fills that the model asks for through its item display (their names
// there are the model's, so these live in a namespace of their own), and what the text-list
// fill and the font list add one item at a time. Every operation works on the current field's
// list box; a field without one answers 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx::list_controls {

// One item of length bytes, taken at the item length, blank-padded and in the list's TAB form. 0.
int add_list_item(std::size_t length, const char* source);
// Empties the list, then fills it with the font names ("FONTLIST") or the value's items. 0.
int fill_list_control(const char* value, std::size_t length);
int fill_font_list();
// The text of an item (kind 2 and 5: directory and drive items read as names) into a slot of
// the item length (at most capacity), blank-filled behind it; the index is remembered. The
// text's length, 0 for no such item; a drive reads as its letter and ':' (2).
std::size_t get_list_item_text(int index, char* buffer, std::size_t capacity, int kind);
std::size_t get_list_selection(char* buffer, std::size_t capacity, int kind);
std::int16_t last_list_item_index();
// The selected items from the first-th (1-based) in slots of the item length while a whole
// slot fits; the bytes used.
std::size_t get_list_multi_selection(char* buffer, std::size_t capacity, int kind, std::int16_t first);
// The item under the mouse cursor, 0 when the cursor is over no item.
std::size_t get_list_item_at_cursor(char* buffer, std::size_t capacity);
// Every item of a list box (a combo box: behind a blank first slot) in slots of the item
// length, converted to the program's code page, while a whole slot fits; the bytes used.
std::uint32_t get_control_items(std::uint8_t* target, std::uint32_t capacity);
// A list box (an HWND) lower than one item made just high enough for one, in one move.
void fit_one_item(void* list, int item_height);

}  // namespace wdx::list_controls
