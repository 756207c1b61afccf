// What every fuzz target needs: a check that stops the run, files of the process's own, and
// the runtime's memory given back between inputs.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/memory/memory_blocks.h"
#include "runtime/memory/object_area.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"

namespace wdx::fuzz {

inline void require(bool condition) {
  if (!condition) __builtin_trap();
}

// A path in the temporary folder, named by the target and this process, so that parallel runs
// do not share a file; the file is removed at exit. One file per target.
inline const std::string& process_file(const char* target, const char* extension) {
  static const std::string path = [target, extension] {
    const char* folder = std::getenv("TMPDIR");
    std::string base = folder != nullptr && folder[0] != 0 ? folder : "/tmp";
    return base + "/wdx-" + target + "-fuzz-" + std::to_string(::getpid()) + extension;
  }();
  static const bool removed_at_exit = [] {
    std::atexit([] { std::remove(path.c_str()); });
    return true;
  }();
  (void)removed_at_exit;
  return path;
}

inline const std::string& library_path(const char* target) { return process_file(target, ".pan"); }

// Every block, object and panel of the last input gone.
inline void release_runtime_memory() {
  for (std::uint8_t* block = next_block(nullptr); block != nullptr; block = next_block(nullptr)) free_block(block);
  release_object_area();
  clear_current_objects();
  panel_store_state() = PanelStoreState{};
}

}  // namespace wdx::fuzz
