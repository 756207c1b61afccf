/*
 * Builds ordered lists of full paths for a library name by string work alone, without looking at
 * the disk. Both functions refuse a name that carries a path and join it to the two known folders
 * in opposite orders. The application list may add a path that a search has found, provided it is
 * absolute and does not lie in the current folder.
 */
#include "runtime/window/system_library.h"

namespace wdx {

namespace {

std::string joined(const std::string& folder, const std::string& name) {
  // An empty folder gives an empty path, which the callers leave out of their lists.
  if (folder.empty()) return {};
  const char last = folder.back();
  return last == '\\' || last == '/' ? folder + name : folder + '\\' + name;
}

bool is_absolute(const std::string& path) {
  // "C:\x" and "\\host\x" pass; "C:x" and "\x" do not, as they depend on the current drive or
  // folder.
  if (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) return true;
  return path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
}

char folded(char c) {
  if (c == '/') return '\\';
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The folder part of a path, separators and case folded, without its last separator.
std::string folder_key(const std::string& path, bool is_folder) {
  std::string key;
  for (const char c : path) key.push_back(folded(c));
  if (!is_folder) {
    const std::size_t last = key.find_last_of('\\');
    // A path without a separator has no folder part and gives an empty key.
    key.erase(last == std::string::npos ? 0 : last);
  }
  while (!key.empty() && key.back() == '\\') key.pop_back();
  return key;
}

}  // namespace

std::vector<std::string> application_library_candidates(const std::string& runtime_folder,
                                                        const std::string& system_folder,
                                                        const std::string& searched_path,
                                                        const std::string& current_folder, const std::string& name) {
  std::vector<std::string> paths;
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return paths;
  for (const std::string& folder : {runtime_folder, system_folder}) {
    std::string path = joined(folder, name);
    if (!path.empty()) paths.push_back(std::move(path));
  }
  // folder_key makes "C:/App/x.dll" and the folder "C:\App\" both "c:\app", so that searched path
  // would be left out.
  if (is_absolute(searched_path) && folder_key(searched_path, false) != folder_key(current_folder, true)) {
    paths.push_back(searched_path);
  }
  return paths;
}

std::vector<std::string> system_library_candidates(const std::string& system_folder,
                                                   const std::string& runtime_folder, const std::string& name) {
  std::vector<std::string> paths;
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return paths;
  // The system folder comes first here, the reverse of the application list.
  for (const std::string& folder : {system_folder, runtime_folder}) {
    std::string path = joined(folder, name);
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace wdx
