// The runtime's allocator and its table of 500 memory blocks.
#include "runtime/memory/memory_blocks.h"

#include <cstring>
#include <limits>

#include "runtime/memory/memory_release.h"
#include "runtime/memory/memory_state.h"
#include "runtime/memory/object_area.h"
#include "runtime/memory/user_alerts.h"
#include "runtime/panelfile/panel_library.h"
#include "runtime/os/platform.h"

namespace wdx {

namespace {

constexpr int kNoSlot = -1;

int find_slot(const std::uint8_t* block) {
  // Empty slots hold null, so a null block would otherwise match the first of them.
  if (block == nullptr) return kNoSlot;
  const BlockTable& table = block_table();
  for (int i = 0; i < kBlockTableSlots; ++i) {
    if (table.slots[i].block == block) return i;
  }
  return kNoSlot;
}

// Moves every used slot down to the lowest empty one, keeping their order.
void compact_block_table(BlockTable& table) {
  int used = 0;
  for (int i = 0; i < kBlockTableSlots; ++i) {
    if (table.slots[i].block == nullptr) continue;
    // Without this test a block already in place would be copied onto itself and then cleared.
    // Blocks in slots 0, 2 and 3 end in 0, 1 and 2, with a fill count of 3.
    if (i != used) {
      table.slots[used] = table.slots[i];
      table.slots[i] = BlockSlot{};
    }
    ++used;
  }
  table.fill_count = static_cast<std::uint16_t>(used);
}

// The highest id from 1 up to the new fill count that no block in an earlier slot holds.
std::uint16_t pick_handle_id(const BlockTable& table, int slot) {
  std::array<bool, kBlockTableSlots + 1> taken{};
  for (int i = 0; i < slot; ++i) {
    const BlockSlot& s = table.slots[i];
    if (s.block != nullptr && s.id <= kBlockTableSlots) taken[s.id] = true;
  }
  std::uint16_t id = 0;
  for (int candidate = 1; candidate <= slot + 1; ++candidate) {
    // Later candidates overwrite earlier ones, so the highest free id wins: for slot 3 with ids 1,
    // 2 and 4 taken, the result is 3. The slots before this one hold at most slot ids among slot +
    // 1 candidates, so one is left and the result is not 0.
    if (!taken[candidate]) id = static_cast<std::uint16_t>(candidate);
  }
  return id;
}

// Allocates a block into the slot at the fill count; answers the slot, or kNoSlot when
// all 500 hold blocks.
int take_block_slot(std::uint32_t size) {
  BlockTable& table = block_table();
  // Freeing a block leaves a hole and does not lower the fill count, so holes are reclaimed only
  // here, once the count reaches 500. Compaction changes slot numbers: one found before this call
  // may be stale after it.
  if (table.fill_count >= kBlockTableSlots) {
    compact_block_table(table);
    if (table.fill_count >= kBlockTableSlots) return kNoSlot;
  }
  // The block must at least hold its header, because the total length is written into it and
  // shrink_block subtracts kDataOffset from the unsigned size.
  if (size < MemoryBlock::kDataOffset) size = MemoryBlock::kDataOffset;
  const int slot = table.fill_count;
  auto* block = static_cast<std::uint8_t*>(alloc_memory(size, 1));
  MemoryBlock::TotalLength::put(block, size);
  table.slots[slot] = BlockSlot{block, size, 0};
  table.fill_count = static_cast<std::uint16_t>(slot + 1);
  table.slots[slot].id = pick_handle_id(table, slot);
  return slot;
}

// The copy behind grow_block and shrink_block: a new block of new_size bytes holding the
// first copy_bytes of the old one, with the old one's id, at the end of the table.
std::uint8_t* replace_block(std::uint8_t* old_block, std::uint16_t id, std::uint32_t new_size,
                            std::uint32_t copy_bytes) {
  // The new slot is taken while the old block still holds its own, so a table with 500 blocks
  // gives null and leaves the old block untouched. Compaction may move the old slot, which is why
  // free_block finds it again by address.
  const int slot = take_block_slot(new_size);
  if (slot == kNoSlot) return nullptr;
  BlockSlot& fresh = block_table().slots[slot];
  std::memcpy(fresh.block, old_block, copy_bytes);
  free_block(old_block);
  fresh.id = id;
  // The copy brought the old block's total length along with its header, so the new size is
  // written again.
  MemoryBlock::TotalLength::put(fresh.block, fresh.size);
  return fresh.block;
}

}  // namespace

BlockTable& block_table() { return memory_state().blocks; }

void* alloc_memory(std::uint32_t count, std::int16_t size) {
  // The product is formed in 64 bits, so it cannot wrap; a negative size gives a negative product,
  // refused below.
  const std::int64_t bytes = static_cast<std::int64_t>(count) * size;
  if (bytes == 0) return nullptr;
  if (bytes < 0 || static_cast<std::uint64_t>(bytes) > std::numeric_limits<std::size_t>::max()) {
    report_refused_allocation();
  }
  void* memory = os::system_alloc_zeroed(static_cast<std::size_t>(bytes));
  if (memory == nullptr) report_refused_allocation();
  return memory;
}

void free_memory(void* memory) { os::system_free(memory); }

void report_refused_allocation() {
  show_message_box("$Abort?", "$malloc failed");
  fatal_exit();
}

std::uint8_t* alloc_block(std::uint32_t size) {
  const int slot = take_block_slot(size);
  return slot == kNoSlot ? nullptr : block_table().slots[slot].block;
}

int free_block(std::uint8_t* block) {
  // A block outside the table is not freed, and the answer is then 500, which is no valid slot
  // number.
  const int slot = find_slot(block);
  if (slot == kNoSlot) return kBlockTableSlots;
  free_memory(block);
  block_table().slots[slot] = BlockSlot{};
  return slot;
}

std::uint8_t* grow_block(std::uint8_t* block, std::int16_t n) {
  if (n < 0) return nullptr;
  return grow_block_by(block, static_cast<std::uint32_t>(n));
}

std::uint8_t* grow_block_by(std::uint8_t* block, std::uint32_t n) {
  const int slot = find_slot(block);
  if (slot == kNoSlot) return nullptr;
  // Copied by value, since replace_block may move or clear the slot. After success the old pointer
  // is dead and callers must use the returned one; the added bytes are zero.
  const BlockSlot old = block_table().slots[slot];
  const std::uint32_t size = old.size;
  const std::uint64_t new_size = static_cast<std::uint64_t>(size) + n;
  if (new_size > std::numeric_limits<std::uint32_t>::max()) report_refused_allocation();
  return replace_block(block, old.id, static_cast<std::uint32_t>(new_size), size);
}

std::uint8_t* shrink_block(std::uint8_t* block, std::int16_t n) {
  const int slot = find_slot(block);
  if (slot == kNoSlot || n < 0) return nullptr;
  const BlockSlot old = block_table().slots[slot];
  const std::uint32_t size = old.size;
  const auto cut = static_cast<std::uint32_t>(n);
  // Comparing after taking off the header avoids unsigned wrap. Cutting 30 from kDataOffset + 50
  // bytes leaves kDataOffset + 20; cutting 50 or more leaves the header alone.
  const std::uint32_t new_size =
      size - MemoryBlock::kDataOffset > cut ? size - cut : static_cast<std::uint32_t>(MemoryBlock::kDataOffset);
  return replace_block(block, old.id, new_size, new_size);
}

// Null starts the walk in table order. A freed block is no longer found and ends the walk with
// null, so fetch the next block before freeing the current one.
std::uint8_t* next_block(const std::uint8_t* block) {
  int from = 0;
  if (block != nullptr) {
    const int slot = find_slot(block);
    if (slot == kNoSlot) return nullptr;
    from = slot + 1;
  }
  const BlockTable& table = block_table();
  for (int i = from; i < kBlockTableSlots; ++i) {
    if (table.slots[i].block != nullptr) return table.slots[i].block;
  }
  return nullptr;
}

std::uint16_t block_handle_id(const std::uint8_t* block) {
  const int slot = find_slot(block);
  return slot == kNoSlot ? 0 : block_table().slots[slot].id;
}

void shift_bytes_within(std::uint8_t* bytes, std::uint32_t length, std::uint32_t position, std::int16_t delta) {
  if (bytes == nullptr || position >= length) return;
  const std::uint32_t tail = length - position;
  // Opening a gap keeps the length, so the last bytes fall off: with length 10, position 4 and
  // delta 3, bytes 4 to 6 move to 7 to 9 and 4 to 6 become zero. A gap that reaches the end
  // changes nothing.
  if (delta > 0) {
    const auto gap = static_cast<std::uint32_t>(delta);
    if (tail <= gap) return;
    std::memmove(bytes + position + gap, bytes + position, tail - gap);
    std::memset(bytes + position, 0, gap);
    return;
  }
  // Widened before negating, so -32768 gives 32768. With length 10, position 4 and delta -3, bytes
  // 4 to 9 move to 1 to 6, overwriting what preceded them, and 7 to 9 become zero.
  const auto drop = static_cast<std::uint32_t>(-static_cast<std::int32_t>(delta));
  if (drop > position) return;
  std::memmove(bytes + position - drop, bytes + position, tail);
  std::memset(bytes + length - drop, 0, drop);
}

void shift_block_bytes(std::uint8_t* block, std::uint32_t position, std::int16_t delta) {
  const int slot = find_slot(block);
  if (slot == kNoSlot) return;
  shift_bytes_within(block, block_table().slots[slot].size, position, delta);
}

void release_all_runtime_memory() {
  close_all_panel_libraries();
  // Clearing each slot keeps later lookups from matching a freed address. The fill count stays, so
  // new blocks continue after it until compaction.
  for (BlockSlot& slot : block_table().slots) {
    free_memory(slot.block);
    slot = BlockSlot{};
  }
  release_object_area();
  installed<MemoryReleaseWatch>()->forget_released_memory();
}

}  // namespace wdx
