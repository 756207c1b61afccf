// The seam to the system heap. Every allocation of the runtime comes through here, so the
// Windows build can use moveable global memory and the native build the C heap.
#pragma once

#include <cstddef>

namespace wdx {

// Zeroed memory that keeps its address until system_free; null when the system refuses.
void* system_alloc_zeroed(std::size_t bytes);

// Gives back memory from system_alloc_zeroed; null is ignored.
void system_free(void* memory);

}  // namespace wdx
