// What the operating-system file layer keeps for the process, all of it: the table of open
// files, the environment value buffer and the lock retry interval. Terminate's sweep
// (close_all_files) puts it back as a fresh process has it.
#pragma once

#include <cstddef>

#include "runtime/os/platform.h"

namespace wdx {

inline constexpr int kFileTableSlots = 20;

// The retry interval of lock_file_region, in milliseconds.
inline constexpr unsigned kLockRetryIntervalMs = 1000;

// The environment value buffer: values of 255 characters or more count as unset.
inline constexpr std::size_t kEnvironmentValueSize = 255;

struct FileLayerState {
  os::FileHandle handles[kFileTableSlots] = {};        // an empty handle: a free slot
  char environment_value[kEnvironmentValueSize] = {};  // overwritten by each lookup
  unsigned lock_retry_interval_ms = kLockRetryIntervalMs;

  bool operator==(const FileLayerState&) const = default;
};
FileLayerState& file_layer_state();

}  // namespace wdx
