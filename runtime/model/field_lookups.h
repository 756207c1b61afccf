// Lookups on the current field: its kind of entry, the list kind its value names, its place
// in the tab order, the field that holds its state and whether its cell is in view.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// Non-zero when the current field is a multi-line entry.
int is_multiline_entry();
struct FieldPlace;
int is_multiline_entry(const FieldPlace& place);
// The same from the field's control kind and Usage option.
bool is_multiline_usage(std::uint8_t control_kind, std::uint8_t usage);
// The list kind a field value names (1 FILELIST ... 6 TEXTLIST), 0 for none.
int list_box_kind(const char* value, std::size_t length);
namespace list_kind {
inline constexpr int kItems = 0;  // the field's own value list
inline constexpr int kFileList = 1;
inline constexpr int kDirectoryList = 2;
inline constexpr int kFontList = 3;
inline constexpr int kControlList = 4;
inline constexpr int kDriveList = 5;
inline constexpr int kTextList = 6;
}  // namespace list_kind
// 1-based position of a field in the tab order; 0 when it is not in it.
int field_tab_position(std::int16_t field_number);
// The number of the field holding the current field's state (an occurrence's master).
std::int16_t master_field_number();
// 1 when the current field's cell lies in the window's visible area.
int field_in_view();

}  // namespace wdx
