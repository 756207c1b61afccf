// set-repeat-data (57) and get-repeat-data (106): the program hands a repeat group a window of
// its rows (a row-buffer slot, repeat_row_buffer.h) and its scroll position, and reads the
// group's absolute positions back; group id -1 addresses the paged window instead.
//
// Both blocks are ParameterBlocks whose length list goes on past the variable area:
//   list word 4  row part, 5 colour part, 6 protection part, 7 position part (each a length)
// The parts follow the variable area in that order. The position part is read only when the
// list reaches word 7 and the part holds its four u32: current row, first visible row, first
// loaded row, total rows, all absolute.
#pragma once

#include <cstdint>

#include "runtime/common/byte_layout.h"

namespace wdx {

namespace repeat_data_block {
// The binary area, signed words.
using GroupId = LeField<std::int16_t, 0>;       // 0 means 1; -1 the paged window
using CurrentRow = LeField<std::int16_t, 2>;    // absolute; 0: from the position part
using ScrollMode = LeField<std::int16_t, 4>;    // 1 from FirstVisible, -1 from the position part
using FirstVisible = LeField<std::int16_t, 6>;
using BufferMode = LeField<std::int16_t, 8>;    // 0 none, +-1 .. +-4 (sign: where the loaded rows are given)
using FirstLoaded = LeField<std::int16_t, 10>;
using LoadedCount = LeField<std::int16_t, 12>;
using RowCountMode = LeField<std::int16_t, 14>;  // 1 from TotalRows, -1 from the position part
using TotalRows = LeField<std::int16_t, 16>;
static_assert(fields_are_contiguous<GroupId, CurrentRow, ScrollMode, FirstVisible, BufferMode, FirstLoaded,
                                    LoadedCount, RowCountMode, TotalRows>());

inline constexpr std::size_t kRowPartWord = 4;
inline constexpr std::size_t kColourPartWord = 5;
inline constexpr std::size_t kProtectionPartWord = 6;
inline constexpr std::size_t kPositionPartWord = 7;

namespace position {
using CurrentRow = LeField<std::uint32_t, 0>;
using FirstVisible = LeField<std::uint32_t, 4>;
using FirstLoaded = LeField<std::uint32_t, 8>;
using TotalRows = LeField<std::uint32_t, 12>;
static_assert(fields_are_contiguous<CurrentRow, FirstVisible, FirstLoaded, TotalRows>());
inline constexpr std::uint16_t kSize = TotalRows::end;
}  // namespace position
}  // namespace repeat_data_block

// set-repeat-data: 0, or 1 when no group has the id, when both slots are held by other groups,
// or the answer of set_window_page for the paged window. While a call is handed between
// threads only the vertical scroll bar follows a new row count.
int set_repeat_data(std::uint8_t* block, bool handing_off = false);
// get-repeat-data: 0, or 1 when the block has no position part, no group has the id or the
// group has no row-buffer slot.
int get_repeat_data(std::uint8_t* block);

}  // namespace wdx
