/*
 * Exercises the table of length-prefixed memory blocks, together with plain zeroed allocation and
 * the scratch buffer. The tests drive the calls that allocate, grow, shrink, shift and free, then
 * read the table's slots directly to see where a block landed, which id it holds and how far the
 * table is filled. That table, the object area and the scratch buffer are shared by the whole
 * process, so the fixture clears them before and after each test. Many expectations build on this
 * clean start: the first block lands in slot 0 with id 1.
 */
#include "runtime/memory/memory_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "runtime/memory/object_area.h"
#include "runtime/memory/scratch_buffer.h"

namespace wdx {
namespace {

class MemoryBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }

  // The fill count is zeroed by hand because releasing the memory leaves it standing. Without that
  // line the first block of the next test would land behind the slots used by the previous one,
  // and the fixed slot numbers and ids expected below would be wrong.
  static void reset() {
    release_all_runtime_memory();
    free_scratch_buffer();
    block_table().fill_count = 0;
  }

  // The size includes the 4-byte length prefix, so the default of 16 gives 12 data bytes. On a
  // freshly reset table, block i takes slot i and id i + 1. Null answers are pushed as they come,
  // so the caller must stay within the table's capacity.
  static std::vector<std::uint8_t*> alloc_blocks(int count, std::uint32_t size = 16) {
    std::vector<std::uint8_t*> blocks;
    for (int i = 0; i < count; ++i) blocks.push_back(alloc_block(size));
    return blocks;
  }

  // Compares addresses only and never reads through the pointer, so it may be asked about a block
  // that has been freed. Passing null would find the first empty slot instead of answering -1.
  static int slot_of(const std::uint8_t* block) {
    for (int i = 0; i < kBlockTableSlots; ++i) {
      if (block_table().slots[i].block == block) return i;
    }
    return -1;
  }

  // Null starts the walk and each answer is fed back in until null ends it, which gives the living
  // blocks in the order a caller of next_block meets them.
  static std::vector<std::uint8_t*> search_order() {
    std::vector<std::uint8_t*> order;
    for (std::uint8_t* b = next_block(nullptr); b != nullptr; b = next_block(b)) order.push_back(b);
    return order;
  }

  // The set swallows duplicates, so its size falls below living_count() as soon as two living
  // blocks share an id.
  static std::set<std::uint16_t> living_ids() {
    std::set<std::uint16_t> ids;
    for (const BlockSlot& slot : block_table().slots) {
      if (slot.block != nullptr) ids.insert(slot.id);
    }
    return ids;
  }

  static std::size_t living_count() {
    return static_cast<std::size_t>(std::count_if(block_table().slots.begin(), block_table().slots.end(),
                                                  [](const BlockSlot& s) { return s.block != nullptr; }));
  }
};

TEST_F(MemoryBlocksTest, AllocBlockIsZeroedWithItsLengthPrefixInTheNextSlot) {
  std::uint8_t* a = alloc_block(40);
  std::uint8_t* b = alloc_block(0);  // never shorter than its own prefix
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(get_u32le(a), 40u);
  // The check starts at offset 4 because the first four bytes hold the length and are not zero.
  EXPECT_TRUE(std::all_of(a + 4, a + 40, [](std::uint8_t v) { return v == 0; }));
  EXPECT_EQ(get_u32le(b), 4u);
  EXPECT_EQ(slot_of(a), 0);
  EXPECT_EQ(slot_of(b), 1);
  EXPECT_EQ(block_table().slots[0].size, 40u);
  EXPECT_EQ(block_handle_id(a), 1);
  EXPECT_EQ(block_handle_id(b), 2);
  EXPECT_EQ(block_table().fill_count, 2);
}

// A successful free answers the slot index, here 1. The table size, one past the last valid index,
// stands for "not found" and covers a second free, null and an address the table does not hold.
// The next allocation goes to slot 3, behind the last used one, although slot 1 is empty.
TEST_F(MemoryBlocksTest, FreeBlockAnswersTheSlotAndLeavesItEmpty) {
  auto blocks = alloc_blocks(3);
  std::uint8_t foreign[16] = {};
  EXPECT_EQ(free_block(blocks[1]), 1);
  EXPECT_EQ(block_table().slots[1].block, nullptr);
  EXPECT_EQ(block_handle_id(blocks[1]), 0);
  EXPECT_EQ(free_block(blocks[1]), kBlockTableSlots);
  EXPECT_EQ(free_block(nullptr), kBlockTableSlots);
  EXPECT_EQ(free_block(foreign), kBlockTableSlots);
  // Freed slots stay empty until compaction.
  EXPECT_EQ(slot_of(alloc_block(8)), 3);
}

// The ids are planted in slots 0, 1, 2 and so on before one more block is allocated; expected is
// the id that block must get.
struct IdCase {
  std::vector<std::uint16_t> earlier_ids;
  std::uint16_t expected;
};

class HandleIdTest : public MemoryBlocksTest, public ::testing::WithParamInterface<IdCase> {};

// The fill count already includes the new block when its id is chosen. With ids 1, 2, 4 in place
// the fourth block looks at 1..4, finds 4 taken and gets 3. With 4, 3, 2 only 1 is left, and an
// empty table gives 1.
TEST_P(HandleIdTest, NewIdIsTheHighestFreeIdUpToTheFillCount) {
  const IdCase& c = GetParam();
  auto blocks = alloc_blocks(static_cast<int>(c.earlier_ids.size()));
  // Ids are overwritten directly in the table, because plain allocations would hand them out as 1,
  // 2, 3 and could not produce orders such as 4, 3, 2.
  for (std::size_t i = 0; i < blocks.size(); ++i) block_table().slots[i].id = c.earlier_ids[i];
  std::uint8_t* fresh = alloc_block(8);
  EXPECT_EQ(slot_of(fresh), static_cast<int>(c.earlier_ids.size()));
  EXPECT_EQ(block_handle_id(fresh), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Ids, HandleIdTest,
                         ::testing::Values(IdCase{{1, 2, 4}, 3}, IdCase{{1, 2, 3}, 4}, IdCase{{3, 1, 2}, 4},
                                           IdCase{{4, 3, 2}, 1}, IdCase{{}, 1}));

TEST_F(MemoryBlocksTest, FullTableCompactsKeepingOrderAndFillsSlot499) {
  std::vector<std::uint8_t*> blocks;
  // Every block gets a different size, so a slot whose size did not move together with its pointer
  // shows up in the comparison after compaction.
  for (int i = 0; i < kBlockTableSlots; ++i) blocks.push_back(alloc_block(8 + static_cast<std::uint32_t>(i)));
  ASSERT_EQ(block_table().fill_count, kBlockTableSlots);
  const std::uint16_t freed_id = block_handle_id(blocks[200]);
  EXPECT_EQ(free_block(blocks[200]), 200);
  // Removing the freed entry makes the vector the expected table: the blocks from slots 201..499
  // must each have moved down by one, leaving slot 499 for the new block.
  blocks.erase(blocks.begin() + 200);

  std::uint8_t* fresh = alloc_block(8);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(slot_of(fresh), 499);
  EXPECT_EQ(block_table().fill_count, kBlockTableSlots);
  for (int i = 0; i < 499; ++i) {
    const BlockSlot& slot = block_table().slots[i];
    ASSERT_EQ(slot.block, blocks[i]) << "slot " << i;
    EXPECT_EQ(slot.size, get_u32le(blocks[i]));
  }
  // The only id in 1..500 that no living block holds.
  EXPECT_EQ(block_handle_id(fresh), freed_id);
  EXPECT_EQ(living_ids().size(), static_cast<std::size_t>(kBlockTableSlots));
}

// Two ids become free, one on each side of 250. Compaction leaves 498 blocks, so the first new one
// searches 1..499 and takes 300, the higher of the two. The second searches 1..500, where 300 is
// now held, and gets 10. Equal counts of ids and living blocks confirm that no id was given twice.
TEST_F(MemoryBlocksTest, IdsAbove250AreNeverGivenTwice) {
  auto blocks = alloc_blocks(kBlockTableSlots);
  ASSERT_EQ(block_handle_id(blocks[9]), 10);
  ASSERT_EQ(block_handle_id(blocks[299]), 300);
  free_block(blocks[9]);
  free_block(blocks[299]);
  std::uint8_t* first = alloc_block(8);   // slot 498, ids 1..499
  std::uint8_t* second = alloc_block(8);  // slot 499, ids 1..500
  EXPECT_EQ(slot_of(first), 498);
  EXPECT_EQ(slot_of(second), 499);
  EXPECT_EQ(block_handle_id(first), 300);
  EXPECT_EQ(block_handle_id(second), 10);
  EXPECT_EQ(living_ids().size(), living_count());
}

// With every slot living, compaction gains nothing. Growing and shrinking fail as well, because
// the resized copy needs a slot of its own while the old block still occupies one. The caller must
// therefore keep using the old pointer after a null answer; its length, contents, slot and id are
// unchanged.
TEST_F(MemoryBlocksTest, FullTableAnswersNullAndLeavesBlocksAsTheyWere) {
  auto blocks = alloc_blocks(kBlockTableSlots);
  std::uint8_t* b = blocks[7];
  b[10] = 0x5A;
  EXPECT_EQ(alloc_block(8), nullptr);
  EXPECT_EQ(grow_block(b, 8), nullptr);
  EXPECT_EQ(shrink_block(b, 4), nullptr);
  EXPECT_EQ(slot_of(b), 7);
  EXPECT_EQ(get_u32le(b), 16u);
  EXPECT_EQ(b[10], 0x5A);
  EXPECT_EQ(block_handle_id(b), 8);
  EXPECT_EQ(living_count(), static_cast<std::size_t>(kBlockTableSlots));
}

// Each block has 4 prefix and 8 data bytes. Growing by 6 gives length 18, with the letters kept at
// 4..11 and zeros at 12..17. The copy goes to slot 3 behind its neighbours and slot 0 is emptied,
// but id 1 travels along, so an id stays valid where a pointer does not.
TEST_F(MemoryBlocksTest, GrowBlockCopiesZeroesTheAddedBytesAndKeepsTheId) {
  auto blocks = alloc_blocks(3, 12);
  std::uint8_t* a = blocks[0];
  std::memcpy(a + 4, "ABCDEFGH", 8);
  std::uint8_t* grown = grow_block(a, 6);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(get_u32le(grown), 18u);
  EXPECT_EQ(block_table().slots[slot_of(grown)].size, 18u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(grown + 4), 8), "ABCDEFGH");
  EXPECT_TRUE(std::all_of(grown + 12, grown + 18, [](std::uint8_t v) { return v == 0; }));
  EXPECT_EQ(block_handle_id(grown), 1);
  EXPECT_EQ(block_table().slots[0].block, nullptr);
  EXPECT_EQ(slot_of(grown), 3);
}

// The added 100000 bytes exceed what 16 bits can count, and the result must still be one block of
// 12 + 100000 bytes that moved once, to the end of the search order.
TEST_F(MemoryBlocksTest, GrowBlockByTakesMoreThanOneWordInOneCopy) {
  auto blocks = alloc_blocks(2, 12);
  std::memcpy(blocks[0] + 4, "ABCDEFGH", 8);
  std::uint8_t* grown = grow_block_by(blocks[0], 100000);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(get_u32le(grown), 100012u);
  EXPECT_EQ(block_table().slots[slot_of(grown)].size, 100012u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(grown + 4), 8), "ABCDEFGH");
  EXPECT_TRUE(std::all_of(grown + 12, grown + 100012, [](std::uint8_t v) { return v == 0; }));
  EXPECT_EQ(block_handle_id(grown), 1);
  EXPECT_EQ(search_order(), (std::vector<std::uint8_t*>{blocks[1], grown}));
  EXPECT_EQ(grow_block_by(nullptr, 4), nullptr);
}

// A growth of zero is not a shortcut: the block is still copied, so the old pointer is stale
// afterwards and the search order changes from 1, 2, 3 to 2, 3, 1 in terms of ids.
TEST_F(MemoryBlocksTest, GrowByZeroMovesTheBlockToTheEndWithItsId) {
  auto blocks = alloc_blocks(3);
  std::uint8_t* moved = grow_block(blocks[0], 0);
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, blocks[0]);
  EXPECT_EQ(block_handle_id(moved), 1);
  EXPECT_EQ(get_u32le(moved), 16u);
  EXPECT_EQ(search_order(), (std::vector<std::uint8_t*>{blocks[1], blocks[2], moved}));
}

// Bytes are cut from the end: 12 - 3 leaves 9, the prefix and "ABCDE". The second call asks for
// 100 bytes off a block of 9 and stops at the 4 bytes of the prefix, still under id 2.
TEST_F(MemoryBlocksTest, ShrinkBlockKeepsTheFirstBytesAndTheId) {
  auto blocks = alloc_blocks(2, 12);
  std::memcpy(blocks[1] + 4, "ABCDEFGH", 8);
  std::uint8_t* shrunk = shrink_block(blocks[1], 3);
  ASSERT_NE(shrunk, nullptr);
  EXPECT_EQ(get_u32le(shrunk), 9u);
  EXPECT_EQ(block_table().slots[slot_of(shrunk)].size, 9u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(shrunk + 4), 5), "ABCDE");
  EXPECT_EQ(block_handle_id(shrunk), 2);
  EXPECT_EQ(slot_of(blocks[1]), -1);
  // Shrinking by more than the data keeps the prefix.
  std::uint8_t* bare = shrink_block(shrunk, 100);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(get_u32le(bare), 4u);
  EXPECT_EQ(block_handle_id(bare), 2);
}

// A refusal answers null and has no side effect: the known block keeps its slot and its length of
// 16 after both negative counts.
TEST_F(MemoryBlocksTest, GrowAndShrinkRefuseUnknownBlocksAndNegativeCounts) {
  auto blocks = alloc_blocks(1);
  std::uint8_t foreign[16] = {};
  EXPECT_EQ(grow_block(nullptr, 4), nullptr);
  EXPECT_EQ(grow_block(foreign, 4), nullptr);
  EXPECT_EQ(shrink_block(foreign, 4), nullptr);
  EXPECT_EQ(grow_block(blocks[0], -4), nullptr);
  EXPECT_EQ(shrink_block(blocks[0], -4), nullptr);
  EXPECT_EQ(slot_of(blocks[0]), 0);
  EXPECT_EQ(get_u32le(blocks[0]), 16u);
}

// The given pointer is looked up in the table, so a freed block cannot be used to continue a walk.
// Code that frees while walking must fetch the next block first.
TEST_F(MemoryBlocksTest, NextBlockFollowsTheTableOrderSkippingFreedSlots) {
  auto blocks = alloc_blocks(4);
  free_block(blocks[1]);
  EXPECT_EQ(search_order(), (std::vector<std::uint8_t*>{blocks[0], blocks[2], blocks[3]}));
  EXPECT_EQ(next_block(blocks[3]), nullptr);
  EXPECT_EQ(next_block(blocks[1]), nullptr);  // no longer in the table
  release_all_runtime_memory();
  EXPECT_EQ(next_block(nullptr), nullptr);
}

// A block of 12 bytes: the prefix, then "ABCDEFGH" at positions 4..11.
struct ShiftCase {
  const char* name;
  std::uint32_t position;
  // A positive delta moves the bytes from position upwards and opens a zeroed gap; a negative one
  // moves them down over the bytes before position.
  std::int16_t delta;
  std::string expected;  // positions 4..11 afterwards, '.' for zero
};

// Lets GoogleTest print the case name in its messages instead of the raw bytes of the struct.
void PrintTo(const ShiftCase& c, std::ostream* out) { *out << c.name; }

class ShiftBlockBytesTest : public MemoryBlocksTest, public ::testing::WithParamInterface<ShiftCase> {};

// Zero bytes become dots, so cleared places are visible and the text does not end at them.
std::string shown(const std::uint8_t* bytes, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += bytes[i] == 0 ? '.' : static_cast<char>(bytes[i]);
  return text;
}

TEST_P(ShiftBlockBytesTest, OpensOrClosesAGapWithoutChangingTheLength) {
  const ShiftCase& c = GetParam();
  std::uint8_t* block = alloc_block(12);
  std::memcpy(block + 4, "ABCDEFGH", 8);
  shift_block_bytes(block, c.position, c.delta);
  EXPECT_EQ(shown(block + 4, 8), c.expected);
  EXPECT_EQ(get_u32le(block), 12u);
}

// In OpenGap the bytes from 6 move to 8 and "GH" falls off the end. In CloseMoreThanTail "GH"
// lands at 4 and the last six bytes become zero. From position 7 the tail is 12 - 7 = 5 bytes: a
// delta of 5 changes nothing, while 4 leaves room for one byte, so D lands at 11. BelowTheBlock
// would write at 2 - 3 = -1 and is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShiftBlockBytesTest,
    ::testing::Values(ShiftCase{"OpenGap", 6, 2, "AB..CDEF"}, ShiftCase{"CloseGap", 6, -2, "CDEFGH.."},
                      ShiftCase{"CloseMoreThanTail", 10, -6, "GH......"},
                      ShiftCase{"TailShorterThanDelta", 7, 10, "ABCDEFGH"},
                      ShiftCase{"TailEqualToDelta", 7, 5, "ABCDEFGH"}, ShiftCase{"TailOneLonger", 7, 4, "ABC....D"},
                      ShiftCase{"DeltaZero", 6, 0, "ABCDEFGH"}, ShiftCase{"AtEnd", 12, -2, "ABCDEFGH"},
                      ShiftCase{"PastEnd", 40, 1, "ABCDEFGH"}, ShiftCase{"BelowTheBlock", 2, -3, "ABCDEFGH"}),
    [](const ::testing::TestParamInfo<ShiftCase>& param) { return std::string(param.param.name); });

// An address outside the table must be rejected by lookup, since its first four bytes, read as a
// prefix, would give the length 0x04030201.
TEST_F(MemoryBlocksTest, ShiftOfABlockNotInTheTableChangesNothing) {
  std::uint8_t foreign[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  shift_block_bytes(foreign, 2, 2);
  shift_block_bytes(nullptr, 2, 2);
  EXPECT_EQ(shown(foreign, 8), std::string("\x01\x02\x03\x04\x05\x06\x07\x08"));
}

TEST_F(MemoryBlocksTest, ReleaseAllFreesEveryBlockAndTheAreaButKeepsTheFillCount) {
  alloc_blocks(5);
  // Touching the area first makes sure it exists, so the null base after the release proves
  // something.
  ASSERT_NE(object_area_next(nullptr), nullptr);
  release_all_runtime_memory();
  EXPECT_EQ(living_count(), 0u);
  EXPECT_EQ(object_area().base, nullptr);
  EXPECT_EQ(block_table().fill_count, 5);
  std::uint8_t* later = alloc_block(8);
  EXPECT_EQ(slot_of(later), 5);
  EXPECT_EQ(search_order(), std::vector<std::uint8_t*>{later});
}

// The two arguments are multiplied, 3 * 7 giving 21 zeroed bytes. A zero in either place answers
// null, also beside a negative size, and freeing null is allowed.
TEST_F(MemoryBlocksTest, AllocMemoryAnswersZeroedMemoryAndNullForNoBytes) {
  EXPECT_EQ(alloc_memory(0, 8), nullptr);
  EXPECT_EQ(alloc_memory(8, 0), nullptr);
  EXPECT_EQ(alloc_memory(0, -8), nullptr);
  auto* memory = static_cast<std::uint8_t*>(alloc_memory(3, 7));
  ASSERT_NE(memory, nullptr);
  EXPECT_TRUE(std::all_of(memory, memory + 21, [](std::uint8_t v) { return v == 0; }));
  free_memory(memory);
  free_memory(nullptr);
}

// The argument of the grow call is the number of bytes to add: 6 + 4 gives 10, with the old six
// kept and the new four zeroed. Freeing twice is harmless, and growing without a buffer acts as a
// first allocation.
TEST_F(MemoryBlocksTest, ScratchBufferGrowsKeepingItsContents) {
  EXPECT_EQ(allocate_scratch_buffer(0), nullptr);
  EXPECT_EQ(scratch_buffer().size, 0u);
  std::uint8_t* data = allocate_scratch_buffer(6);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(scratch_buffer().size, 6u);
  EXPECT_EQ(shown(data, 6), "......");
  std::memcpy(data, "ABCDEF", 6);
  std::uint8_t* grown = grow_scratch_buffer(4);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(scratch_buffer().data, grown);
  EXPECT_EQ(scratch_buffer().size, 10u);
  EXPECT_EQ(shown(grown, 10), "ABCDEF....");
  free_scratch_buffer();
  EXPECT_EQ(scratch_buffer().data, nullptr);
  EXPECT_EQ(scratch_buffer().size, 0u);
  free_scratch_buffer();
  std::uint8_t* fresh = grow_scratch_buffer(3);  // from nothing
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(shown(fresh, 3), "...");
}

}  // namespace
}  // namespace wdx
