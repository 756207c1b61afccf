#include "runtime/memory/memory_state.h"

namespace wdx {

MemoryState& memory_state() {
  static MemoryState state;
  return state;
}

}  // namespace wdx
