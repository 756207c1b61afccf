// The stored layouts of the fonts list: FontItem (a SectionedRecord with an 8-byte header)
// and the FontDescriptor of the style sheet, which the font cache turns into fonts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"
#include "runtime/model/sectioned_record.h"

namespace wdx {

// FontItem: u16 record length, the header (its length 8, then the lengths of sections 1 to 3),
// then section 1 (the words), section 2 (the style bytes) and section 3 (the face name).
namespace font_item {
using RecordLength = SectionedRecord::RecordLength;
using HeaderLength = SectionedRecord::HeaderLength;
using FixedLength = SectionedRecord::Section1Length;
using StyleLength = SectionedRecord::Section2Length;
using FaceLength = SectionedRecord::Section3Length;
inline constexpr std::uint16_t kHeaderLength = 8;
inline constexpr std::uint16_t kFixedLength = 20;
inline constexpr std::uint16_t kStyleLength = 6;
inline constexpr std::uint32_t kFixedOffset = static_cast<std::uint32_t>(HeaderLength::offset) + kHeaderLength;
static_assert(FaceLength::end == kFixedOffset);
}  // namespace font_item

// Section 1. The created font's handle is kept as two 32-bit halves; a low half of 0 means
// that no font has been created for the item.
namespace font_fixed {
using Id = LeField<std::int16_t, 0>;
using Width = LeField<std::int16_t, 2>;
using Height = LeField<std::int16_t, 4>;  // negative: a character height
using HandleLow = LeField<std::uint32_t, 6>;
using ExtraSpacing = LeField<std::int16_t, 10>;  // thousands: whole pixels per character
using Reserved = LeField<std::int16_t, 12>;
using Escapement = LeField<std::int16_t, 14>;  // degrees
using HandleHigh = LeField<std::uint32_t, 16>;
static_assert(fields_are_contiguous<Id, Width, Height, HandleLow, ExtraSpacing, Reserved, Escapement, HandleHigh>());
static_assert(HandleHigh::end == font_item::kFixedLength);
}  // namespace font_fixed

// Section 2.
namespace font_style {
using Pitch = LeField<std::uint8_t, 0>;  // 'f' fixed
using Bold = LeField<std::uint8_t, 1>;   // 'b'
using Italic = LeField<std::uint8_t, 2>;
using StrikeOut = LeField<std::uint8_t, 3>;
using Underline = LeField<std::uint8_t, 4>;
using CharacterSet = LeField<std::uint8_t, 5>;  // 0: default
static_assert(fields_are_contiguous<Pitch, Bold, Italic, StrikeOut, Underline, CharacterSet>());
static_assert(CharacterSet::end == font_item::kStyleLength);
inline constexpr std::uint8_t kFixedPitch = 'f';
inline constexpr std::uint8_t kBold = 'b';
inline constexpr std::uint8_t kYes = 'y';
}  // namespace font_style

inline constexpr std::int16_t kFirstFontId = 1;
inline constexpr std::int16_t kLastFontId = 500;

// FontDescriptor (34 bytes): a height, style flags and a zero-terminated face name.
namespace font_descriptor {
using Height = LeField<std::int16_t, 0>;
using Flags = LeField<std::int16_t, 2>;
using Face = ByteField<4, 30>;
inline constexpr std::size_t kSize = Face::end;
static_assert(fields_are_contiguous<Height, Flags, Face>());
static_assert(kSize == 34);
inline constexpr std::int16_t kBold = 0x01;
inline constexpr std::int16_t kItalic = 0x02;
inline constexpr std::int16_t kStrikeOut = 0x04;
inline constexpr std::int16_t kUnderline = 0x08;
}  // namespace font_descriptor

}  // namespace wdx
