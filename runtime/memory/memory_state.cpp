#include "runtime/memory/memory_state.h"

namespace wdx {

namespace {
// Built before any code runs, so no call pays for a first-use check.
constinit MemoryState the_state;
}  // namespace

MemoryState& memory_state() { return the_state; }

}  // namespace wdx
