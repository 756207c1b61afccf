// Application libraries load from the runtime's folder or a ?DIR folder, never from the
// current directory.
#include <windows.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "runtime/window/system_library.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

namespace fs = std::filesystem;

// A null module stands for the running executable, as GetModuleFileNameA defines it. The string is
// cut to the returned length, so a failed call gives an empty path.
std::string module_path(void* module) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(module), path, MAX_PATH);
  return std::string(path, length);
}

// The exported mark tells the test's own library from any other module of that name. A null module
// gives false before GetProcAddress is reached, so a failed load needs no check of its own.
bool is_test_library(void* module) {
  return module != nullptr && GetProcAddress(static_cast<HMODULE>(module), "wdx_test_library_mark") != nullptr;
}

class LibrarySearch : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    // The library must lie beside the test executable. The assertion stops here if it does not,
    // since every test copies or loads it.
    built_ = fs::path(module_path(nullptr)).parent_path() / "wdxtlib.dll";
    ASSERT_TRUE(fs::exists(built_)) << built_;
    home_ = fs::current_path();
    // The process id keeps the folders of test programs running at the same time apart.
    root_ = fs::temp_directory_path() / ("wdx_library_search_" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ / "libs");
  }
  void TearDown() override {
    // The order matters: Windows refuses to delete a process's current directory or the file of a
    // loaded library, so both are let go before the folder is removed.
    test::set_option("DIR", nullptr);
    fs::current_path(home_);
    for (HMODULE module : loaded_) FreeLibrary(module);
    // The overload with an error code does not throw, so a leftover file cannot end the teardown
    // before the base class has its turn.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    test::FreshRuntime::TearDown();
  }
  // Each successful load is noted for TearDown to free; a null result is passed on to the test
  // unrecorded.
  void* load(const char* name) {
    void* module = load_library_searched(name);
    if (module != nullptr) loaded_.push_back(static_cast<HMODULE>(module));
    return module;
  }
  // Tests copy under a new name, because the original name would also be found beside the
  // executable.
  void place(const fs::path& folder, const char* name) { fs::copy_file(built_, folder / name); }

  fs::path built_, home_, root_;
  std::vector<HMODULE> loaded_;
};

TEST_F(LibrarySearch, TheRuntimesOwnFolderIsSearchedFirst) {
  void* module = load("wdxtlib.dll");
  ASSERT_TRUE(is_test_library(module));
  EXPECT_TRUE(fs::equivalent(module_path(module), built_));
}

TEST_F(LibrarySearch, ALibraryOnlyInTheCurrentDirectoryIsNotLoaded) {
  place(root_ / "work", "wdxtcwd.dll");
  fs::current_path(root_ / "work");
  EXPECT_EQ(load("wdxtcwd.dll"), nullptr);
  // Not even when ?DIR leads the search there.
  test::set_option("DIR", (root_ / "work").string().c_str());
  EXPECT_EQ(load("wdxtcwd.dll"), nullptr);
  test::set_option("DIR", ".");
  EXPECT_EQ(load("wdxtcwd.dll"), nullptr);
}

TEST_F(LibrarySearch, AFolderOfDirIsSearchedAfterTheRuntimesAndTheSystems) {
  place(root_ / "libs", "wdxtdir.dll");
  fs::current_path(root_ / "work");
  // Without ?DIR the name is found nowhere, so the later success must come from the option.
  EXPECT_EQ(load("wdxtdir.dll"), nullptr);
  test::set_option("DIR", (root_ / "libs").string().c_str());
  void* module = load("wdxtdir.dll");
  ASSERT_TRUE(is_test_library(module));
  EXPECT_TRUE(fs::equivalent(module_path(module), root_ / "libs" / "wdxtdir.dll"));
}

TEST_F(LibrarySearch, ANameWithAFolderLoadsNothing) {
  place(root_ / "libs", "wdxtdir.dll");
  fs::current_path(root_ / "work");
  // From the work folder, the relative and the full path both name the copy that exists, so a null
  // result means refusal and not a missing file. The third form has a drive but no backslash.
  for (const std::string& name : std::vector<std::string>{"..\\libs\\wdxtdir.dll", (root_ / "libs" / "wdxtdir.dll").string(),
                                 std::string("C:wdxtdir.dll")}) {
    EXPECT_EQ(load(name.c_str()), nullptr) << name;
  }
}

}  // namespace
}  // namespace wdx
