// The state a field keeps per occurrence: OccurrenceStateItems in a list behind the per-field
// state bytes of the panel's run-time area, made on demand and kept until the panel goes. A
// value item holds the value of an occurrence (what was typed, a list's choice, a scroll-bar
// position), a flag item its marks. Items are found by the master field and the absolute
// occurrence (a repeat group's row counts from its first row, not from the first visible one).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"

namespace wdx {

namespace occurrence_item {
using Length = LeField<std::int16_t, 0>;  // of the whole item, even
using FieldNumber = LeField<std::int16_t, 2>;
using Occurrence = LeField<std::uint16_t, 4>;  // 1-based
using Flags = LeField<std::uint8_t, 6>;
using Reserved = LeField<std::uint8_t, 7>;
inline constexpr std::uint32_t kHeaderSize = static_cast<std::uint32_t>(Reserved::end);
inline constexpr std::uint32_t kValueOffset = kHeaderSize;
static_assert(fields_are_contiguous<Length, FieldNumber, Occurrence, Flags, Reserved>());

// Flags.
inline constexpr std::uint8_t kValueStored = 0x01;
inline constexpr std::uint8_t kMarked = 0x02;
inline constexpr std::uint8_t kEditing = 0x10;  // a field refreshed only on change is being edited

// The kinds asked for; each is also the field's state bit of that kind of item.
inline constexpr int kValueKind = 2;
inline constexpr int kFlagKind = 4;

inline constexpr std::uint32_t kFlagItemSize = 10;
inline constexpr std::uint32_t kLargestItem = 0x7FFF;  // the length is a signed word
constexpr std::uint32_t value_item_size(std::uint32_t value_size) { return (value_size + 9 + 1) & ~std::uint32_t{1}; }
static_assert(value_item_size(20) == 30 && value_item_size(2) == 12 && value_item_size(1) == kFlagItemSize);
}  // namespace occurrence_item

// The length of the item at an offset of a list of list_length bytes, or 0 where a walk stops:
// at the list's end, and at an item whose length is odd, shorter than its header or reaches
// past the list.
std::uint32_t occurrence_item_length(const std::uint8_t* list, std::uint32_t list_length, std::uint32_t offset);

// The bytes of the current field's value: 2 for scroll bars, the item length plus 2 for list
// boxes, the item length for combo boxes, else the larger of the maximum and program lengths.
std::uint32_t occurrence_value_size();

// The current field's item of a kind for an occurrence: kind 4 the item's flags, kind 2 its
// value when it has one that is long enough for the value size; null otherwise (and without a
// current field or a run-time area).
std::uint8_t* find_occurrence_item(int kind, std::int16_t occurrence);
// The same for an item made when missing, or grown when a value item is too short for the
// value size. null when the item would not fit its 16-bit lengths or the block cannot grow. The
// panel block may move.
std::uint8_t* make_occurrence_item(int kind, std::int16_t occurrence);

// The current field's program data record, the caller's (set-data-pointer), or null when none
// is bound or the save mode counts it as absent.
std::uint8_t* program_data_record();

}  // namespace wdx
