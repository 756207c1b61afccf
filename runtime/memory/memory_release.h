// Who must forget what pointed into runtime memory when all of it is released: the model's
// current window, panel and field. The model installs itself at start-up.
#pragma once

#include "runtime/common/installed.h"

namespace wdx {

class MemoryReleaseWatch {
 public:
  virtual ~MemoryReleaseWatch() = default;

  // Called after every block and the object area were given back.
  virtual void forget_released_memory() {}
};

inline MemoryReleaseWatch& memory_release_watch() { return *installed<MemoryReleaseWatch>(); }

}  // namespace wdx
