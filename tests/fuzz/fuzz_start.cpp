// Every fuzz target starts the runtime as the entry does, before its first input.
#include "runtime/entry/runtime_start.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wdx::install_runtime_layers();
  return 0;
}
