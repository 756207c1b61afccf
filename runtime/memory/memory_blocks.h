// Memory of the runtime: the allocator every part of it uses, and the table of 500 memory
// blocks that hold panels, menus and other variable records. A block keeps its handle id
// across every reallocation, so records can name a block by id while its address changes.
// This module owns the block table and every block in it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"

namespace wdx {

// A memory block: a zeroed allocation whose first u32 is its total length (the prefix
// included); the owner's layout follows the prefix.
struct MemoryBlock {
  using TotalLength = LeField<std::uint32_t, 0>;
  static constexpr std::size_t kDataOffset = TotalLength::end;
};
static_assert(MemoryBlock::kDataOffset == 4);

inline constexpr int kBlockTableSlots = 500;

struct BlockSlot {
  std::uint8_t* block = nullptr;  // null: a free slot
  std::uint32_t size = 0;         // allocated bytes, the prefix included
  std::uint16_t id = 0;           // handle id, 1..500
  bool operator==(const BlockSlot&) const = default;
};

// Slots fill in order; freed slots stay empty until the table is compacted, so the table
// order is the order in which panels and menus are searched and drawn.
struct BlockTable {
  std::array<BlockSlot, kBlockTableSlots> slots{};
  std::uint16_t fill_count = 0;  // the next slot to fill
  bool operator==(const BlockTable&) const = default;
};

BlockTable& block_table();

// Moveable system memory of count x size bytes, zeroed and locked. A request of 0 bytes
// answers null; a refused request (or one that cannot be expressed) is fatal.
void* alloc_memory(std::uint32_t count, std::int16_t size);
void free_memory(void* memory);

// Asks "$Abort?" under "$malloc failed" and ends the program: the report of every refused
// allocation.
[[noreturn]] void report_refused_allocation();

// A zeroed block of size bytes (never less than its prefix) with its length prefix set and
// a new handle id; null when all 500 slots hold blocks.
std::uint8_t* alloc_block(std::uint32_t size);

// Frees the block and empties its slot; answers the slot index, or kBlockTableSlots when
// the block is not in the table.
int free_block(std::uint8_t* block);

// A copy of the block n bytes longer (added bytes zeroed) with the same handle id, placed
// after every other block; the old block is freed. Null (old block untouched) when the
// table is full, the block is unknown or n is negative. grow_block by 0 moves a block to
// the end of the search order.
std::uint8_t* grow_block(std::uint8_t* block, std::int16_t n);
// grow_block by any 32-bit count in one copy: a block that keeps spare room grows by a share
// of its size, which a 16-bit step would turn into many copies of the whole block.
std::uint8_t* grow_block_by(std::uint8_t* block, std::uint32_t n);

// A copy of the first (length - n) bytes (never less than the prefix), same id, placed
// after every other block; the old block is freed. Null as for grow_block.
std::uint8_t* shrink_block(std::uint8_t* block, std::int16_t n);

// The block in the next used slot after the given one's slot; null: the first used slot.
// Null at the end or for a block not in the table.
std::uint8_t* next_block(const std::uint8_t* block);

// The handle id of a block, 0 for a block not in the table.
std::uint16_t block_handle_id(const std::uint8_t* block);

// Opens (delta > 0) or closes (delta < 0) a gap at a position of a block without changing
// its length; see shift_bytes_within.
void shift_block_bytes(std::uint8_t* block, std::uint32_t position, std::int16_t delta);

// The gap rule shared by blocks and objects, over bytes[0, length). The tail is the bytes
// from the position to the end. delta > 0: when the tail is longer than delta its first
// (tail - delta) bytes move up by delta and the delta bytes at the position are zeroed
// (bytes pushed past the end are lost); else nothing. delta <= 0: the tail moves down by
// -delta and the last -delta bytes are zeroed; nothing when that would reach below byte 0.
// A position at or past the end changes nothing.
void shift_bytes_within(std::uint8_t* bytes, std::uint32_t length, std::uint32_t position, std::int16_t delta);

// Terminate: closes every panel library, frees all blocks and the object area and leaves
// no current objects. The fill count stays, so later blocks follow the last filled slot.
void release_all_runtime_memory();

}  // namespace wdx
