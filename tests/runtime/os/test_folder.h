// A fresh folder for a test of either build, removed with its contents. Its paths are in the
// runtime's form: folder, "\", name.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace wdx::test {

class TestFolder {
 public:
  TestFolder() {
    std::random_device random;
    const std::string name = "wdx-os-" + std::to_string(random()) + std::to_string(random());
    folder_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder_);
  }
  ~TestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  std::string path() const { return folder_.string(); }
  std::string file(const std::string& name) const { return path() + "\\" + name; }
  // The same place in the system's own form, for std::filesystem.
  std::filesystem::path native(const std::string& name) const { return folder_ / name; }
  void make_folder(const std::string& name) const { std::filesystem::create_directory(native(name)); }

 private:
  std::filesystem::path folder_;
};

}  // namespace wdx::test
