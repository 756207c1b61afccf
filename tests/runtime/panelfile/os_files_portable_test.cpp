// The file layer in both builds: the rules for names that decide how each is searched, and
// the state it leaves behind. Options come from the environment and the trace only records
// (os_files_test_links.cpp).
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "runtime/common/build_config.h"
#include "runtime/os/platform.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/panelfile/private_temp_file.h"
#include "runtime/panelfile/search_list.h"
#include "tests/runtime/os/test_folder.h"
#include "tests/runtime/panelfile/os_files_test_links.h"

namespace wdx {
namespace {

const std::string kDirOption = std::string(kLibraryBuild ? "WDX" : "HDV") + "DIR";

// Sets (or, with nullopt, removes) an environment variable for the scope of a test.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::optional<std::string>& value)
      : name_(std::move(name)), saved_(os::environment_variable(name_.c_str())) {
    set(value);
  }
  ~ScopedVariable() { set(saved_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  void set(const std::optional<std::string>& value) {
    os::set_environment_variable(name_.c_str(), value ? value->c_str() : nullptr);
  }

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

class FileLayerBothBuilds : public testing::Test {
 protected:
  void SetUp() override {
    saved_directory_ = os::current_directory();
    ASSERT_TRUE(os::change_directory(folder_.path().c_str()));
    here_ = os::current_directory();
    test::traced_paths().clear();
  }
  void TearDown() override {
    close_all_files();
    os::change_directory(saved_directory_.c_str());
  }

  test::TestFolder folder_;
  ScopedVariable dir_option_{kDirOption, std::nullopt};
  std::string saved_directory_;
  std::string here_;  // the current directory during the test
};

// "\" and ":" end a folder or drive name alike in both builds ("/" is part of the name); a
// name that starts at a root or names a drive is looked for nowhere else.
TEST_F(FileLayerBothBuilds, WhatEndsAFolderNameAndHowEachNameIsSearched) {
  struct Case {
    const char* name;
    const char* listed;  // its candidate along the list "lst", or null: not searched there
    bool in_directories;  // looked for in the current directory and those after it
  };
  const Case cases[] = {
      {"x", "lst\\x", true},
      {"x.pan", "lst\\x.pan", true},
      {"a\\b", nullptr, true},
      {"a/b", "lst\\a/b", true},
      {"dir/", "lst\\dir/", true},
      {"c:b", nullptr, false},
      {"c:\\x", nullptr, false},
      {"c:/x", nullptr, false},
      {"\\x", nullptr, false},
      {"/x", "lst\\/x", false},
      {"\\\\server\\share\\x", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(names_a_folder(c.name), c.listed == nullptr);
    EXPECT_EQ(is_absolute_name(c.name), !c.in_directories);

    // Along "?DIR": the name as given, then the list's candidates.
    dir_option_.set("lst");
    test::traced_paths().clear();
    char name[kMaxPathLength] = {};
    std::strcpy(name, c.name);
    EXPECT_EQ(find_file_on_path(name, sizeof name, -1), -1);
    std::vector<std::string> expected{c.name};
    if (c.listed != nullptr) expected.emplace_back(c.listed);
    EXPECT_EQ(test::traced_paths(), expected);

    // The system's search: the name as given, then under the current directory first.
    dir_option_.set(std::nullopt);
    test::traced_paths().clear();
    EXPECT_EQ(open_file_searched(c.name, 0), kNoFileSlot);
    const std::vector<std::string>& traced = test::traced_paths();
    ASSERT_FALSE(traced.empty());
    EXPECT_EQ(traced.front(), c.name);
    if (c.in_directories) {
      ASSERT_GE(traced.size(), 2u);
      EXPECT_EQ(traced[1], here_ + "\\" + c.name);
    } else {
      EXPECT_EQ(traced.size(), 1u);
    }
  }
}

TEST_F(FileLayerBothBuilds, ListEntriesGetOneSeparatorBeforeTheName) {
  ScopedVariable variable("WDXOSTESTFOLDER", std::string("v/"));
  const char list[] = "lst;lst\\;lst/;c:;%WDXOSTESTFOLDER%;%WDXOSTESTFOLDER%sub";
  std::vector<std::string> candidates;
  char out[kMaxPathLength];
  for (std::size_t position = 0; next_search_directory(list, position, "x", out, sizeof out) == 1;) {
    candidates.emplace_back(out);
  }
  EXPECT_EQ(candidates, (std::vector<std::string>{"lst\\x", "lst\\x", "lst/\\x", "c:\\x", "v/\\x", "v/sub\\x"}));
}

TEST_F(FileLayerBothBuilds, FilesFoundUnderAListEntryOpenInBothBuilds) {
  folder_.make_folder("lst");
  const int created = create_file_searched(folder_.file("lst\\x.pan").c_str());
  ASSERT_NE(created, kNoFileSlot);
  EXPECT_EQ(write_file_handle(created, "panel", 5), 5);
  close_file_handle(created);

  dir_option_.set(folder_.file("missing") + ";lst");
  char name[kMaxPathLength] = "x.pan";
  EXPECT_EQ(find_file_on_path(name, sizeof name, -2), 0);
  EXPECT_STREQ(name, "lst\\x.pan");
  const int slot = open_file_searched("x.pan", 0);
  ASSERT_NE(slot, kNoFileSlot);
  char back[8] = {};
  EXPECT_EQ(read_file_handle(slot, back, sizeof back), 5);
  EXPECT_STREQ(back, "panel");
}

// Terminate's sweep: whatever was open, locked or looked up, the layer is then as a fresh
// process has it, and every slot it held can be had again.
TEST_F(FileLayerBothBuilds, ClosingEverythingLeavesTheLayerAsAFreshProcessHasIt) {
  ScopedVariable variable("WDXOSTESTFOLDER", std::string("value"));
  const std::string path = folder_.file("shared.pan");
  const int created = create_file_searched(path.c_str());
  ASSERT_EQ(created, 0);
  close_file_handle(created);
  std::vector<int> slots;
  for (int i = 0; i < kFileTableSlots - 1; ++i) {
    slots.push_back(open_file_searched(path.c_str(), kOpenReadWrite | kOpenShared));
  }
  slots.push_back(create_private_temp_file());
  for (int i = 0; i < kFileTableSlots; ++i) ASSERT_EQ(slots[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(open_file_searched(path.c_str(), kOpenShared), kNoFileSlot);
  lock_file_region(3);
  ASSERT_NE(get_environment_value("WDXOSTESTFOLDER"), nullptr);
  ASSERT_FALSE(file_layer_state() == FileLayerState{});

  close_all_files();
  EXPECT_TRUE(file_layer_state() == FileLayerState{});
  for (int slot = 0; slot < kFileTableSlots; ++slot) EXPECT_EQ(get_os_file_handle(slot), 0) << slot;

  // The lock went with its slot.
  const int again = open_file_searched(path.c_str(), kOpenReadWrite | kOpenShared);
  EXPECT_EQ(again, 0);
  const os::FileHandle other =
      os::open_existing_file(path.c_str(), os::Access::read_write, os::Sharing::others_read_write);
  EXPECT_TRUE(os::try_lock_region(other, 0, 1).locked);
  os::close_file(other);
}

}  // namespace
}  // namespace wdx
