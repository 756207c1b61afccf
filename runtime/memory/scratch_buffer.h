// The scratch buffer: one growable allocation, in which the panel library layer keeps the
// index area of the current library. This module owns the allocation.
#pragma once

#include <cstdint>

namespace wdx {

struct ScratchBuffer {
  std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
  bool operator==(const ScratchBuffer&) const = default;
};

ScratchBuffer& scratch_buffer();

// A zeroed buffer of size bytes in place of the previous one (which is freed); null for 0.
std::uint8_t* allocate_scratch_buffer(std::uint32_t size);

// Frees the buffer when its size is not 0.
void free_scratch_buffer();

// A new buffer n bytes longer holding the old contents, the added bytes zeroed; the old
// allocation is freed. A size beyond 32 bits is a refused allocation (fatal).
std::uint8_t* grow_scratch_buffer(std::uint32_t n);

}  // namespace wdx
