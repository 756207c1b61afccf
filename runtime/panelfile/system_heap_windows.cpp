// The system heap of the Windows build: moveable global memory, locked for its whole life.
#include "runtime/panelfile/system_heap.h"

#include <windows.h>

namespace wdx {

void* system_alloc_zeroed(std::size_t bytes) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (handle == nullptr) return nullptr;
  void* memory = GlobalLock(handle);
  if (memory == nullptr) GlobalFree(handle);
  return memory;
}

void system_free(void* memory) {
  if (memory == nullptr) return;
  HGLOBAL handle = GlobalHandle(memory);
  if (handle == nullptr) return;
  GlobalUnlock(handle);
  GlobalFree(handle);
}

}  // namespace wdx
