// The stored layout of a static item (a text, an aligned or multi-line text, or a line piece):
// a StaticRecord in the statics area of a panel image. The block of put-static, get-static and
// get-next-static has the same layout with its return code in place of the record length.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"

namespace wdx {

// The header (offsets from the record's start).
namespace static_record {
using RecordLength = LeField<std::uint16_t, 0>;
using HeaderLength = LeField<std::uint16_t, 2>;    // 10
using FixedLength = LeField<std::uint16_t, 4>;     // 12
using TypeLength = LeField<std::uint16_t, 6>;      // 4
using TextAreaLength = LeField<std::uint16_t, 8>;  // the text length rounded up to even
using TextLength = LeField<std::uint16_t, 10>;     // header word 4
static_assert(fields_are_contiguous<RecordLength, HeaderLength, FixedLength, TypeLength, TextAreaLength, TextLength>());

inline constexpr std::uint16_t kHeaderLength = 10;
inline constexpr std::uint16_t kFixedLength = 12;
inline constexpr std::uint16_t kTypeLength = 4;
inline constexpr std::size_t kTextLengthWord = 4;
inline constexpr std::uint32_t kFixedRecordLength = 2 + kHeaderLength + kFixedLength + kTypeLength;
static_assert(kFixedRecordLength == 28);
}  // namespace static_record

// The fixed part (offsets within it).
namespace static_fixed {
using Id = LeField<std::int16_t, 0>;      // bits 0-14 the id, bit 15 kept and ignored
using Row = LeField<std::int16_t, 2>;
using Column = LeField<std::int16_t, 4>;
using Width = LeField<std::int16_t, 6>;   // tenths of a column; 0 stored: from the text
using Height = LeField<std::int16_t, 8>;  // tenths of a row; 0 one row
using FontId = LeField<std::int16_t, 10>;
static_assert(fields_are_contiguous<Id, Row, Column, Width, Height, FontId>());
static_assert(FontId::end == static_record::kFixedLength);

inline constexpr std::uint16_t kIdBits = 0x7FFF;
}  // namespace static_fixed

// The type part (offsets within it).
namespace static_type {
using ColourId = LeField<std::uint8_t, 0>;
using Kind = LeField<std::uint8_t, 1>;     // 0 text, 'a', 'm', 'l'; bit 0x80 while erased
using Justify = LeField<std::uint8_t, 2>;  // 0, 'l', 'r', 'c', 'v'
using Flags = LeField<std::uint8_t, 3>;    // 0x01 3-D line, 0x02 escapes, 0x04 special, 0x08 print on top
static_assert(fields_are_contiguous<ColourId, Kind, Justify, Flags>());
static_assert(Flags::end == static_record::kTypeLength);

inline constexpr std::uint8_t kText = 0;
inline constexpr std::uint8_t kAligned = 'a';
inline constexpr std::uint8_t kMultiLine = 'm';
inline constexpr std::uint8_t kLine = 'l';  // box characters of code page 437, never converted
inline constexpr std::uint8_t kErasing = 0x80;
}  // namespace static_type

}  // namespace wdx
