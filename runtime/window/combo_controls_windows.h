// The parts of the combo boxes that only the window layer calls.
#pragma once

#include <windows.h>

#include <cstddef>

namespace wdx {

// One item prepared like a list item (blank-padded to the item length), added to the list. 0.
int add_combo_item(std::size_t length, const char* source);
// Selects the first item that begins with the text: its index, or -1.
int select_combo_item_by_text(const char* text);
// Empties the list and adds the value's items from the offset on. 0.
int fill_combo_list(const char* value, std::size_t length, std::size_t first_offset);
// The list again from a new value (its items after the first): what the model's
// refill_combo_list asks of the window layer. 0.
int refill_combo_control(const char* value, std::size_t length);
// The extra subclass of runtime-coloured combo boxes: their parts are coloured as the field.
LRESULT CALLBACK combo_colour_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace wdx
