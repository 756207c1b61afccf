/*
 * Turns a library name into a list of full paths and loads the first that works. Each loader
 * passes its permitted folders to a candidate builder, which fixes their order, and hands the
 * result to load_first. A folder that cannot be read becomes an empty string, which
 * system_library_candidates leaves out.
 */
#include <windows.h>

#include <cstring>

#include "runtime/config/trace.h"
#include "runtime/window/file_request_hook.h"
#include "runtime/window/system_library.h"
#include "runtime/window/window_classes.h"

namespace wdx {

namespace {

std::string system_folder() {
  char folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  // A result of MAX_PATH or more is the size needed, not a length, so the folder counts as
  // unknown.
  return std::string(folder, length < MAX_PATH ? length : 0);
}

std::string runtime_folder() {
  char module_path[MAX_PATH] = {};
  const DWORD module_length =
      GetModuleFileNameA(static_cast<HMODULE>(runtime_module_instance()), module_path, MAX_PATH);
  std::string folder(module_path, module_length < MAX_PATH ? module_length : 0);
  // C:\app\rt.dll becomes C:\app; a path without a backslash becomes empty.
  folder.erase(folder.find_last_of('\\') == std::string::npos ? 0 : folder.find_last_of('\\'));
  return folder;
}

std::string current_folder() {
  char folder[MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
  return std::string(folder, length < MAX_PATH ? length : 0);
}

void* load_first(const std::vector<std::string>& paths, DWORD flags) {
  for (const std::string& path : paths) {
    // A missing file never reaches the loader; one that exists but fails to load only moves the
    // loop on.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    HMODULE library = LoadLibraryExA(path.c_str(), nullptr, flags);
    if (library != nullptr) return library;
  }
  return nullptr;
}

// The name as the runtime's file search finds it along ?DIR (the application's callback asked
// when it does not), empty when not found.
std::string searched_path(const char* name) {
  char found[MAX_PATH] = {};
  const std::size_t length = std::strlen(name);
  // The search writes its answer over the name in this buffer, so the name must fit with its
  // terminating zero.
  if (length >= sizeof found) return {};
  std::memcpy(found, name, length);
  if (open_file_with_request_hook(found, sizeof found, kCheckFileNameMode) != 0) return {};
  found[sizeof found - 1] = 0;
  return found;
}

}  // namespace

void* load_library_searched(const char* name) {
  if (name == nullptr) return nullptr;
  const std::vector<std::string> paths =
      application_library_candidates(runtime_folder(), system_folder(), searched_path(name), current_folder(), name);
  // Never the process's search order, which starts with the current directory.
  void* library = load_first(paths, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library != nullptr && trace_level() == 4) {
    char loaded[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(library), loaded, MAX_PATH);
    // A length of MAX_PATH means the path was cut short, and nothing is traced.
    if (length > 0 && length < MAX_PATH) {
      write_trace_line(loaded, length);
      write_trace_line("\n", 1);
    }
  }
  return library;
}

void* load_system_folder_library(const char* name) {
  // The empty runtime folder yields no candidate, which leaves the system folder alone.
  return load_first(system_library_candidates(system_folder(), std::string(), name), LOAD_WITH_ALTERED_SEARCH_PATH);
}

void* load_system_library(const char* name) {
  return load_first(system_library_candidates(system_folder(), runtime_folder(), name), LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace wdx
