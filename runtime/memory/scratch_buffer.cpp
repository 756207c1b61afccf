// The growable scratch buffer.
#include "runtime/memory/scratch_buffer.h"

#include <cstring>
#include <limits>

#include "runtime/memory/memory_blocks.h"
#include "runtime/memory/memory_state.h"

namespace wdx {

// Holds one allocation in the shared memory state and replaces it whole on each allocate or grow,
// so pointers into the old buffer must not be kept. A size of 0 stands for no buffer.
ScratchBuffer& scratch_buffer() { return memory_state().scratch_buffer; }

std::uint8_t* allocate_scratch_buffer(std::uint32_t size) {
  free_scratch_buffer();
  ScratchBuffer& buffer = scratch_buffer();
  buffer.data = static_cast<std::uint8_t*>(alloc_memory(size, 1));
  buffer.size = buffer.data != nullptr ? size : 0;
  return buffer.data;
}

void free_scratch_buffer() {
  ScratchBuffer& buffer = scratch_buffer();
  if (buffer.size == 0) return;
  free_memory(buffer.data);
  buffer = ScratchBuffer{};
}

std::uint8_t* grow_scratch_buffer(std::uint32_t n) {
  ScratchBuffer& buffer = scratch_buffer();
  // The sum is taken in 64 bits because a 32-bit one would wrap: 0xFFFFFFFF + 1 would become 0 and
  // pass as an empty request.
  const std::uint64_t new_size = static_cast<std::uint64_t>(buffer.size) + n;
  if (new_size > std::numeric_limits<std::uint32_t>::max()) report_refused_allocation();
  auto* data = static_cast<std::uint8_t*>(alloc_memory(static_cast<std::uint32_t>(new_size), 1));
  if (buffer.size != 0) std::memcpy(data, buffer.data, buffer.size);
  free_memory(buffer.data);
  buffer.data = data;
  buffer.size = static_cast<std::uint32_t>(new_size);
  return data;
}

}  // namespace wdx
