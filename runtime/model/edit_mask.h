// The edit mask engine: the layout of a field's edit mask (the mask with its repeat counts
// written out, its length, the number of data positions and, for numeric fields, the places of
// the zero suppression, the decimal point and the sign), the date letters and where their
// digits lie in the data, and the field facts the display and the parse read. Everything works
// on the current field of the runtime context and has no window system in it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

inline constexpr std::size_t kExpandedMaskSize = 500;

struct MaskLayout {
  std::size_t mask_length = 0;
  std::size_t data_length = 0;
  int zero_suppression_end = -1;
  int decimal_point = -1;
  int sign_position = -1;
  bool operator==(const MaskLayout&) const = default;
};

// What the mask engine reads of the current field, its panel and the number options, read once
// per operation.
struct MaskField {
  std::uint8_t type = 0;            // 'n' numeric, 'd' date
  std::uint8_t decimals = 0;
  std::uint8_t initialize = 0;      // 'n': numerics are not initialised
  std::uint8_t justify = 0;
  std::uint8_t fill = 0;            // the field's own, 0 the default
  bool special = false;             // no expansion, no numeric editing
  bool blank_if_zero = false;
  std::uint8_t control_kind = 0;
  std::uint8_t data_flags = 0;
  std::int16_t maximum_length = 0;
  std::int16_t program_length = 0;
  bool multiline = false;
  bool assume_decimal = false;
  bool format_numerics = true;
  bool initialize_numerics = true;
  std::uint8_t date_format = 0;     // the panel's program date format
  bool separate_sign = false;       // ?SGN
  char decimal_char = '.';
  char thousands_char = ',';
  bool decimal_in_digits = false;   // ?DEC value bit 64
  int data_length = 0;              // field_data_length
  bool numeric() const { return type == 'n'; }
  bool date() const { return type == 'd'; }
  bool program_length_given() const;
  bool decimals_given() const;
  bool operator==(const MaskField&) const = default;
};
MaskField current_mask_field();
struct FieldPlace;
// The same for a field already found.
MaskField mask_field_of(const FieldPlace& place);

// The upper case of a mask or typed letter; masks are ASCII, and the C library's toupper is a
// locale call on every character.
inline char mask_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A mask character that takes a data character; in a date mask the date letters do too.
bool is_data_position(char c, bool date);
// The same for the current field.
int is_data_position(char c);

// Expands a mask (trailing blanks and NULs do not count) for a field into expanded (at most
// expanded_size bytes of it are written; null: only the layout) and fills the layout; the
// answer is the mask length.
std::size_t expand_mask_layout(const MaskField& field, const char* mask, std::size_t length, char* expanded,
                               std::size_t expanded_size, MaskLayout& layout);
// The same for the current field.
std::size_t expand_mask_layout(const char* mask, std::size_t length, char* expanded, std::size_t expanded_size,
                               MaskLayout& layout);
std::size_t expand_edit_mask(const char* mask, std::size_t length, char* expanded, std::size_t expanded_size);
// A mask of length 0, or all blanks, is no mask.
bool is_mask(const char* mask, std::size_t length);

// The data length of the current field as its edit mask gives it (the program length for
// mode 'p' when the field gives it).
int mask_data_length(char mode);
// The current field's data length (the item length for list and combo boxes).
std::int16_t field_data_length();
// The current field's fill character: its own, else '0' for numeric and date fields, else a blank.
char fill_character();
char fill_character(const MaskField& field);

// Counts the month, day and year letters (either case) among the first characters of a mask of
// length bytes, as far as the current field's data length reaches.
void count_date_letters_in(const char* mask, std::size_t length, std::int16_t* months, std::int16_t* days,
                           std::int16_t* years);
// Counts the month, day and year letters among the current field's data-length mask characters.
void count_date_letters(const char* mask, std::int16_t* months, std::int16_t* days, std::int16_t* years);

// The numbers of month, day and year letters of a date mask.
struct DateLetters {
  int months = 0, days = 0, years = 0;
};
// Where the data of the (k+1)th occurrence of a date letter ('M', 'D', 'Y' in either case; any
// other character answers k) lies, for a program date format.
int date_letter_offset(char letter, int k, const DateLetters& letters, std::uint8_t date_format);
// The data offset of the expanded mask's position, for the current panel's program date format.
int date_data_offset(const char* expanded, std::size_t position, int months, int days, int years);
int date_data_offset(const char* expanded, std::size_t position, const DateLetters& letters,
                     std::uint8_t date_format);

// 1 with the ?CEN two-digit-year pivot stored, 0 when ?CEN is not set.
int get_century_pivot(std::int16_t* pivot);

}  // namespace wdx
