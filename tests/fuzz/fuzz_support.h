// What every fuzz target needs: a check that stops the run, and a library file of the
// process's own.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace wdx::fuzz {

inline void require(bool condition) {
  if (!condition) __builtin_trap();
}

// A panel library path in the temporary folder, named by the target and this process, so
// that parallel runs do not share a file; the file is removed at exit.
inline const std::string& library_path(const char* target) {
  static const std::string path = [target] {
    const char* folder = std::getenv("TMPDIR");
    std::string base = folder != nullptr && folder[0] != 0 ? folder : "/tmp";
    return base + "/wdx-" + target + "-fuzz-" + std::to_string(::getpid()) + ".pan";
  }();
  static const bool removed_at_exit = [] {
    std::atexit([] { std::remove(path.c_str()); });
    return true;
  }();
  (void)removed_at_exit;
  return path;
}

}  // namespace wdx::fuzz
