// The debug dump: appended in the current folder, and only when "?DBG" asks for it moved to a
// file made afresh in the user's temporary folder, never into a file that was there before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "runtime/os/platform.h"
#include "runtime/window/debug_dump.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/panelfile/library_test_files.h"

namespace wdx {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void dump(const std::string& text) { EXPECT_EQ(append_debug_dump(text.data(), text.size()), 0); }

class DebugDump : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    window_layer_state().debug_dump = {};
    home_ = fs::current_path();
    fs::create_directories(work_);
    fs::create_directories(temp_);
    fs::current_path(work_);
    for (const char* name : {"TMP", "TEMP", "TMPDIR"}) {
      saved_.push_back(os::environment_variable(name));
      os::set_environment_variable(name, temp_.string().c_str());
    }
  }
  void TearDown() override {
    test::set_option("DBG", nullptr);
    const char* names[] = {"TMP", "TEMP", "TMPDIR"};
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      os::set_environment_variable(names[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    fs::current_path(home_);
    window_layer_state().debug_dump = {};
    test::FreshRuntime::TearDown();
  }
  // The current folder's "wdx.dbg" cannot be a file: a folder of that name stands there.
  void block_current_folder() { fs::create_directories(work_ / "wdx.dbg"); }
  std::size_t temp_files() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(temp_), fs::directory_iterator()));
  }

  test::LibraryDirectory dir_;
  fs::path work_ = fs::path(dir_.file("work"));
  fs::path temp_ = fs::path(dir_.file("temp"));
  fs::path home_;
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(DebugDump, BuffersAreAppendedToTheCurrentFoldersFileWhole) {
  dump("first ");
  const std::string large(70000, 'x');  // more than one write's 65535 bytes
  dump(large);
  EXPECT_EQ(contents(work_ / "wdx.dbg"), "first " + large);
  EXPECT_EQ(temp_files(), 0u);
}

TEST_F(DebugDump, WithoutATraceOptionAnUnwritableFolderWritesNothingAnywhere) {
  block_current_folder();
  dump("lost");
  test::set_option("DBG", "1");  // error boxes only: no trace
  dump("lost");
  EXPECT_EQ(temp_files(), 0u);
}

TEST_F(DebugDump, WithATraceOptionTheDumpMovesToANewFileOfTheTemporaryFolderAndStaysThere) {
  block_current_folder();
  test::set_option("DBG", "2");
  dump("one ");
  dump("two");
  EXPECT_EQ(contents(temp_ / "wdx.dbg"), "one two");
  EXPECT_EQ(temp_files(), 1u);
}

TEST_F(DebugDump, AFileLeftInTheTemporaryFolderIsNeverWrittenInto) {
  block_current_folder();
  std::ofstream(temp_ / "wdx.dbg") << "planted";
  test::set_option("DBG", "4");
  dump("mine");
  EXPECT_EQ(contents(temp_ / "wdx.dbg"), "planted");
  EXPECT_EQ(contents(temp_ / "wdx1.dbg"), "mine");
}

TEST_F(DebugDump, ANullBufferWritesNothing) {
  EXPECT_EQ(append_debug_dump(nullptr, 10), 0);
  EXPECT_FALSE(fs::exists(work_ / "wdx.dbg"));
}

}  // namespace
}  // namespace wdx
