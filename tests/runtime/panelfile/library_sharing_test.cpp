// Two programs that share one library, each writing and rewriting its own records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "runtime/panelfile/panel_library.h"
#include "tests/runtime/panelfile/library_test_files.h"
#include "tests/support/test_support.h"

namespace wdx {
namespace {

using test::read_record;
using test::record_bytes;
using test::record_name;

constexpr int kRecordsEach = 20;
constexpr int kRounds = 30;
constexpr int kWaitLimit = 60000;

std::string writer_record(const std::string& prefix, int i) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%03d", prefix.c_str(), i);
  return text;
}

// Lengths that go up and down from round to round, across the growth of the index.
std::vector<std::uint8_t> writer_data(const std::string& prefix, int round, int i) {
  const std::size_t length = 40 + static_cast<std::size_t>((round * 211 + i * 97) % 2500);
  return record_bytes(length, static_cast<unsigned>(prefix[0] * 100000 + round * 100 + i));
}

// args: the library's path, the prefix of this writer's names and the other's. The two go
// in step: after each record a writer waits until it sees the other's record of the same
// round and number, so their writes interleave and each reads what the other wrote. A
// writer that waits for the lock gets the "Cannot lock file" box after five tries; it is
// answered here.
WDX_CHILD_SCENARIO(library_writer) {
  if (args.size() != 3) return 2;
  test::MessageBoxWatcher boxes(IDOK);
  test::set_lock_retry_interval(1);
  if (test::open_library(args[0], true, true) != 0) return 10;
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < kRecordsEach; ++i) {
      const test::RecordName name = record_name(writer_record(args[1], i));
      const std::vector<std::uint8_t> data = writer_data(args[1], round, i);
      if (test::write_record(name, data) != 0) return 20;
      if (read_record(name).data != data) return 30;
      const test::RecordName other = record_name(writer_record(args[2], i));
      const std::vector<std::uint8_t> expected = writer_data(args[2], round, i);
      for (int wait = 0; read_record(other).data != expected; ++wait) {
        if (wait == kWaitLimit) return 40;
        Sleep(1);
      }
    }
  }
  close_all_panel_libraries();
  return 0;
}

TEST(LibrarySharing, TwoProgramsKeepTheirOwnRecordsInOneSharedLibrary) {
  test::TempDir dir;
  const std::string path = dir.file("shared.pan");
  test::reset_panel_libraries();
  ASSERT_EQ(test::create_library(path), 0);
  test::reset_panel_libraries();

  test::ChildOptions first;
  first.args = {path, "A", "B"};
  first.timeout_ms = 300000;
  test::ChildOptions second = first;
  second.args = {path, "B", "A"};
  test::ChildResult second_result;
  std::thread other([&] { second_result = test::run_child("library_writer", second); });
  const test::ChildResult first_result = test::run_child("library_writer", first);
  other.join();
  EXPECT_EQ(first_result.exit_code, 0) << first_result.output;
  EXPECT_EQ(second_result.exit_code, 0) << second_result.output;

  EXPECT_EQ(test::library_problem(path), "");
  // The two wrote in turns: in file order their records alternate.
  std::vector<test::IndexedArea> records;
  for (const test::IndexedArea& area : test::indexed_areas(path)) {
    if (!area.name.empty()) records.push_back(area);
  }
  std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
  int turns = 0;
  for (std::size_t i = 1; i < records.size(); ++i) turns += records[i].name[0] != records[i - 1].name[0];
  EXPECT_GT(turns, 5);

  ASSERT_EQ(test::open_library(path, false), 0);
  for (const std::string prefix : {"A", "B"}) {
    for (int i = 0; i < kRecordsEach; ++i) {
      EXPECT_EQ(read_record(record_name(writer_record(prefix, i))).data, writer_data(prefix, kRounds - 1, i))
          << prefix << i;
    }
  }
  test::reset_panel_libraries();
}

}  // namespace
}  // namespace wdx
