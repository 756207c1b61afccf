#include <windows.h>

#include "runtime/window/system_library.h"
#include "runtime/window/window_classes.h"

namespace wdx {

namespace {

std::string system_folder() {
  char folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  return std::string(folder, length < MAX_PATH ? length : 0);
}

void* load_first(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library != nullptr) return library;
  }
  return nullptr;
}

}  // namespace

void* load_system_folder_library(const char* name) {
  return load_first(system_library_candidates(system_folder(), std::string(), name));
}

void* load_system_library(const char* name) {
  char module_path[MAX_PATH] = {};
  const DWORD module_length =
      GetModuleFileNameA(static_cast<HMODULE>(runtime_module_instance()), module_path, MAX_PATH);
  std::string runtime_folder(module_path, module_length < MAX_PATH ? module_length : 0);
  runtime_folder.erase(runtime_folder.find_last_of('\\') == std::string::npos ? 0 : runtime_folder.find_last_of('\\'));
  return load_first(system_library_candidates(system_folder(), runtime_folder, name));
}

}  // namespace wdx
