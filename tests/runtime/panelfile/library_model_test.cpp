// The library against a model: a map of names to bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/panelfile/panel_library.h"
#include "tests/runtime/panelfile/library_test_files.h"

namespace wdx {
namespace {

using test::library_problem;
using test::read_record;
using test::record_bytes;
using test::record_name;
using test::write_record;

// Pads with zeros to a fixed width ("M007"), so the names sort in the order of their numbers.
std::string numbered(const char* prefix, int n, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%0*d", prefix, digits, n);
  return text;
}

class LibraryModel : public ::testing::Test {
 protected:
  void SetUp() override {
    // These options come from the environment of whoever runs the tests; removing them gives each
    // test the same starting point.
    for (const char* option : {"FSW", "NLK", "FIL", "DIR"}) test::set_option_variable(option, nullptr);
    test::reset_panel_libraries();
    ASSERT_EQ(test::create_library(path_), 0);
  }
  // Runs before the fixture's members are destroyed, so the libraries are reset while their
  // directory object still exists.
  void TearDown() override { test::reset_panel_libraries(); }

  test::LibraryDirectory dir_;
  // Built from dir_, which therefore has to be declared first.
  std::string path_ = dir_.file("model.pan");
};

TEST_F(LibraryModel, RandomWritesRewritesDeletesAndReopensAllReadBack) {
  // More names than the 100 entries a new index holds, so the run can push the index into growing.
  constexpr int kNames = 130;
  constexpr int kSteps = 2000;
  std::map<std::string, std::vector<std::uint8_t>> model;
  // A fixed seed gives the same numbers on every platform, so a failing step can be repeated. An
  // added or removed call to pick changes all the steps after it.
  std::mt19937 random(1234567);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto some_length = [&]() -> std::size_t {
    const int kind = pick(100);
    if (kind == 0) return 0;
    // Lengths from 65530 to 69529 lie on both sides of 65536, where the record header changes from
    // 10 to 14 bytes.
    if (kind == 1) return 65530 + static_cast<std::size_t>(pick(4000));
    return 1 + static_cast<std::size_t>(pick(700));
  };
  int grown = 0;
  std::uint16_t last_index_size = kNewIndexSize;
  for (int step = 0; step < kSteps; ++step) {
    const std::string name = numbered("M", pick(kNames), 3);
    const auto known = model.find(name);
    const int action = pick(100);
    std::string what;
    if (action < 5) {
      what = "reopen";
      // Takes turns between a full reset with a new open and the library's own reopen; after
      // either one the file has to give back the same records.
      if (step % 2 == 0) {
        test::reset_panel_libraries();
        ASSERT_EQ(test::open_library(path_), 0);
      } else {
        ASSERT_EQ(reopen_current_library(), 0);
      }
    } else if (action < 20) {
      what = "delete " + name;
      ASSERT_EQ(delete_panel_record(record_name(name).data()), known != model.end() ? 0 : 1) << what;
      if (known != model.end()) model.erase(known);
    } else {
      std::size_t length = some_length();
      // Of the actions 20 to 99 that write, those below 65 change a known record by its old
      // length; the rest take a length unrelated to it.
      if (known != model.end() && action < 65) {
        const std::size_t old = known->second.size();
        const int change = action % 3;  // longer, shorter, the same
        if (change == 0) {
          length = old + 1 + static_cast<std::size_t>(pick(300));
        } else if (change == 1 && old > 0) {
          // Gives 0 to old - 1, which is always shorter. A record of length 0 can't shrink and
          // would make pick divide by zero, so it falls through to the same length.
          length = static_cast<std::size_t>(pick(static_cast<int>(old)));
        } else {
          length = old;
        }
      }
      what = "write " + name + " " + std::to_string(length);
      std::vector<std::uint8_t> data = record_bytes(length, static_cast<unsigned>(step));
      ASSERT_EQ(write_record(record_name(name), data), 0) << what;
      // A record of length 0 stays in the model too: it reads as absent, but deleting it must
      // still answer 0.
      model[name] = std::move(data);
    }
    const std::uint16_t index_size = PanelLibraryHeader::IndexSize::get(test::file_bytes(path_).data());
    if (index_size != last_index_size) ++grown;
    last_index_size = index_size;
    SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
    ASSERT_EQ(library_problem(path_), "");
    // Looks at all the names after each step, not just the one written, so damage to a neighbour
    // shows up in the step that caused it.
    for (int n = 0; n < kNames; ++n) {
      const std::string each = numbered("M", n, 3);
      const auto expected = model.find(each);
      const test::ReadBack back = read_record(record_name(each));
      // A record of no bytes reads as absent.
      const bool present = expected != model.end() && !expected->second.empty();
      ASSERT_EQ(back.found, present) << each;
      if (present) {
        ASSERT_EQ(back.data, expected->second) << each;
      }
    }
  }
  EXPECT_GT(grown, 0);  // the index has had to grow on the way
}

TEST_F(LibraryModel, TheIndexGrowsUpToItsCapAndRefusesThereWithTheFileUnchanged) {
  // A first record larger than the room left below the cap: the first growth reaches it.
  ASSERT_EQ(write_record(record_name("BIG"), record_bytes(64200, 1)), 0);
  // One less than the capacity, because "BIG" already has an entry.
  const int small_records = static_cast<int>(index_capacity(kMaxIndexSize)) - 1;
  for (int i = 0; i < small_records; ++i) {
    ASSERT_EQ(write_record(record_name(numbered("S", i, 4)), record_bytes(1, static_cast<unsigned>(i))), 0) << i;
    // "BIG" and S0000 to S0098 fill the 100 places of the new index, so S0099 sets off the growth.
    // By now it is done, and moving "BIG" away has taken the index to its cap in one go.
    if (i == 100) {
      const std::vector<std::uint8_t> bytes = test::file_bytes(path_);
      EXPECT_EQ(PanelLibraryHeader::IndexSize::get(bytes.data()), kMaxIndexSize);
      EXPECT_EQ(library_problem(path_), "");
    }
  }
  // The full library byte for byte, to compare with after the refused writes.
  const std::vector<std::uint8_t> full = test::file_bytes(path_);
  ASSERT_EQ(PanelLibraryHeader::EntryCount::get(full.data()), 4679);
  ASSERT_EQ(library_problem(path_), "");

  test::BoxCatcher boxes;
  EXPECT_EQ(write_record(record_name("NEW"), record_bytes(1, 0)), kLibraryWriteRefused);
  EXPECT_EQ(write_record(record_name("S0010"), {}), kLibraryWriteRefused);  // shorter: its tail needs an entry
  EXPECT_EQ(write_record(record_name("S0011"), record_bytes(2, 0)), kLibraryWriteRefused);  // longer: so does its old area
  // A refused write must leave nothing half done, neither in the index nor in the data.
  EXPECT_EQ(test::file_bytes(path_), full);
  const std::vector<std::string> seen = boxes.boxes();
  ASSERT_EQ(seen.size(), 3u);
  for (const std::string& box : seen) EXPECT_EQ(box, "Low index space warning: Please run compression program");

  // Deleting takes an entry out before it adds the free one; a free area that merges needs none.
  EXPECT_EQ(delete_panel_record(record_name("S0020").data()), 0);
  // The small records were written one after another, so the old area of S0021 touches the one
  // S0020 left and merges with it. In the same way the byte that S0019 gives up joins that free
  // area from below.
  EXPECT_EQ(write_record(record_name("S0021"), record_bytes(5, 21)), 0);
  EXPECT_EQ(write_record(record_name("S0019"), {}), 0);
  EXPECT_EQ(library_problem(path_), "");
  EXPECT_EQ(read_record(record_name("BIG")).data, record_bytes(64200, 1));
  EXPECT_EQ(read_record(record_name("S0021")).data, record_bytes(5, 21));
  EXPECT_FALSE(read_record(record_name("S0020")).found);
  for (int i = 0; i < small_records; i += 97) {
    if (i == 19 || i == 20 || i == 21) continue;
    EXPECT_EQ(read_record(record_name(numbered("S", i, 4))).data, record_bytes(1, static_cast<unsigned>(i))) << i;
  }
}

}  // namespace
}  // namespace wdx
