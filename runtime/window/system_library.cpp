#include "runtime/window/system_library.h"

namespace wdx {

namespace {

std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return {};
  const char last = folder.back();
  return last == '\\' || last == '/' ? folder + name : folder + '\\' + name;
}

}  // namespace

std::vector<std::string> system_library_candidates(const std::string& system_folder,
                                                   const std::string& runtime_folder, const std::string& name) {
  std::vector<std::string> paths;
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return paths;
  for (const std::string& folder : {system_folder, runtime_folder}) {
    std::string path = joined(folder, name);
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace wdx
