// The items of list boxes as texts, free of the window system: a field value cut into items of
// the item length, the TAB form of special formats 't' and 'h', the forms the window system
// gives directories and drives, the pattern of a directory listing and the markers of a
// multiple selection. The list box controls (list_controls_windows.cpp) put these into and read
// them out of the LISTBOX.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wdx {

// The longest path a directory listing takes, its NUL included (the window system's MAX_PATH).
inline constexpr std::size_t kListPathMax = 260;

// The item length of a list: a field without one has its whole value as one item.
std::size_t list_item_length(std::int16_t item_length, std::size_t value_length);

// The items of a value of fixed items: every whole item, and a shorter trailing piece when it
// is not blank. Each is a view into the value.
struct ValueItem {
  const char* text = nullptr;
  std::size_t length = 0;
};
std::vector<ValueItem> value_items(const char* value, std::size_t length, std::size_t item_length);

// Two blanks in a row become one TAB; the text keeps its length, blank-filled at its end.
void tabs_from_blanks(char* text, std::size_t length);
// Every TAB becomes two blanks; at most capacity bytes are written. The length written.
std::size_t blanks_from_tabs(const char* text, std::size_t length, char* target, std::size_t capacity);

// format_drive_item (field_controls.h) writes a drive value "c:..." in the drive list's form
// "[-c-]" with its NUL only when capacity takes the six bytes; otherwise, and for a value that
// names no drive, an empty text.

// What a directory or drive list item reads back as: "[..]" is "..", "[-c-]" is "c:" (a drive),
// "[name]" is "name"; any other text is itself.
struct ListedName {
  std::size_t length = 0;  // of the name at the text's start after decoding
  bool drive = false;
};
ListedName decode_listed_name(char* text, std::size_t length);

// The pattern a directory listing is asked with: "*.*" behind an empty path or one that ends in
// a backslash, else the path itself (trailing blanks and NULs cut). False, with nothing
// written, when the pattern with its NUL does not fit kListPathMax.
bool directory_pattern(const char* path, std::size_t length, std::string& pattern);

// What a multiple-selection value asks for: an empty item then one beginning 0xFF selects
// every item, an item beginning 0xFF then an empty one none, anything else the items it lists.
enum class MultiSelection { kItems, kAll, kNone };
MultiSelection multi_selection_rule(const char* value, std::size_t length, std::size_t item_length);

}  // namespace wdx
