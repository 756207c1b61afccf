// The layout of a field's edit mask: the mask with its repeat counts written out, its length,
// the number of data positions and, for numeric fields, the places of the zero suppression,
// the decimal point and the sign. The mask engine's other operations build on it.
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
};

// Expands the current field's mask text into expanded (expanded_size bytes, at most 500 are
// used) and fills the layout; the answer is the mask length.
std::size_t expand_mask_layout(const char* mask, std::size_t length, char* expanded, std::size_t expanded_size,
                               MaskLayout& layout);
// The data length of the current field as its edit mask gives it (the program length for
// mode 'p' when the field gives it).
int mask_data_length(char mode);
// Counts the month, day and year letters (either case) among the first characters of a mask of
// length bytes, as far as the current field's data length reaches.
void count_date_letters_in(const char* mask, std::size_t length, std::int16_t* months, std::int16_t* days,
                           std::int16_t* years);
// Counts the month, day and year letters among the current field's data-length mask characters.
void count_date_letters(const char* mask, std::int16_t* months, std::int16_t* days, std::int16_t* years);
// Expands a mask's repeat notation into the expanded buffer; the expanded length.
std::size_t expand_edit_mask(const char* mask, std::size_t length, char* expanded, std::size_t expanded_size);
// The current field's data length (the item length for list and combo boxes).
std::int16_t field_data_length();
// 1 with the ?CEN two-digit-year pivot stored, 0 when ?CEN is not set.
int get_century_pivot(std::int16_t* pivot);

}  // namespace wdx
