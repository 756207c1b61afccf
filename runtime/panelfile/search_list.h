// The "?DIR" directory list: entries separated by ";", each possibly holding environment
// variables written between two "%"; and the rules for names that every search follows, in
// both builds alike. Pure text work, shared by every searched open.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "runtime/os/platform.h"

namespace wdx {

using os::kMaxPathLength;

// A name holding "\" or ":" names its own folder or drive; both builds read names as
// Windows writes them.
inline constexpr char kFolderNameEnds[] = "\\:";

// A name with a folder or a drive in it; such a name is never searched along "?DIR".
bool names_a_folder(const char* name);
// A name that starts at a root ("\x", "/x", "\\server\share") or names a drive ("c:x" as
// well as "c:\x"): the system's search takes it as it is, in no other directory.
bool is_absolute_name(const char* name);
// folder, a "\" unless the folder already ends in a separator, and the name, into out (of
// out_size bytes); false for an empty folder or when the path would not fit.
bool join_folder_and_name(std::string_view folder, const char* name, char* out, std::size_t out_size);

// Looks an environment variable up: the value, or null when unset.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The directory list for a name, or null when the name names a folder, when the list value
// is null or empty, or when it is exactly "NULL".
const char* directory_search_list(const char* name, const char* dir_option_value);

// The next candidate path: the entry at position (environment variables replaced, nothing
// for an unset one), a "\" unless the entry ends in a separator, then the name. Answers 1
// with the path in out (of out_size bytes) and the position past the entry's ";", 0 when
// the list is used up. A candidate that would not fit in out is skipped rather than cut.
int next_search_directory(const char* list, std::size_t& position, const char* name, char* out,
                          std::size_t out_size, const EnvironmentLookup& environment);

}  // namespace wdx
