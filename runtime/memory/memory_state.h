// What the memory layer holds for the process: the block table, the object area and the
// scratch buffer.
#pragma once

#include "runtime/memory/memory_blocks.h"
#include "runtime/memory/object_area.h"
#include "runtime/memory/scratch_buffer.h"

namespace wdx {

struct MemoryState {
  BlockTable blocks;
  ObjectArea object_area;
  ScratchBuffer scratch_buffer;
  bool operator==(const MemoryState&) const = default;
};

MemoryState& memory_state();

}  // namespace wdx
