// The edit buffer of an entry field and the edits made to it under the field's mask: the
// literal stops of a special-format or date mask, deletion and insertion over the data
// positions, and the digit places of calculator entry. Nothing here draws or reads the panel,
// so the edits run the same in every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wdx {

// The ?DEC bits the editor reads.
namespace dec_option {
inline constexpr std::int16_t kDecimalComma = 1;
inline constexpr std::int16_t kNoDecimalJump = 2;
inline constexpr std::int16_t kCalculatorEntry = 4;
inline constexpr std::int16_t kSkipWhenDecimalsTyped = 8;
inline constexpr std::int16_t kExtraPosition = 16;
inline constexpr std::int16_t kAlwaysStore = 32;
}  // namespace dec_option

// The largest edit length of a field that is cut for its edit pass.
inline constexpr int kEditLengthCut = 500;

// What an edit pass knows of its field.
struct EditField {
  int length = 0;             // n: the positions that may be typed
  std::string mask;           // the expanded edit mask, empty without one
  bool literal_stops = false;  // Special format 'y' or a date, with a mask
  bool date = false;
  bool numeric = false;
  bool calculator = false;
  char justified = 0;         // the justification in force: 'r', 'c' or 0
  char usage = 0;             // 'y' skip when full, 'n' never, 'm' multi-line
  bool cursor_skip = true;    // the panel's Cursor skip is not 'n'
  bool protected_p = false;   // 'p', or multi-line style 'm'
  char case_mode = 0;         // 'u', 'l' or 0
  char caret = 0;             // the caret shape
  char decimal = '.';
  std::int16_t dec = 0;       // the ?DEC bits
  bool widened = false;       // its last position is the extra one of ?DEC 16
  bool text_flow = false;     // a member of a word-wrap repeat group
};

// The edit buffer: room for max(n + 1, 501) characters, so neither a cut nor an uncut length
// lets the cursor or an edit pass the end.
class EditBuffer {
 public:
  explicit EditBuffer(int length);
  char* data() { return text_.data(); }
  const char* data() const { return text_.data(); }
  int size() const { return static_cast<int>(text_.size()); }
  char& operator[](int i) { return text_[static_cast<std::size_t>(i)]; }
  char operator[](int i) const { return text_[static_cast<std::size_t>(i)]; }
  // Fills the first positions from a text (blanks after it), at most the room.
  void assign(const char* text, std::size_t length);
  // The first length characters without trailing blanks and NULs.
  int trimmed_length(int length) const;
  int leading_blanks(int length) const;
  // Moves the first length characters left over their leading blanks.
  void left_justify(int length);

 private:
  std::vector<char> text_;
};

// The literal of the mask at a position when the mask stops the cursor there, else 0.
char mask_literal_at(const EditField& field, int position);
// The data position at or after a position (field.length when none), and before one (-1 none).
int next_data_position(const EditField& field, int position);
int previous_data_position(const EditField& field, int position);

// Deletion at a position: mode 1 one character, mode 2 to the end. Calculator entry in a mask
// with literal stops pushes the data right and moves the anchor (in/out).
void delete_at_cursor(EditBuffer& text, const EditField& field, int position, int mode, int* anchor);
// Opens a blank at the position; what is pushed past the end is lost.
void insert_at_cursor(EditBuffer& text, const EditField& field, int position);
// Every data character at or before the position moves to the data position before it.
void drop_first_data_char(EditBuffer& text, const EditField& field, int position);

// The index of '.' in the mask, else the mask's trimmed length.
int mask_decimal_index(const EditField& field);
// Calculator entry: 1 when the position holds no digit and is not the decimal index of a mask
// without '.'.
int calc_skip_position(const EditField& field, const EditBuffer& text, int position, int decimal_index);
// '-' ends the text with a sign, '+' drops a leading one; 1 when the key was one of them.
int calc_sign_key(char key, EditBuffer& text, int& cursor, int length);
// 1 and the cursor on it when the key is the decimal character of a numeric field found in the
// text and ?DEC lacks bit 2.
int jump_to_decimal_char(const EditField& field, char key, const EditBuffer& text, int& cursor);
// 1 when ?DEC has bit 8, the field is numeric and the position lies as far right of the typed
// decimal character as the mask's end lies right of its decimal point.
int decimals_complete(const EditField& field, const EditBuffer& text, int position);

}  // namespace wdx
