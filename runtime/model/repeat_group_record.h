// The stored layout of a repeat group: a RepeatGroupRecord in the repeat-groups area of a
// panel image. The block of put-repeat-group and get-repeat-group has the same layout with its
// return code in place of the record length. The further occurrences of the members are short
// field records (field_record.h) that name their member as master.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"

namespace wdx {

// The header (offsets from the record's start).
namespace repeat_group_record {
using RecordLength = LeField<std::uint16_t, 0>;
using HeaderLength = LeField<std::uint16_t, 2>;      // 10
using FixedLength = LeField<std::uint16_t, 4>;       // 44
using TypeLength = LeField<std::uint16_t, 6>;        // 34
using MembersLength = LeField<std::uint16_t, 8>;     // the members section, even
using MemberListLength = LeField<std::uint16_t, 10>;  // header word 4: bytes of the member list
static_assert(fields_are_contiguous<RecordLength, HeaderLength, FixedLength, TypeLength, MembersLength,
                                    MemberListLength>());

inline constexpr std::uint16_t kHeaderLength = 10;
inline constexpr std::uint16_t kFixedLength = 44;
inline constexpr std::uint16_t kTypeLength = 34;
inline constexpr std::size_t kMemberListWord = 4;
inline constexpr std::uint32_t kFixedRecordLength = 2 + kHeaderLength + kFixedLength + kTypeLength;
static_assert(kFixedRecordLength == 90);
}  // namespace repeat_group_record

// The fixed part: 22 signed words (offsets within it).
namespace repeat_fixed {
using Id = LeField<std::int16_t, 0>;                  // 1 to 100
using Row = LeField<std::int16_t, 2>;                 // of the frame
using Column = LeField<std::int16_t, 4>;
using Width = LeField<std::int16_t, 6>;               // tenths of a column
using Height = LeField<std::int16_t, 8>;              // tenths of a row
using Rows = LeField<std::int16_t, 10>;               // at least 1
using VisibleRows = LeField<std::int16_t, 12>;        // computed by the layout
using RowExtra = LeField<std::int16_t, 14>;           // word 7: the row height beyond the first member
using FirstVisible = LeField<std::int16_t, 16>;       // word 8: in occurrences
using PageStep = LeField<std::int16_t, 18>;
using VerticalBar = LeField<std::int16_t, 20>;        // field number, 0 none
using Across = LeField<std::int16_t, 22>;             // occurrences side by side, at least 1
using Word12 = LeField<std::int16_t, 24>;             // the editor's
using GapAcross = LeField<std::int16_t, 26>;          // in 8-pixel columns; negative: -1
using HorizontalPosition = LeField<std::int16_t, 28>;
using HorizontalStep = LeField<std::int16_t, 30>;
using HorizontalBar = LeField<std::int16_t, 32>;      // field number, 0 none
using CurrentOccurrence = LeField<std::int16_t, 34>;  // 1-based, from the first visible one
using Word18 = LeField<std::int16_t, 36>;             // the editor's
using RowBufferSlot = LeField<std::int16_t, 38>;      // 0 none, 1 or 2
using RowLength = LeField<std::int16_t, 40>;          // program data bytes of one occurrence
using MemberCount = LeField<std::int16_t, 42>;
static_assert(fields_are_contiguous<Id, Row, Column, Width, Height, Rows, VisibleRows, RowExtra, FirstVisible,
                                    PageStep, VerticalBar, Across, Word12, GapAcross, HorizontalPosition,
                                    HorizontalStep, HorizontalBar, CurrentOccurrence, Word18, RowBufferSlot, RowLength,
                                    MemberCount>());
static_assert(MemberCount::end == repeat_group_record::kFixedLength);

inline constexpr std::int16_t kHighestId = 100;
}  // namespace repeat_fixed

// The type part (offsets within it; the runtime reads bytes 0 to 3).
namespace repeat_type {
using FrameStyle = LeField<std::uint8_t, 0>;    // 0 no frame; 'l' draws as 'R'
using MovementMode = LeField<std::uint8_t, 1>;  // 0, 'a', 'w'
using Flags = LeField<std::uint8_t, 2>;
using ResizeByte = LeField<std::uint8_t, 3>;
using Editor = ByteField<4, 30>;                // stored and returned, not interpreted
static_assert(fields_are_contiguous<FrameStyle, MovementMode, Flags, ResizeByte, Editor>());
static_assert(Editor::end == repeat_group_record::kTypeLength);

inline constexpr std::uint8_t kExtraInLines = 0x01;  // Flags bit 0: word 7 counts lines (type part of 4 or more)
inline constexpr std::uint8_t kRowRequestCompletes = 0x02;
}  // namespace repeat_type

// The members section: the member list (i16 field numbers, header word 4 bytes), then either
// the initial-value tables (counts and lengths, each as long as the list, then the values) or
// the data-file marker: 0xFFFF, a text length and the file name.
namespace repeat_members {
inline constexpr std::uint16_t kFileMarker = 0xFFFF;
}  // namespace repeat_members

}  // namespace wdx
