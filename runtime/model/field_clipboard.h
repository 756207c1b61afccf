// Clipboard copy and paste over fields, the commands of the edit popup menu: copy, cut and
// paste of one field, copy and paste of a group of fields (a field group of select type 'c',
// or a run of adjacent fields on one line), and copy and paste of a repeat group's column row
// by row. Fields that are not being edited give their displayed text: the field display hands
// it to the collection instead of drawing it. Secret and hidden fields are never copied.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"

namespace wdx {

// The block the commands exchange with the clipboard (a ParameterBlock).
namespace field_clipboard_block {
using ReturnCode = LeField<std::uint16_t, 0>;
using ListLength = LeField<std::uint16_t, 2>;       // 10
using BinaryLength = LeField<std::uint16_t, 4>;     // 2
using CharacterLength = LeField<std::uint16_t, 6>;  // 0
using VariableLength = LeField<std::uint16_t, 8>;   // 1900, or the collected length
using TextLength = LeField<std::uint16_t, 10>;      // list word 4
using Binary = ByteField<12, 2>;
using Text = ByteField<14, 1900>;
inline constexpr std::size_t kSize = 2000;
static_assert(fields_are_contiguous<ReturnCode, ListLength, BinaryLength, CharacterLength, VariableLength, TextLength,
                                    Binary, Text>());
static_assert(Text::end <= kSize);
}  // namespace field_clipboard_block

// The command letters of the popup menu.
namespace clipboard_command {
inline constexpr char kCopy = 'c', kCut = 't', kPaste = 'p', kCopyGroup = 'o', kPasteGroup = 'a',
                      kCopyRepeatColumn = 'r', kCopyRepeat = 'y', kPasteRepeat = 's';
}  // namespace clipboard_command

// What a command collects between the field displays it causes.
struct FieldClipboardState {
  std::uint8_t collection_mode = 0;  // 0 off; 1 the next display copies; 2 it appends
  char* collection = nullptr;        // the text area of the running group or repeat copy
  std::size_t collected = 0;
  int column_start = -1;             // a repeat-column copy's character position, -1 none
  bool operator==(const FieldClipboardState&) const = default;
};

// Carries out a command on field F (k the column under the mouse). Without a text, copy and cut
// take field F; with one (length 0: 1900), they take that text of the current field. 0.
int field_clipboard_command(char command, char* text, std::size_t length, std::int16_t field, int column);
// One field of a group or repeat copy into the collection (the start field from its edit
// buffer). 0.
int copy_field_to_collection(std::int16_t start_field);
// The next field after n on its row that touches it and is not hidden, left current; 0 none.
std::int16_t next_adjacent_field(std::int16_t n);
// The current field takes its part of the text [p, end); the position after that part.
std::size_t paste_text_into_field(const char* text, std::size_t end, std::size_t p, std::int16_t start_field);
// The current field takes one line of the text from p; where the next row begins.
std::size_t paste_line_into_row(const char* text, std::size_t end, std::size_t p, std::int16_t start_field,
                                bool redraw);

// The field display's part: while a copy collects, the current entry field's shown text goes to
// it instead of the screen. True when the text was taken.
bool collect_shown_field_text(const char* text, std::size_t length);

// The number of the field whose edit pass runs, 0 none.
std::int16_t edited_field_number();
// True when the current field's text must not leave through the clipboard (secret or hidden).
bool current_field_is_secret();
// True when the current field takes no paste (any entry protection).
bool current_field_refuses_paste();

}  // namespace wdx
