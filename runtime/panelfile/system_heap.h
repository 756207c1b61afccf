// The seam to the system heap. Every allocation of the runtime comes through here: moveable
// global memory on Windows, the C heap in the native build (runtime/os).
#pragma once

#include "runtime/os/platform.h"

namespace wdx {

// Zeroed memory that keeps its address until system_free; null when the system refuses.
using os::system_alloc_zeroed;

// Gives back memory from system_alloc_zeroed; null is ignored.
using os::system_free;

}  // namespace wdx
