// The system heap of the native build (sanitizers, fuzzing): the C heap.
#include "runtime/panelfile/system_heap.h"

#include <cstdlib>

namespace wdx {

void* system_alloc_zeroed(std::size_t bytes) { return std::calloc(1, bytes); }

void system_free(void* memory) { std::free(memory); }

}  // namespace wdx
