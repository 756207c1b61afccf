// The stored layout of a field group: a GroupRecord in the groups area of a panel image. The
// block of put-group, get-group and get-next-group has the same layout with its return code in
// place of the record length. Older records have a header of 8 or 10 bytes: without a title
// length, and with 8 bytes without a member list length (the list is the member count x 2).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"

namespace wdx {

// The header (offsets from the record's start).
namespace group_record {
using RecordLength = LeField<std::uint16_t, 0>;
using HeaderLength = LeField<std::uint16_t, 2>;      // 12 (8 or 10 in older records)
using FixedLength = LeField<std::uint16_t, 4>;       // 14
using AttributesLength = LeField<std::uint16_t, 6>;  // 48
using VariableLength = LeField<std::uint16_t, 8>;    // member list and title, even
using MemberListLength = LeField<std::uint16_t, 10>;  // header word 4 (header 10 or more)
using TitleLength = LeField<std::uint16_t, 12>;       // header word 5 (header 12)
static_assert(fields_are_contiguous<RecordLength, HeaderLength, FixedLength, AttributesLength, VariableLength,
                                    MemberListLength, TitleLength>());

inline constexpr std::uint16_t kHeaderLength = 12;
inline constexpr std::uint16_t kFixedLength = 14;
inline constexpr std::uint16_t kAttributesLength = 48;
inline constexpr std::size_t kMemberListWord = 4;
inline constexpr std::size_t kTitleWord = 5;
inline constexpr std::uint16_t kShortestHeader = 8;    // the three section lengths
inline constexpr std::uint16_t kMemberListHeader = 10;  // with the member list length
inline constexpr std::uint32_t kFixedRecordLength = 2 + kHeaderLength + kFixedLength + kAttributesLength;
static_assert(kFixedRecordLength == 76);
}  // namespace group_record

// The fixed part (offsets within it).
namespace group_fixed {
using Id = LeField<std::int16_t, 0>;
using Row = LeField<std::int16_t, 2>;
using Column = LeField<std::int16_t, 4>;
using Width = LeField<std::int16_t, 6>;   // tenths of a column
using Height = LeField<std::int16_t, 8>;  // tenths of a row
using MemberCount = LeField<std::int16_t, 10>;
using TitleFontId = LeField<std::int16_t, 12>;  // read only when the fixed part is longer than 12
static_assert(fields_are_contiguous<Id, Row, Column, Width, Height, MemberCount, TitleFontId>());
static_assert(TitleFontId::end == group_record::kFixedLength);

inline constexpr std::int16_t kHighestAutomaticId = 500;
}  // namespace group_fixed

// The attributes (offsets within them).
namespace group_attributes {
using Name = ByteField<0, 30>;
using TabWithin = LeField<std::uint8_t, 30>;         // 0 yes, 'n' no, 'a' tab and arrow
using CurrentColour = LeField<std::uint8_t, 31>;     // 0 means colour 2
using ActiveOccurrence = LeField<std::uint8_t, 32>;  // run time
using SelectType = LeField<std::uint8_t, 33>;        // 0, 'n', 'a', 'm', 's', 'c', 't', 'h'
using Reserved34 = ByteField<34, 10>;
using BorderColour = LeField<std::uint8_t, 44>;
using Anchor = LeField<std::uint8_t, 45>;
using BorderType = LeField<std::uint8_t, 46>;
using Reserved47 = LeField<std::uint8_t, 47>;
static_assert(fields_are_contiguous<Name, TabWithin, CurrentColour, ActiveOccurrence, SelectType, Reserved34,
                                    BorderColour, Anchor, BorderType, Reserved47>());
static_assert(Reserved47::end == group_record::kAttributesLength);
}  // namespace group_attributes

// The variable part: member field numbers (i16 each), then the title (display code page).

}  // namespace wdx
