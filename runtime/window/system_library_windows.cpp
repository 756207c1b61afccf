#include <windows.h>

#include "runtime/window/system_library.h"
#include "runtime/window/window_classes.h"

namespace wdx {

void* load_system_library(const char* name) {
  char system_folder[MAX_PATH] = {};
  const UINT system_length = GetSystemDirectoryA(system_folder, MAX_PATH);
  char module_path[MAX_PATH] = {};
  const DWORD module_length =
      GetModuleFileNameA(static_cast<HMODULE>(runtime_module_instance()), module_path, MAX_PATH);
  std::string runtime_folder(module_path, module_length < MAX_PATH ? module_length : 0);
  runtime_folder.erase(runtime_folder.find_last_of('\\') == std::string::npos ? 0 : runtime_folder.find_last_of('\\'));
  const std::string system(system_folder, system_length < MAX_PATH ? system_length : 0);
  for (const std::string& path : system_library_candidates(system, runtime_folder, name)) {
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library != nullptr) return library;
  }
  return nullptr;
}

}  // namespace wdx
