// Settled here where the text leaves room: mask letters stop the cursor in either case; a
// deletion or insertion on a literal works from the next data position; the fill character of
// a calculator deletion is '0' in a date field and a blank otherwise.
#include "runtime/converse/entry_edit_buffer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace wdx {

namespace {

// One cell more than kEditLengthCut, so index 500, just behind a cut field, still lies in the
// buffer.
constexpr std::size_t kMinimumRoom = 501;

// The date flag picks the set: 'A' takes data only outside dates, 'D', 'M' and 'Y' only in them.
// An 'M' in any other mask is therefore a literal that stops the cursor.
bool is_data_letter(char mask_char, bool date) {
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(mask_char)));
  if (date) return c == '9' || c == 'D' || c == 'M' || c == 'X' || c == 'Y';
  return c == 'X' || c == '9' || c == 'A';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int clamp_length(const EditField& field, const EditBuffer& text) { return std::clamp(field.length, 0, text.size()); }

bool has_data_layout(const EditField& field) { return field.literal_stops && !field.mask.empty(); }

}  // namespace

EditBuffer::EditBuffer(int length)
    : text_(std::max(static_cast<std::size_t>(std::max(length, 0)) + 1, kMinimumRoom), ' ') {}

void EditBuffer::assign(const char* text, std::size_t length) {
  // The whole room is blanked first, so a shorter text leaves no old characters behind it and a
  // null text gives a blank buffer.
  std::fill(text_.begin(), text_.end(), ' ');
  const std::size_t n = std::min(length, text_.size());
  if (text != nullptr && n != 0) std::memcpy(text_.data(), text, n);
}

int EditBuffer::trimmed_length(int length) const {
  int n = std::clamp(length, 0, size());
  while (n > 0 && (text_[static_cast<std::size_t>(n - 1)] == ' ' || text_[static_cast<std::size_t>(n - 1)] == 0)) --n;
  return n;
}

int EditBuffer::leading_blanks(int length) const {
  const int n = std::clamp(length, 0, size());
  int i = 0;
  while (i < n && text_[static_cast<std::size_t>(i)] == ' ') ++i;
  return i;
}

void EditBuffer::left_justify(int length) {
  const int n = std::clamp(length, 0, size());
  const int blanks = leading_blanks(n);
  // A wholly blank text has nothing to move. Otherwise "  12 " with length 5 has 2 blanks, moves 3
  // characters left and becomes "12   ".
  if (blanks == 0 || blanks == n) return;
  std::memmove(text_.data(), text_.data() + blanks, static_cast<std::size_t>(n - blanks));
  std::fill(text_.begin() + (n - blanks), text_.begin() + n, ' ');
}

char mask_literal_at(const EditField& field, int position) {
  // Positions past the end of a short mask count as data, so the searches below stop there.
  if (!field.literal_stops || position < 0 || static_cast<std::size_t>(position) >= field.mask.size()) return 0;
  const char c = field.mask[static_cast<std::size_t>(position)];
  return is_data_letter(c, field.date) ? 0 : c;
}

int next_data_position(const EditField& field, int position) {
  int p = std::max(position, 0);
  while (p < field.length && mask_literal_at(field, p) != 0) ++p;
  return std::min(p, field.length);
}

int previous_data_position(const EditField& field, int position) {
  // The position itself is excluded, so passing the field length finds the last data position.
  int p = std::min(position, field.length) - 1;
  while (p >= 0 && mask_literal_at(field, p) != 0) --p;
  return p;
}

void delete_at_cursor(EditBuffer& text, const EditField& field, int position, int mode, int* anchor) {
  const int n = clamp_length(field, text);
  if (n == 0) return;
  // Without a data layout the text is one plain run, and the shift may cross every position.
  if (!has_data_layout(field)) {
    const int p = std::clamp(position, 0, n - 1);
    if (mode == 1) {
      std::memmove(text.data() + p, text.data() + p + 1, static_cast<std::size_t>(n - p - 1));
      text[n - 1] = ' ';
    } else {
      std::fill(text.data() + p, text.data() + n, ' ');
    }
    return;
  }
  if (mode == 1 && field.calculator && anchor != nullptr) {
    const char fill = field.date ? '0' : ' ';
    const int p = std::clamp(position >= n ? n - 1 : position, 0, n - 1);
    if (p > *anchor) {
      // The data left of p moves one data position right; the character at p is lost.
      int to = mask_literal_at(field, p) != 0 ? previous_data_position(field, p) : p;
      // Runs leftwards so that each character is read before it is overwritten. In a date 99/99/99
      // holding 12/34/56, with p 4 and anchor 0, the 4 is lost, 3, 2 and 1 each move one data
      // position right, and the fill makes it 01/23/56.
      for (int from = previous_data_position(field, to); to >= 0 && from >= 0;
           to = from, from = previous_data_position(field, from)) {
        text[to] = text[from];
      }
      const int first = next_data_position(field, 0);
      if (first < n) text[first] = fill;
    } else {
      text[p] = fill;
    }
    *anchor = std::min(next_data_position(field, *anchor + 1), n - 1);
    return;
  }
  int at = next_data_position(field, position);
  if (mode == 2) {
    // Only data positions are blanked, so the mask's literals stay in the text.
    for (; at < n; at = next_data_position(field, at + 1)) text[at] = ' ';
    return;
  }
  // Pulls the data left around the literals: with mask 99/99, deleting at 1 in 12/34 gives "13/4
  // ". When no data position follows, next equals n and a blank goes in.
  for (int next = next_data_position(field, at + 1); at < n; at = next, next = next_data_position(field, next + 1)) {
    text[at] = next < n ? text[next] : ' ';
  }
}

void insert_at_cursor(EditBuffer& text, const EditField& field, int position) {
  const int n = clamp_length(field, text);
  if (position < 0 || position >= n) return;
  if (!has_data_layout(field)) {
    std::memmove(text.data() + position + 1, text.data() + position, static_cast<std::size_t>(n - position - 1));
    text[position] = ' ';
    return;
  }
  const int first = next_data_position(field, position);
  if (first >= n) return;
  int to = previous_data_position(field, n);
  // Starts at the right end so that nothing is overwritten before it is moved: with mask 99/99,
  // inserting at 1 in 12/34 gives "1 /23", and the 4 is lost.
  for (int from = previous_data_position(field, to); to > first && from >= first;
       to = from, from = previous_data_position(field, from)) {
    text[to] = text[from];
  }
  text[first] = ' ';
}

void drop_first_data_char(EditBuffer& text, const EditField& field, int position) {
  const int n = clamp_length(field, text);
  const int last = std::min(position, n - 1);
  int to = next_data_position(field, 0);
  // The character at the position is copied but also stays: with mask 99/99 and position 3, 12/34
  // becomes 23/34. type_character then puts the typed character over the one left there.
  for (int from = next_data_position(field, to + 1); from <= last && from < n;
       to = from, from = next_data_position(field, from + 1)) {
    text[to] = text[from];
  }
}

int mask_decimal_index(const EditField& field) {
  // Mask 999.99 gives 3, and so does 999 with trailing blanks. begin_calculator_text subtracts the
  // text's leading blanks from this to get the index in the left-justified text.
  const std::size_t dot = field.mask.find('.');
  if (dot != std::string::npos) return static_cast<int>(dot);
  std::size_t n = field.mask.size();
  while (n > 0 && (field.mask[n - 1] == ' ' || field.mask[n - 1] == 0)) --n;
  return static_cast<int>(n);
}

int calc_skip_position(const EditField& field, const EditBuffer& text, int position, int decimal_index) {
  if (position < 0 || position >= text.size()) return 0;
  if (is_digit(text[position])) return 0;
  const bool mask_has_point = static_cast<std::size_t>(decimal_index) < field.mask.size() &&
                              field.mask.find('.') != std::string::npos;
  // Without a point in the mask the cursor may rest just behind the digits: mask 999 with text "5
  // " and index 1 gives 0 at position 1 but 1 at position 2. A mask with a point has it skipped.
  if (position == decimal_index && !mask_has_point) return 0;
  return 1;
}

int calc_sign_key(char key, EditBuffer& text, int& cursor, int length) {
  const int n = std::clamp(length, 0, text.size());
  if (n == 0) return 0;
  if (key == '-') {
    // A text that already starts with '-' is left as it is, but the key still counts as handled.
    if (text[0] != '-') text[n - 1] = '-';
    return 1;
  }
  if (key == '+') {
    if (text[0] == '-') {
      std::memmove(text.data(), text.data() + 1, static_cast<std::size_t>(n - 1));
      text[n - 1] = ' ';
    }
    // type_character adds one afterwards, so 3 goes to 1 and then 2, unless the calculator
    // placement sets the cursor anew. The floor of -1 makes 0 and 1 both end at 0.
    cursor = std::max(cursor - 2, -1);
    return 1;
  }
  return 0;
}

int jump_to_decimal_char(const EditField& field, char key, const EditBuffer& text, int& cursor) {
  if (!field.numeric || key != field.decimal || (field.dec & dec_option::kNoDecimalJump) != 0) return 0;
  const int n = clamp_length(field, text);
  for (int i = 0; i < n; ++i) {
    if (text[i] == field.decimal) {
      cursor = i;
      return 1;
    }
  }
  // The cursor is untouched here; on a first character, type_character takes this 0 as the sign to
  // blank the text before typing.
  return 0;
}

int decimals_complete(const EditField& field, const EditBuffer& text, int position) {
  if ((field.dec & dec_option::kSkipWhenDecimalsTyped) == 0 || !field.numeric) return 0;
  // The mask's point is looked up as '.', while the text is searched for field.decimal, which may
  // be another character.
  const std::size_t point = field.mask.find('.');
  if (point == std::string::npos) return 0;
  std::size_t mask_end = field.mask.size();
  while (mask_end > point + 1 && field.mask[mask_end - 1] == ' ') --mask_end;
  const int places = static_cast<int>(mask_end - point - 1);
  const int n = std::min(clamp_length(field, text), position);
  for (int i = 0; i < n; ++i) {
    // Mask 999.99 has 2 places: with text 12.34 the point is at 2, so position 4 gives 1 typed
    // place and answers 0, and position 5 gives 2 and answers 1. Only a decimal character left of
    // the position is found.
    if (text[i] == field.decimal) return position - i - 1 >= places ? 1 : 0;
  }
  return 0;
}

}  // namespace wdx
