// The stored layout of the colours list: ColourItem (a SectionedRecord with an 8-byte header)
// and the 8-byte colour records of its colour set, and the colour ids that are built in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"
#include "runtime/model/sectioned_record.h"

namespace wdx {

// ColourItem: u16 record length, the header (its length 8, then the lengths of sections 1 to
// 3), then section 1 (the id), section 2 (the colour set) and section 3 (a text).
namespace colour_item {
using RecordLength = SectionedRecord::RecordLength;
using HeaderLength = SectionedRecord::HeaderLength;
using IdLength = SectionedRecord::Section1Length;
using ColourSetLength = SectionedRecord::Section2Length;
using TextLength = SectionedRecord::Section3Length;
inline constexpr std::uint16_t kHeaderLength = 8;
inline constexpr std::uint16_t kIdLength = 2;
inline constexpr std::uint16_t kColourSetLength = 24;
}  // namespace colour_item

namespace colour_fixed {
using Id = LeField<std::uint16_t, 0>;
static_assert(Id::end == colour_item::kIdLength);
}  // namespace colour_fixed

// Section 2: three colour records, foreground, background and the second background colour
// (used when the background's kind is 'g').
namespace colour_set {
using Foreground = ByteField<0, 8>;
using Background = ByteField<8, 8>;
using Second = ByteField<16, 8>;
static_assert(fields_are_contiguous<Foreground, Background, Second>());
static_assert(Second::end == colour_item::kColourSetLength);
}  // namespace colour_set

// A colour record.
namespace colour_record {
using Slot = LeField<std::uint8_t, 0>;  // colour-cache slot, cleared whenever the record is looked up
using Kind = LeField<std::uint8_t, 1>;  // 0 a system colour number in byte 2
using SystemNumber = LeField<std::uint8_t, 2>;
using PaletteIndex = LeField<std::uint8_t, 3>;
using Red = LeField<std::uint8_t, 4>;
using Green = LeField<std::uint8_t, 5>;
using Blue = LeField<std::uint8_t, 6>;
using Unused = LeField<std::uint8_t, 7>;
inline constexpr std::size_t kSize = Unused::end;
static_assert(fields_are_contiguous<Slot, Kind, SystemNumber, PaletteIndex, Red, Green, Blue, Unused>());
static_assert(kSize == 8);
inline constexpr std::uint8_t kSystem = 0;
inline constexpr std::uint8_t kRgb = 'r';
inline constexpr std::uint8_t kPalette = 't';
inline constexpr std::uint8_t kPattern = 'x';
inline constexpr std::uint8_t kGradient = 'g';
// The second background colour of a gradient: its end, and the direction.
inline constexpr std::uint8_t kGradientHorizontal = 'h';
inline constexpr std::uint8_t kGradientVertical = 'v';
}  // namespace colour_record

inline constexpr int kBuiltInColours = 10;  // ids 1 to 10
inline constexpr int kFirstStoreColour = 11;
inline constexpr int kLastColourId = 255;
inline constexpr int kEditorColour = 6;  // the editor's live colour

}  // namespace wdx
