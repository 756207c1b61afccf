// The blocks of the function codes, in caller memory (little-endian, owned by the caller).
//
// ParameterBlock:
//   0       u16  return code, written by the dispatcher after the handler ran
//   2       u16  L, the length of the length list in bytes, this word included
//   4       u16  length of the binary area       (list word 1)
//   6       u16  length of the character area    (list word 2)
//   8       u16  length of the variable area     (list word 3)
//   10 ...  u16  further lengths, as far as L reaches (list words 4 ...)
//   2 + L        the areas, in the order of the list
//
// NameBlock: u16 return code, then an 8-byte blank-padded name at offset 2.
// TextBlock: u16 return code, u16 text length (or room) at offset 2, text at offset 4.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"

namespace wdx {

namespace parameter_block {
using ReturnCode = LeField<std::uint16_t, 0>;
using ListLength = LeField<std::uint16_t, 2>;
using BinaryLength = LeField<std::uint16_t, 4>;
using CharacterLength = LeField<std::uint16_t, 6>;
using VariableLength = LeField<std::uint16_t, 8>;
inline constexpr std::size_t kListOffset = ListLength::offset;
static_assert(fields_are_contiguous<ReturnCode, ListLength, BinaryLength, CharacterLength, VariableLength>());
}  // namespace parameter_block

namespace name_block {
using ReturnCode = LeField<std::uint16_t, 0>;
using Name = ByteField<2, 8>;
inline constexpr std::size_t kSize = Name::end;
static_assert(fields_are_contiguous<ReturnCode, Name>());
}  // namespace name_block

namespace text_block {
using ReturnCode = LeField<std::uint16_t, 0>;
using TextLength = LeField<std::uint16_t, 2>;
inline constexpr std::size_t kTextOffset = TextLength::end;
static_assert(fields_are_contiguous<ReturnCode, TextLength>());
}  // namespace text_block

// A view of a ParameterBlock. Areas are found only by adding the lengths that stand before
// them in the list; a list word that L does not reach reads as absent.
class ParameterBlock {
 public:
  explicit ParameterBlock(std::uint8_t* base) : base_(base) {}

  std::uint8_t* base() const { return base_; }
  std::uint16_t list_length() const { return parameter_block::ListLength::get(base_); }
  std::size_t list_word_count() const { return list_length() / 2; }
  bool has_list_word(std::size_t word) const { return 2 * word + 2 <= list_length(); }
  // List word n (word 0 is L itself); 0 when the list does not reach it.
  std::uint16_t list_word(std::size_t word) const {
    return has_list_word(word) ? get_u16le(base_ + parameter_block::kListOffset + 2 * word) : 0;
  }
  // A u32 at a byte offset of the list, when the list reaches it.
  bool has_list_u32(std::size_t list_byte) const { return list_byte + 4 <= list_length(); }
  std::uint32_t list_u32(std::size_t list_byte) const {
    return has_list_u32(list_byte) ? get_u32le(base_ + parameter_block::kListOffset + list_byte) : 0;
  }

  // Area n is the area whose length is list word n (1 binary, 2 character, 3 variable,
  // 4 ... further parts).
  std::size_t area_offset(std::size_t word) const {
    std::size_t offset = parameter_block::kListOffset + list_length();
    for (std::size_t w = 1; w < word; ++w) offset += list_word(w);
    return offset;
  }
  std::uint8_t* area(std::size_t word) const { return base_ + area_offset(word); }
  std::uint16_t area_length(std::size_t word) const { return list_word(word); }

  std::uint8_t* binary() const { return area(1); }
  std::uint16_t binary_length() const { return list_word(1); }
  std::uint8_t* character() const { return area(2); }
  std::uint16_t character_length() const { return list_word(2); }
  std::uint8_t* variable() const { return area(3); }
  std::uint16_t variable_length() const { return list_word(3); }

  // Word n of the binary area, or 0 when the area is shorter.
  std::int16_t binary_word(std::size_t n) const {
    return 2 * n + 2 <= binary_length() ? get_i16le(binary() + 2 * n) : 0;
  }

 private:
  std::uint8_t* base_;
};

}  // namespace wdx
