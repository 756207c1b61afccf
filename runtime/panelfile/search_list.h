// The "?DIR" directory list: entries separated by ";", each possibly holding environment
// variables written between two "%". Pure text work, shared by every searched open.
#pragma once

#include <cstddef>
#include <functional>

namespace wdx {

// The longest path the system takes, terminator included (its MAX_PATH).
inline constexpr std::size_t kMaxPathLength = 260;

// Looks an environment variable up: the value, or null when unset.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The directory list for a name, or null when the name holds "\" or ":", when the list
// value is null or empty, or when it is exactly "NULL".
const char* directory_search_list(const char* name, const char* dir_option_value);

// The next candidate path: the entry at position (environment variables replaced, nothing
// for an unset one), a "\" unless the entry ends with one, then the name. Answers 1 with the
// path in out (of out_size bytes) and the position past the entry's ";", 0 when the list is
// used up. A candidate that would not fit in out is skipped rather than cut.
int next_search_directory(const char* list, std::size_t& position, const char* name, char* out,
                          std::size_t out_size, const EnvironmentLookup& environment);

}  // namespace wdx
