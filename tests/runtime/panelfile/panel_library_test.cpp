/*
 * Exercises the panel library through real files in a temporary directory: tests write, read, walk
 * and delete records, then compare the answers with the bytes on disk. The table of open
 * libraries, the current slot and cached options are process-wide, so the fixture resets them
 * around each test. Most tests build a library with library_with, which leaves it open and
 * current. Those that patch the bytes by hand first reset the table, edit the file and open it
 * again, so that the index is loaded from the changed bytes. Expected offsets follow from the
 * layout: a new library's index ends at 1416, and a short record takes 10 header bytes plus its
 * data.
 */
#include "runtime/panelfile/panel_library.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "runtime/common/build_config.h"
#include "runtime/common/byte_layout.h"
#include "tests/runtime/panelfile/library_test_files.h"

namespace wdx {
namespace {

using test::indexed_areas;
using test::IndexedArea;
using test::library_problem;
using test::read_record;
using test::record_bytes;
using test::record_name;
using test::RecordName;
using test::write_record;

// Three digits with leading zeros make the order of the names equal the order of the numbers up to
// 999, so R000 comes first in the index and R100 last. The 16 bytes cover the prefixes used here;
// snprintf would cut a longer text.
std::string numbered(const char* prefix, int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%03d", prefix, n);
  return text;
}

class PanelLibrary : public ::testing::Test {
 protected:
  // The options are cleared before the reset, so that nothing read during or after it comes from
  // the caller's environment or from an earlier test.
  void SetUp() override {
    for (const char* option : {"FSW", "NLK", "FIL", "DIR"}) test::set_option_variable(option, nullptr);
    test::reset_panel_libraries();
  }
  void TearDown() override {
    // Libraries are closed here, while dir_ still exists: the test framework destroys the
    // fixture's members after TearDown.
    test::reset_panel_libraries();
    for (const char* option : {"FSW", "NLK", "FIL"}) test::set_option_variable(option, nullptr);
  }

  // A new library with records of the given names and lengths, written in that order.
  std::string library_with(const std::string& file, const std::vector<std::pair<std::string, std::size_t>>& records) {
    const std::string path = dir_.file(file);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns the
    // path. A failure here is reported, but the test goes on.
    EXPECT_EQ(test::create_library(path), 0);
    for (std::size_t i = 0; i < records.size(); ++i) {
      // The record's position is the seed of its bytes, so tests can name the expected data
      // without keeping it: the second record of 20 bytes is record_bytes(20, 1).
      EXPECT_EQ(write_record(record_name(records[i].first), record_bytes(records[i].second, static_cast<unsigned>(i))), 0);
    }
    // The library stays open and becomes the current one. A test that edits the file or opens it
    // in another mode must call reset_panel_libraries first.
    return path;
  }

  // Declared as a member so that it is there before SetUp and outlives TearDown.
  test::LibraryDirectory dir_;
};

TEST_F(PanelLibrary, CreateWritesAnEmptyLibraryAndMakesItCurrent) {
  const std::string path = dir_.file("new.pan");
  ASSERT_EQ(test::create_library(path), 0);
  EXPECT_EQ(test::file_bytes(path), new_library_image());
  EXPECT_EQ(current_library_slot(), 0);
  // A length of 0 is the answer for a name that is not found.
  EXPECT_EQ(find_panel_record(record_name("ANY").data()), 0u);
}

TEST_F(PanelLibrary, HoldsAHundredEntriesAndTheHundredAndFirstGrowsTheIndex) {
  const std::string path = dir_.file("grow.pan");
  ASSERT_EQ(test::create_library(path), 0);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(write_record(record_name(numbered("R", i)), record_bytes(20, i)), 0);
  std::vector<std::uint8_t> bytes = test::file_bytes(path);
  // The index size counts from offset 10: 6 bytes for the entry count and the end of data, then 14
  // bytes an entry, so 6 + 100 * 14 = 1406. The data begins at 10 + 1406 = 1416.
  EXPECT_EQ(PanelLibraryHeader::IndexSize::get(bytes.data()), 1406);
  EXPECT_EQ(PanelLibraryHeader::EndOfData::get(bytes.data()), 1416u + 100 * 30);

  ASSERT_EQ(write_record(record_name("R100"), record_bytes(20, 100)), 0);
  bytes = test::file_bytes(path);
  // One more entry needs 14 bytes, but the index grows by the whole area of the record behind it,
  // 10 + 20 = 30 bytes. A second extra entry would fit too, with 2 bytes to spare.
  EXPECT_EQ(PanelLibraryHeader::IndexSize::get(bytes.data()), 1406 + 30);
  EXPECT_EQ(PanelLibraryHeader::EntryCount::get(bytes.data()), 101);
  // The old end, 4416, plus 30 bytes for R000 at its new place and 30 for R100.
  EXPECT_EQ(PanelLibraryHeader::EndOfData::get(bytes.data()), 4416u + 30 + 30);
  const std::vector<IndexedArea> areas = indexed_areas(path);
  ASSERT_EQ(areas.size(), 101u);
  EXPECT_EQ(areas.front(), (IndexedArea{"R000    ", 4416, 20}));  // the first record moved to the end
  EXPECT_EQ(areas.back(), (IndexedArea{"R100    ", 4446, 20}));
  EXPECT_EQ(library_problem(path), "");
  // Reading all 101 records back shows that moving R000 and shifting the index harmed neither the
  // moved record nor its neighbours.
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(read_record(record_name(numbered("R", i))).data, record_bytes(20, i));
}

// 65536 is the first length that does not fit the 16-bit field; 65535 still has the short header,
// as the last case of the next test shows.
TEST_F(PanelLibrary, ARecordOf65536BytesHasTheLongHeader) {
  const std::string path = library_with("long.pan", {{"BIG", 65536}});
  const std::vector<std::uint8_t> bytes = test::file_bytes(path);
  const std::uint8_t* entry = bytes.data() + PanelLibraryHeader::kSize;
  // The entry splits the length: bits 16 to 19 are the top four bits of the location, above the
  // 28-bit offset, and the low 16 bits have their own field. 65536 is 0x10000, so the top part is
  // 1 and the low part 0.
  EXPECT_EQ(PanelLibraryIndexEntry::Location::get(entry) >> 28, 1u);
  EXPECT_EQ(PanelLibraryIndexEntry::LengthLow::get(entry), 0);
  const std::uint8_t* header = bytes.data() + 1416;
  // A short length of 0 says that a 32-bit length follows, which makes the header 14 bytes instead
  // of 10.
  EXPECT_EQ(PanelLibraryRecordHeader::ShortLength::get(header), 0);
  EXPECT_EQ(PanelLibraryRecordHeader::LongLength::get(header), 65536u);
  EXPECT_EQ(bytes.size(), 1416u + 14 + 65536);
  EXPECT_EQ(read_record(record_name("BIG")).data, record_bytes(65536, 0));
  EXPECT_EQ(library_problem(path), "");
}

// A, B, C, D of 20 bytes each (30 with their headers) from 1416 on, then the steps; a
// length of -1 deletes.
TEST_F(PanelLibrary, RewritesAndDeletesLeaveFreeAreasMergedWithTheirNeighbours) {
  struct Step {
    const char* name;
    long length;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<IndexedArea> free;
  };
  // At the start A lies at 1416, B at 1446, C at 1476 and D at 1506, and the data ends at 1536. In
  // the third case B shrinks to 10 + 5 bytes, so its tail runs from 1461 to 1476. In the fifth,
  // B's 30 bytes join A's area to give 1416, 60, while C's area behind stays separate. In the
  // last, E shrinks from 14 + 65536 to 10 + 65535 bytes: one data byte and four header bytes are
  // freed.
  const Case cases[] = {
      {"a longer record leaves its old area", {{"B", 40}}, {{"", 1446, 30}}},
      {"next to a free area the two merge", {{"A", -1}, {"B", 40}}, {{"", 1416, 60}}},
      {"a shorter record leaves its tail", {{"B", 5}}, {{"", 1461, 15}}},
      {"the tail merges with the free area behind", {{"C", -1}, {"B", 5}}, {{"", 1461, 45}}},
      {"free on both sides: the lower one takes it", {{"A", -1}, {"C", -1}, {"B", -1}}, {{"", 1416, 60}, {"", 1476, 30}}},
      {"an equal record stays in place", {{"B", 20}}, {}},
      {"a long header turning short frees four bytes more", {{"E", 65536}, {"E", 65535}}, {{"", 1536 + 65545, 5}}},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::reset_panel_libraries();
    // Each case has a file of its own, so free areas left by one case cannot show up in the next.
    const std::string path = library_with("merge" + std::to_string(run++) + ".pan", {{"A", 20}, {"B", 20}, {"C", 20}, {"D", 20}});
    std::map<std::string, std::vector<std::uint8_t>> expected;
    for (const char* name : {"A", "B", "C", "D"}) expected[name] = read_record(record_name(name)).data;
    unsigned seed = 100;
    for (const Step& step : c.steps) {
      if (step.length < 0) {
        ASSERT_EQ(delete_panel_record(record_name(step.name).data()), 0);
        expected.erase(step.name);
      } else {
        // Seeds from 100 on keep rewritten data apart from the first contents, which use seeds 0
        // to 3; a write that left the old bytes in place would be noticed even at an equal length.
        expected[step.name] = record_bytes(static_cast<std::size_t>(step.length), seed++);
        ASSERT_EQ(write_record(record_name(step.name), expected[step.name]), 0);
      }
    }
    EXPECT_EQ(test::free_areas(path), c.free);
    EXPECT_EQ(library_problem(path), "");
    for (const char* name : {"A", "B", "C", "D", "E"}) {
      const auto found = expected.find(name);
      // A deleted name, and E in the cases that never write it, must read as empty.
      EXPECT_EQ(read_record(record_name(name)).data, found != expected.end() ? found->second : std::vector<std::uint8_t>{})
          << name;
    }
  }
}

TEST_F(PanelLibrary, AnEqualRewriteTouchesOnlyTheRecordsBytes) {
  const std::string path = library_with("equal.pan", {{"A", 20}, {"B", 20}});
  const std::vector<std::uint8_t> before = test::file_bytes(path);
  ASSERT_EQ(write_record(record_name("A"), record_bytes(20, 77)), 0);
  const std::vector<std::uint8_t> after = test::file_bytes(path);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    // A's header takes 1416 to 1425 and its data 1426 to 1445. Everything outside the data,
    // including the index and the header, must be the same as before.
    if (i < 1426 || i >= 1446) {
      ASSERT_EQ(after[i], before[i]) << i;
    }
  }
}

TEST_F(PanelLibrary, AShorterRewriteThatGrowsTheIndexKeepsTheRecordItMoved) {
  const std::string path = dir_.file("moved.pan");
  ASSERT_EQ(test::create_library(path), 0);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(write_record(record_name(numbered("R", i)), record_bytes(20, i)), 0);
  // R000 lies right behind the full index: its tail needs an entry, and the room for it
  // moves R000 itself.
  ASSERT_EQ(write_record(record_name("R000"), record_bytes(10, 500)), 0);
  EXPECT_EQ(read_record(record_name("R000")).data, record_bytes(10, 500));
  // The index is sorted and a free entry's name is zero bytes, so the free entry comes first and
  // R000 is at position 1.
  EXPECT_EQ(indexed_areas(path)[1], (IndexedArea{"R000    ", 4416, 10}));
  // The tail must be reckoned from the new place: R000 moves to 4416, now takes 10 + 10 bytes, and
  // leaves 10 bytes at 4436. Reckoned from the old place, it would lie at 1436, inside the grown
  // index.
  EXPECT_EQ(test::free_areas(path), (std::vector<IndexedArea>{{"", 4436, 10}}));
  EXPECT_EQ(library_problem(path), "");
  for (int i = 1; i < 100; ++i) EXPECT_EQ(read_record(record_name(numbered("R", i))).data, record_bytes(20, i));
}

TEST_F(PanelLibrary, NamesThatBeginWithAZeroByteAreRefused) {
  const std::string path = library_with("zero.pan", {{"A", 20}, {"B", 20}});
  ASSERT_EQ(delete_panel_record(record_name("A").data()), 0);  // a free entry of eight zero bytes
  const std::vector<std::uint8_t> before = test::file_bytes(path);
  // The free entry left by A has the same eight zero bytes as the first name, so a plain search of
  // the index would match it and hand out a free area as a record. The second name shows that a
  // zero in the first byte is enough to be refused.
  for (const RecordName& name : {RecordName{}, RecordName{0, 'A', 'B', 'C', ' ', ' ', ' ', ' '}}) {
    EXPECT_EQ(find_panel_record(name.data()), 0u);
    std::vector<std::uint8_t> buffer(100);
    EXPECT_EQ(read_panel_record(name.data(), buffer.data(), 100), 0u);
    EXPECT_EQ(write_panel_record(name.data(), buffer.data(), 100), kLibraryNotFound);
    EXPECT_EQ(delete_panel_record(name.data()), kLibraryNotFound);
  }
  EXPECT_EQ(test::file_bytes(path), before);
}

TEST_F(PanelLibrary, OpenRefusesAnIndexThatDoesNotHoldTogether) {
  const std::string good = library_with("good.pan", {{"GOOD", 20}});
  const std::string source = library_with("source.pan", {{"A", 20}, {"B", 20}});
  test::reset_panel_libraries();
  const std::vector<std::uint8_t> base = test::file_bytes(source);
  struct Case {
    const char* what;
    std::size_t offset;  // where the bytes go; past the end: the file is cut there
    std::vector<std::uint8_t> bytes;
  };
  // Offsets 8, 10 and 12 hold the index size S, the entry count and the end of data; the first
  // entry starts at 16, with its location at + 8 and its length at + 12. The source file is 1476
  // bytes long. S of 0x07D0 = 2000 would end the index at 2010, and 0x1388 = 5000 puts an offset
  // or a length past the file. 'C' written over A's name puts it before B.
  const Case cases[] = {
      {"S below 6", 8, {5, 0}},
      {"S above 65516", 8, {0xED, 0xFF}},
      {"S past the end of the file", 8, {0xD0, 0x07}},
      {"more entries than S holds", 10, {101, 0}},
      {"an entry past the file", 16 + 8, {0x88, 0x13, 0, 0}},
      {"an entry inside the index", 16 + 8, {100, 0, 0, 0}},
      {"a length past the file", 16 + 12, {0x88, 0x13}},
      {"end of data inside the index", 12, {0, 1, 0, 0}},
      {"names out of order", 16, {'C'}},
      {"a name that begins with a zero byte", 16, {0}},
      {"not marked as a library", 3, {1}},
      {"cut in the header", 6, {}},
  };
  // A sound library is open and current while the bad ones are tried, so that each case can check
  // that a refused open leaves it current and readable.
  ASSERT_EQ(test::open_library(good), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = base;
    // An empty byte list means the file is cut to offset bytes. Six bytes are fewer than the 16 of
    // the header.
    if (c.bytes.empty()) {
      bytes.resize(c.offset);
    } else {
      std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
    }
    const std::string path = dir_.file("bad.pan");
    test::write_file_bytes(path, bytes);
    EXPECT_EQ(test::open_library(path), kLibraryCannotOpen);
    EXPECT_EQ(current_library_slot(), 0);
    EXPECT_EQ(read_record(record_name("GOOD")).data, record_bytes(20, 0));
  }
}

TEST_F(PanelLibrary, ALibraryWhoseAreasOverlapIsReadButNotWritten) {
  const std::string path = library_with("overlap.pan", {{"A", 20}, {"B", 20}});
  test::reset_panel_libraries();
  std::vector<std::uint8_t> bytes = test::file_bytes(path);
  // The new offset, 1436, falls in A's area, which runs from 1416 to 1446. The top four bits stay
  // 0, so the entry's length is still 20.
  put_u32le(bytes.data() + 16 + 14 + 8, 1416 + 20);  // B's entry inside A's area
  test::write_file_bytes(path, bytes);
  // Overlap is no reason to refuse the open, since records can still be read. Changes are refused
  // even for A and B themselves, because reusing or freeing an area here could destroy bytes of
  // another record.
  ASSERT_EQ(test::open_library(path), 0);
  EXPECT_EQ(read_record(record_name("A")).data, record_bytes(20, 0));
  EXPECT_EQ(write_record(record_name("C"), record_bytes(5, 1)), kLibraryWriteRefused);
  EXPECT_EQ(write_record(record_name("A"), record_bytes(5, 1)), kLibraryWriteRefused);
  EXPECT_EQ(delete_panel_record(record_name("B").data()), kLibraryWriteRefused);
  EXPECT_EQ(test::file_bytes(path), bytes);
}

TEST_F(PanelLibrary, OpenAnswersOneForNoFileAndTwoForWhatIsNoLibrary) {
  test::write_file_bytes(dir_.file("text.txt"), {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'});
  std::filesystem::create_directory(dir_.file("folder"));
  EXPECT_EQ(test::open_library(dir_.file("missing.pan")), kLibraryNotFound);
  EXPECT_EQ(test::open_library(dir_.file("text.txt")), kLibraryCannotOpen);
  EXPECT_EQ(test::open_library(dir_.file("folder")), kLibraryCannotOpen);
  // With nothing open before, a failed open leaves no library current.
  EXPECT_EQ(current_library_slot(), -1);
}

TEST_F(PanelLibrary, ARecordWhoseHeaderDoesNotMatchItsEntryReadsEmpty) {
  const std::string path = library_with("header.pan", {{"A", 20}, {"B", 20}});
  test::reset_panel_libraries();
  std::vector<std::uint8_t> bytes = test::file_bytes(path);
  bytes[1416] = 'X';  // A's header names another record
  bytes[1446 + 8] = 21;  // B's header gives another length
  test::write_file_bytes(path, bytes);
  ASSERT_EQ(test::open_library(path), 0);
  for (const char* name : {"A", "B"}) {
    // The length comes from the index alone, so it is still 20. The read also compares the
    // record's own header with the entry, and answers 0 when name or length differ.
    EXPECT_EQ(find_panel_record(record_name(name).data()), 20u);
    std::vector<std::uint8_t> buffer(20, 0xEE);
    EXPECT_EQ(read_panel_record(record_name(name).data(), buffer.data(), 20), 0u);
  }
}

TEST_F(PanelLibrary, AShortRecordBehindALongHeaderReads) {
  const std::string path = library_with("longform.pan", {{"A", 20}});
  test::reset_panel_libraries();
  std::vector<std::uint8_t> bytes = test::file_bytes(path);
  // The data is copied out before the resize below cuts it off; the resize keeps only the eight
  // bytes of the record's name.
  std::vector<std::uint8_t> record(bytes.begin() + 1416 + 10, bytes.end());
  bytes.resize(1416 + 8);
  const std::uint8_t long_header[] = {0, 0, 20, 0, 0, 0};  // u16 0, then the u32 length
  bytes.insert(bytes.end(), std::begin(long_header), std::end(long_header));
  bytes.insert(bytes.end(), record.begin(), record.end());
  // The longer header moves the end by four bytes, to 1416 + 14 + 20 = 1450. The index entry needs
  // no change, as it holds the start and the data length but not the form of the header.
  PanelLibraryHeader::EndOfData::put(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  test::write_file_bytes(path, bytes);
  ASSERT_EQ(test::open_library(path), 0);
  EXPECT_EQ(read_record(record_name("A")).data, record_bytes(20, 0));
}

TEST_F(PanelLibrary, AReadChecksTheEntryAgainstTheFile) {
  const std::string path = library_with("cut.pan", {{"A", 20}, {"B", 200}});
  std::error_code error;
  // The library stays open with its index in memory. B's area runs from 1446 to 1656 and the file
  // now ends at 1546, so a correct index entry alone is not enough: the read has to look at the
  // file's present size. A lies before the cut and still reads.
  std::filesystem::resize_file(path, 1416 + 30 + 100, error);
  if (error) GTEST_SKIP() << "the open library's file cannot be cut here";
  std::vector<std::uint8_t> buffer(200);
  EXPECT_EQ(read_panel_record(record_name("B").data(), buffer.data(), 200), 0u);
  EXPECT_EQ(read_record(record_name("A")).data, record_bytes(20, 0));
}

TEST_F(PanelLibrary, RecordsTheFormatCannotHoldAreRefusedBeforeAnythingIsWritten) {
  const std::string path = library_with("limits.pan", {{"A", 20}});
  const std::vector<std::uint8_t> before = test::file_bytes(path);
  // 0x100000 is the first length that needs more than the entry's 4 + 16 = 20 bits. It is refused
  // for a new name and for an existing one, whose old record must survive.
  EXPECT_EQ(write_record(record_name("HUGE"), std::vector<std::uint8_t>(0x100000, 1)), kLibraryWriteRefused);
  EXPECT_EQ(write_record(record_name("A"), std::vector<std::uint8_t>(0x100000, 1)), kLibraryWriteRefused);
  EXPECT_EQ(test::file_bytes(path), before);
  EXPECT_EQ(find_panel_record(record_name("HUGE").data()), 0u);

  // A library whose end of data lies just below the 28-bit offsets.
  test::reset_panel_libraries();
  std::vector<std::uint8_t> high = new_library_image();
  PanelLibraryHeader::EndOfData::put(high.data(), kOffsetLimit - 100);
  const std::string high_path = dir_.file("high.pan");
  test::write_file_bytes(high_path, high);
  ASSERT_EQ(test::open_library(high_path), 0);
  // The record needs 10 + 100 bytes and just 100 are left below the limit. The file itself is no
  // longer than an empty library, so the refusal comes from the stored end of data.
  EXPECT_EQ(write_record(record_name("X"), std::vector<std::uint8_t>(100, 1)), kLibraryWriteRefused);
  EXPECT_EQ(test::file_bytes(high_path), high);
  EXPECT_EQ(find_panel_record(record_name("X").data()), 0u);
}

TEST_F(PanelLibrary, WritesThatFailAnswerThreeAndLeaveLibraryAndIndexAsTheyWere) {
  const std::string path = library_with("readonly.pan", {{"A", 20}, {"B", 20}});
  test::reset_panel_libraries();
  const std::vector<std::uint8_t> before = test::file_bytes(path);
  // Opened without write access, so that a new record, a longer one, an equal one and a deletion
  // all fail.
  ASSERT_EQ(test::open_library(path, false), 0);
  EXPECT_EQ(write_record(record_name("C"), record_bytes(20, 9)), kLibraryWriteRefused);
  EXPECT_EQ(write_record(record_name("A"), record_bytes(40, 9)), kLibraryWriteRefused);
  EXPECT_EQ(write_record(record_name("A"), record_bytes(20, 9)), kLibraryWriteRefused);
  EXPECT_EQ(delete_panel_record(record_name("B").data()), kLibraryWriteRefused);
  EXPECT_EQ(test::file_bytes(path), before);
  // The index in memory must not keep an entry for a write that failed, or later reads would look
  // for a record that is not in the file.
  EXPECT_EQ(find_panel_record(record_name("C").data()), 0u);
  EXPECT_EQ(read_record(record_name("A")).data, record_bytes(20, 0));
  EXPECT_EQ(read_record(record_name("B")).data, record_bytes(20, 1));
}

TEST_F(PanelLibrary, APathThatBeginsAnOpenLibrarysPathOpensASecondLibrary) {
  const std::string longer = library_with("x.pnl1", {{"A", 20}});
  const std::string shorter = library_with("x.pnl", {{"B", 20}});
  EXPECT_EQ(current_library_slot(), 1);
  // Opening a path that is already open switches to its slot. The comparison has to cover the
  // whole path: x.pnl is the beginning of x.pnl1, and a prefix match would have made the two share
  // a slot.
  EXPECT_EQ(test::open_library(longer), 0);
  EXPECT_EQ(current_library_slot(), 0);
  EXPECT_EQ(test::open_library(shorter), 0);
  EXPECT_EQ(current_library_slot(), 1);
  EXPECT_EQ(indexed_areas(shorter), (std::vector<IndexedArea>{{"B       ", 1416, 20}}));
  EXPECT_EQ(indexed_areas(longer), (std::vector<IndexedArea>{{"A       ", 1416, 20}}));
}

TEST_F(PanelLibrary, ANameOnlyAnotherLibraryHoldsIsFoundThereUnlessFswIsOne) {
  library_with("first.pan", {{"A", 20}});
  library_with("second.pan", {{"B", 30}});
  ASSERT_EQ(current_library_slot(), 1);
  EXPECT_EQ(find_panel_record(record_name("NONE").data()), 0u);
  // A search that fails in all libraries leaves the current one as it was. One that succeeds
  // elsewhere, as for A below, makes that library current, so the read that follows goes to the
  // right file.
  EXPECT_EQ(current_library_slot(), 1);
  EXPECT_EQ(find_panel_record(record_name("A").data()), 20u);
  EXPECT_EQ(current_library_slot(), 0);
  EXPECT_EQ(read_record(record_name("A")).data, record_bytes(20, 0));

  switch_to_library_slot(1);
  test::set_option_variable("FSW", "1");
  // The option's value is kept after its first use; -1 makes the next search read FSW again.
  // Without this line the change of the variable would have no effect here.
  panel_library_state().search_others_option = -1;
  EXPECT_EQ(find_panel_record(record_name("A").data()), 0u);
  EXPECT_EQ(current_library_slot(), 1);
  EXPECT_EQ(find_panel_record(record_name("B").data()), 30u);
}

TEST_F(PanelLibrary, CloseMakesTheFirstLibraryLeftCurrent) {
  library_with("one.pan", {{"ONE", 10}});
  library_with("two.pan", {{"TWO", 10}});
  library_with("three.pan", {{"THREE", 10}});
  ASSERT_EQ(current_library_slot(), 2);
  EXPECT_EQ(close_panel_library(), 0);
  // Slots do not move up when one is closed. The lowest slot still in use becomes current: 0 after
  // closing 2, then 1 after closing 0.
  EXPECT_EQ(current_library_slot(), 0);
  EXPECT_EQ(read_record(record_name("ONE")).data, record_bytes(10, 0));
  EXPECT_EQ(close_panel_library(), 0);
  EXPECT_EQ(current_library_slot(), 1);
  EXPECT_EQ(read_record(record_name("TWO")).data, record_bytes(10, 0));
  EXPECT_EQ(close_panel_library(), 0);
  EXPECT_EQ(current_library_slot(), -1);
  EXPECT_EQ(close_panel_library(), -1);
  EXPECT_EQ(delete_panel_record(record_name("ONE").data()), 0);  // no library: nothing to do
}

TEST_F(PanelLibrary, TheTableHoldsAsManyLibrariesAsFilSays) {
  test::set_option_variable("FIL", "2");
  // Reset after setting FIL, so that no table made under the earlier setting stays in use.
  test::reset_panel_libraries();
  library_with("one.pan", {});
  library_with("two.pan", {});
  // A full table is noticed before the file is created, so nothing is left on disk. Create and
  // open answer this case with different codes.
  EXPECT_EQ(test::create_library(dir_.file("three.pan")), kLibraryNotFound);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("three.pan")));
  test::write_file_bytes(dir_.file("three.pan"), new_library_image());
  EXPECT_EQ(test::open_library(dir_.file("three.pan")), kLibraryCannotOpen);
  EXPECT_EQ(current_library_slot(), 1);
  EXPECT_EQ(test::create_library(dir_.file("one.pan")), kLibraryNotFound);  // already open
  // The refused calls above left slot 1 current, so this closes two.pan, and three.pan then takes
  // the freed slot.
  EXPECT_EQ(close_panel_library(), 0);
  EXPECT_EQ(test::open_library(dir_.file("three.pan")), 0);
  EXPECT_EQ(current_library_slot(), 1);
}

TEST_F(PanelLibrary, ACreateThatFailsLeavesNoLibraryCurrent) {
  library_with("one.pan", {{"ONE", 10}});
  EXPECT_EQ(test::create_library(dir_.file("no-such-folder/two.pan")), kLibraryNotFound);
  // Unlike a refusal for a full table, a failure to create the file leaves no library current. The
  // library opened earlier stays in its slot and can be switched to again.
  EXPECT_EQ(current_library_slot(), -1);
  switch_to_library_slot(0);
  EXPECT_EQ(read_record(record_name("ONE")).data, record_bytes(10, 0));
}

TEST_F(PanelLibrary, ReopenKeepsTheLibrarysPlaceInTheTable) {
  library_with("one.pan", {{"ONE", 10}});
  library_with("two.pan", {{"TWO", 10}});
  switch_to_library_slot(0);
  EXPECT_EQ(reopen_current_library(), 0);
  EXPECT_EQ(current_library_slot(), 0);
  // The file slot is held both in the table and in the current state. A reopen may get another
  // file slot, so both must be updated, or a later switch would use the old one.
  EXPECT_EQ(panel_library_state().table[0].file_slot, panel_library_state().file_slot);
  EXPECT_EQ(read_record(record_name("ONE")).data, record_bytes(10, 0));
  EXPECT_EQ(write_record(record_name("NEW"), record_bytes(5, 3)), 0);
  EXPECT_EQ(read_record(record_name("NEW")).data, record_bytes(5, 3));
}

TEST_F(PanelLibrary, TheWalkAnswersNamesFreeAreasAndTheStartOfTheData) {
  const std::string path = library_with("walk.pan", {{"A", 10}, {"B", 250}, {"C", 350}, {"D", 5}, {"E", 30}});
  ASSERT_EQ(delete_panel_record(record_name("B").data()), 0);
  // D grows from 5 to 50 bytes and leaves its old area of 15 bytes. C still lies between that and
  // the area left by B, so the two cannot merge. Their offsets are read from the file, so the test
  // does not depend on where D was put.
  ASSERT_EQ(write_record(record_name("D"), record_bytes(50, 9)), 0);
  const std::vector<IndexedArea> free = test::free_areas(path);
  ASSERT_EQ(free.size(), 2u);

  struct Answer {
    std::string name;  // empty: a free area at offset
    std::uint32_t offset = 0;
  };
  // Each call gets the previous answer back in the buffer and goes on behind it; a buffer of zeros
  // starts at the beginning. Free areas have no names to tell them apart, so slot and offset are
  // passed back as well. The limit of 20 answers ends the loop should the walk fail to advance.
  const auto walk = [](int mode, std::size_t size) {
    std::vector<Answer> answers;
    std::vector<std::uint8_t> buffer(size, 0);
    int slot = kNoFileSlot;
    std::uint32_t offset = 0;
    while (next_panel_record_name(buffer.data(), buffer.size(), mode, slot, offset) == 0 && answers.size() < 20) {
      if (buffer[0] == 0) {
        EXPECT_EQ(slot, panel_library_state().file_slot);
        answers.push_back({"", offset});
      } else {
        answers.push_back({std::string(buffer.begin(), buffer.begin() + 8).substr(0, 1), 0});
      }
    }
    return answers;
  };
  const auto names = [](const std::vector<Answer>& answers) {
    std::string text;
    for (const Answer& a : answers) text += a.name.empty() ? "-" + std::to_string(a.offset) + " " : a.name + " ";
    return text;
  };
  EXPECT_EQ(names(walk(kWalkNames, 8)), "A C D E ");
  // Free entries sort before all names, so they are answered first.
  EXPECT_EQ(names(walk(kWalkFreeAreas, 8)),
            "-" + std::to_string(free[0].offset) + " -" + std::to_string(free[1].offset) + " A C D E ");

  struct DataCase {
    int mode;
    const char* name;  // the name before the one asked for
    std::size_t copied;
  };
  // After A comes C with 350 bytes, cut to 200 or 300 by the mode. From the beginning comes A,
  // whose 10 bytes are all there are, and after C comes D with its 50.
  const DataCase data_cases[] = {{kWalkNamesAndData200, "A", 200}, {kWalkNamesAndData300, "A", 300},
                                 {kWalkNamesAndData300, "", 10}, {kWalkNamesAndData200, "C", 50}};
  for (const DataCase& c : data_cases) {
    std::vector<std::uint8_t> buffer(8 + 300 + 4, 0xEE);
    const RecordName before = record_name(c.name);
    std::memcpy(buffer.data(), before.data(), 8);
    // A zero first byte, not a blank name, asks for the first record.
    if (c.name[0] == 0) buffer[0] = 0;
    int slot = kNoFileSlot;
    std::uint32_t offset = 0;
    const std::size_t size = c.mode == kWalkNamesAndData200 ? 208 : 308;
    ASSERT_EQ(next_panel_record_name(buffer.data(), size, c.mode, slot, offset), 0);
    const std::string answered(buffer.begin(), buffer.begin() + 1);
    const std::vector<std::uint8_t> data = read_record(record_name(answered)).data;
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(c.copied), buffer.begin() + 8))
        << c.name;
    // The byte behind the copied data must be untouched: a short record is not padded, and a long
    // one does not run past the size given.
    EXPECT_EQ(buffer[8 + c.copied], 0xEE) << c.name;
  }

  std::vector<std::uint8_t> absent(8);
  // B was deleted, so the walk cannot find the place to go on from and answers 1, as at its end. A
  // caller that deletes the record just answered therefore cannot continue from that name.
  std::memcpy(absent.data(), record_name("B").data(), 8);
  int slot = kNoFileSlot;
  std::uint32_t offset = 0;
  EXPECT_EQ(next_panel_record_name(absent.data(), absent.size(), kWalkNames, slot, offset), 1);
}

TEST_F(PanelLibrary, ASharedLibrarySeesWhatAnotherHandleWrote) {
  const std::string path = library_with("shared.pan", {});
  test::reset_panel_libraries();
  // The same file under another spelling. Open libraries are told apart by their path text, so
  // this gives a second slot with its own handle and its own index instead of a switch to the
  // first.
  const std::string other = dir_.file(".") + "/shared.pan";
  ASSERT_EQ(test::open_library(path, true, true), 0);
  ASSERT_EQ(test::open_library(other, true, true), 0);
  ASSERT_EQ(current_library_slot(), 1);
  ASSERT_EQ(write_record(record_name("BY1"), record_bytes(40, 1)), 0);
  switch_to_library_slot(0);
  // Slot 0 loaded its index before BY1 was written through slot 1. It has to load it anew before
  // placing BY0, or it would put the record over BY1.
  ASSERT_EQ(write_record(record_name("BY0"), record_bytes(400, 0)), 0);
  // Keeps the search out of the other slot, so that BY1 has to be found through slot 0 itself.
  test::set_option_variable("FSW", "1");
  EXPECT_EQ(read_record(record_name("BY1")).data, record_bytes(40, 1));
  ASSERT_EQ(write_record(record_name("BY1"), record_bytes(60, 2)), 0);
  switch_to_library_slot(1);
  EXPECT_EQ(read_record(record_name("BY0")).data, record_bytes(400, 0));
  EXPECT_EQ(read_record(record_name("BY1")).data, record_bytes(60, 2));
  EXPECT_EQ(library_problem(path), "");
}

TEST_F(PanelLibrary, YMakesALibrarySharedUnlessTheStaticBuildHasNlkOne) {
  const std::string path = library_with("mode.pan", {});
  test::reset_panel_libraries();
  test::set_option_variable("NLK", "1");
  ASSERT_EQ(test::open_library(path, true, true), 0);
  // The library build ignores NLK. The static build drops the shared flag when NLK is 1 and keeps
  // the write flag.
  EXPECT_EQ(panel_library_state().mode, kLibraryBuild ? kLibraryWrite | kLibraryShared : kLibraryWrite);
  test::reset_panel_libraries();
  test::set_option_variable("NLK", nullptr);
  ASSERT_EQ(test::open_library(path, false, true), 0);
  EXPECT_EQ(panel_library_state().mode, kLibraryShared);
}

TEST_F(PanelLibrary, TheCompanionBaseComesFromTheFirstLibraryOrTheBaseName) {
  const std::string path = dir_.file("app.pan");
  ASSERT_EQ(test::create_library(path), 0);
  // The three letters of the extension are replaced, and slashes become backslashes in the whole
  // path.
  std::string expected = path.substr(0, path.size() - 3) + "cur";
  for (char& c : expected) c = c == '/' ? '\\' : c;
  EXPECT_EQ(library_companion_path("cur"), expected);
  ASSERT_EQ(test::create_library(dir_.file("other.lib")), 0);
  // A second library does not change the base; it still comes from app.pan.
  EXPECT_EQ(library_companion_path("ico"), expected.substr(0, expected.size() - 3) + "ico");
  set_library_base_name(record_name("MYAPP").data());
  // A name set explicitly takes precedence over the first library's path, without a directory and
  // without the blanks that pad it to eight characters.
  EXPECT_EQ(library_companion_path("hlp"), "MYAPP.hlp");

  test::reset_panel_libraries();
  ASSERT_EQ(test::create_library(dir_.file("plain")), 0);
  // A path without an extension is kept whole, and a dot and the new extension are added.
  std::string plain = dir_.file("plain") + ".cur";
  for (char& c : plain) c = c == '/' ? '\\' : c;
  EXPECT_EQ(library_companion_path("cur"), plain);
}

TEST_F(PanelLibrary, ReadingNeedsRoomForTheWholeRecord) {
  library_with("room.pan", {{"A", 100}});
  std::vector<std::uint8_t> buffer(99, 0xEE);
  EXPECT_EQ(find_panel_record(record_name("A").data()), 100u);
  // One byte too few gives 0 and no partial copy, so callers should ask find_panel_record for the
  // length first.
  EXPECT_EQ(read_panel_record(record_name("A").data(), buffer.data(), 99), 0u);
  EXPECT_EQ(buffer, std::vector<std::uint8_t>(99, 0xEE));
}

}  // namespace
}  // namespace wdx
