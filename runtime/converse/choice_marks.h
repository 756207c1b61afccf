// The marked state of choice fields and list items, the list kinds named by a list box's
// initial value, and the program's callback bytes of choices: what the display and the input
// of native controls share. The model's field_item_marked() (field_conversation.h) answers
// through the engine with current_item_marked(); list_box_kind and is_multiline_entry are the
// model's (field_lookups.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/model/field_lookups.h"

namespace wdx {

// The list kinds list_box_kind answers; 0 lists the items of the initial value (or of program
// list data).

// Flags of set_item_marked.
inline constexpr int kMarkItem = 1;
inline constexpr int kMarkStateOnly = 2;

// Marks (flags with kMarkItem) or unmarks the current field occurrence: its state bit or flag
// item, then, unless kMarkStateOnly, its callback byte and the value list's entry in its
// program data. 0.
int set_item_marked(int flags, std::int16_t occurrence);
// 0 or 1; for a list box the marked item's number (0 none).
int current_item_marked();

// The 1-based item of the current list field equal to a text over the item length, 0 none.
int find_list_item(const char* text, std::size_t length);
// The items of the current list field: its program data when that holds more than one item,
// else its initial value; null with length 0 when it has none.
const char* list_items(std::size_t& length);

// The program's callback byte of the current field's choice (1-based), or null without a
// callback area or callback number, inside a repeat group, or past the panel's program count.
std::uint8_t* choice_callback_byte(int choice);

// The current field's program data over n bytes at its data offset, or null when none is
// bound or n is 0.
std::uint8_t* field_program_data(std::size_t n);
// The field's program length and item length (negative words count as 0).
std::size_t field_program_length();
std::size_t field_item_length();

// Empty data: its first byte is NUL, or it is all blanks.
bool is_empty_data(const std::uint8_t* data, std::size_t length);

}  // namespace wdx
