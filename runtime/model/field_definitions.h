// The services that read, remove and query the field definitions of the current panel once a
// field is current: get-field in its whole-texts and parts modes, delete-field, the search of
// a field by name across the panels of a window and its owners, the position words, the value
// list and range, justification, the data offset and callback number with their 32-bit
// extension, the edit mask, the field contents by control kind, the cursor request, the
// blanking of a four-digit year and the lead-byte test. Beyond the current-field offsets they
// leave, they keep the cached ?DBY answer and the work buffer of the rebuilt numeric mask.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

struct FieldPlace;

// get-field: 0, or 1 when the field does not exist (by number; 0 by name; -1 the current one).
int get_field_definition(std::uint8_t* block);
// delete-field: 0, or 1 when the field does not exist (nothing is changed then).
int delete_field(std::uint8_t* block);
// Selects the field named by number (or, for 0, by its 30-character name across the window's
// panels and owners) and the occurrence: 0 selected, 1 no such field, 2 the occurrence lies
// outside its repeat group's visible rows.
int select_field_occurrence(std::int16_t number, const std::uint8_t* name, std::int16_t occurrence);
// get-field-contents of the selected field and occurrence: text has room for length bytes on
// entry; length receives the bytes of the contents, the rest of the room is blanked.
// attributes and base are the caller's block areas (attributes byte 31 receives the field's
// protection; base words 10 and 7 are the list start and the last item read).
int get_field_contents(char* text, std::uint16_t& length, std::uint8_t* attributes, std::uint16_t attributes_length,
                       std::uint8_t* base, std::uint16_t base_length);
// set-cursor: records the mark of a run of characters of the current field occurrence (start
// 0 or more; colour 0 removes the mark), or repaints a pending one (start -1, -2, -3). 0.
int set_cursor_request(std::int16_t start, std::uint16_t length, std::uint8_t colour);

// The field of a 30-character name, made current with its panel (and window), or 0.
std::int16_t find_field_by_name(const std::uint8_t* name);
// Stores the current field's place in the field order into its base word.
void update_field_order_index();
// Removes every entry of the current field from the tab order; its tab position becomes 0.
void remove_from_tab_order();

// Text 5 (discrete values) and text 4 (minimum then maximum) of the current field, null when
// empty; their lengths are stored.
const char* field_value_list(std::size_t& length);
const char* field_range_text(std::size_t& length);
// Text 3 (the style class) of the current field, null when empty or when no field is current;
// its length is stored.
const char* field_class_text(std::size_t& length);
// 'r' or 'c' when the justify letter is that, else 0 (also 0 with a non-zero flag on a panel
// that shifts numerics).
char field_justify_letter(int flag);
// 1 when the field fills from the right.
int field_fills_from_right();

// The program offset of the current field occurrence.
std::uint32_t field_data_offset();
// Stores a program offset; the answer is the bytes the record grew by for the extension.
std::uint32_t set_field_data_offset(std::uint32_t offset);
// The callback number of the current field (0 none).
std::uint32_t field_callback_index();
std::uint32_t set_field_callback_index(std::uint32_t number);

// The edit mask to apply to the current field and its length.
const char* field_edit_mask(std::size_t& length);
const char* field_edit_mask(const FieldPlace& place, std::size_t& length);
// Text 0, or the mask rebuilt with its sign moved as the locale's negative-number format asks.
const char* numeric_edit_mask(std::size_t& length);
const char* numeric_edit_mask(const FieldPlace& place, std::size_t& length);
// Blanks the four year characters of a text of length bytes at a position of the field's
// date format; 1 when blanked.
int blank_year_at_position(char* text, std::size_t length, std::size_t position);
// 1 when the byte before the position is a double-byte lead byte (?DBY "1").
int is_lead_byte(const char* text, std::size_t position);
// The flag with which the last field was left (1 when it was full).
int field_entry_flag();
void set_field_entry_flag(int flag);

}  // namespace wdx
