// Libraries the window layer loads itself are taken by full path from the system folder or
// from the runtime's own folder, never found along the search order (which starts with the
// current directory, where anybody may have put a file of that name).
#pragma once

#include <string>
#include <vector>

namespace wdx {

// The full paths tried, in order: the system folder, then the runtime's own folder. A name
// with a folder or drive in it is refused (no candidates), and so are empty folders.
std::vector<std::string> system_library_candidates(const std::string& system_folder,
                                                   const std::string& runtime_folder, const std::string& name);

// The full paths tried for an application's own library (an image, custom-control or hook
// library), in order: the runtime's own folder, the system folder, then the full name the
// runtime's file search found (searched_path, empty when none) unless it is not absolute or
// lies in the current directory. A name with a folder or drive in it is refused.
std::vector<std::string> application_library_candidates(const std::string& runtime_folder,
                                                        const std::string& system_folder,
                                                        const std::string& searched_path,
                                                        const std::string& current_folder, const std::string& name);

// The library (an HMODULE), or null when neither folder holds it.
void* load_system_library(const char* name);
// An application library (an HMODULE) from application_library_candidates, its own
// dependencies looked for only beside it and in the system folder; at trace level 4 the path
// loaded is traced. Null when no candidate loads.
void* load_library_searched(const char* name);
// A library of the window system itself (an HMODULE), from the system folder only.
void* load_system_folder_library(const char* name);

}  // namespace wdx
