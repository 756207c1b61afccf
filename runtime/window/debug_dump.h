// The debug dump of the copy-book generator: buffers appended to "wdx.dbg" in the current
// folder. When that file can be neither opened nor made, and only when "?DBG" asks for a
// trace, the dump goes to a file of its own in the user's temporary folder instead, created
// afresh (never into a file someone else left there), and stays there for later calls.
#pragma once

#include <array>
#include <cstddef>

namespace wdx {

struct DebugDumpState {
  std::array<char, 260> fallback_path{};  // empty until the dump moved to the temporary folder
  bool operator==(const DebugDumpState&) const = default;
};

// Appends the bytes; bad or unwritable input writes nothing. 0.
int append_debug_dump(const void* buffer, std::size_t length);

}  // namespace wdx
