/*
 * Checks the byte layout of a panel library in memory: how header and index entries are packed,
 * searched, edited and grown, and which broken rule the checks report. build_area lays out the
 * entries of an AreaSpec exactly as given, without sorting or checking them, so a damaged area is
 * as easy to make as a good one. An IndexArea then reads or edits those bytes in place. A valid
 * index has its free entries first, by offset, and its named entries after them, by name. Growing
 * has a fixed order: plan the step on the old area, enlarge the vector by the planned amount, then
 * apply the step.
 */
#include "runtime/panelfile/library_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/runtime/panelfile/library_test_files.h"

namespace wdx {
namespace {

using test::record_name;

// An index area in memory, built entry by entry in the order given.
struct AreaSpec {
  // The area is kIndexAreaExtra bytes longer than this number: a new library has 1406 here and an
  // area of 1416 bytes, which is also where its first record starts.
  std::uint16_t index_size = kNewIndexSize;
  // The file offset just behind the last area; in an empty library that is the end of the index
  // area.
  std::uint32_t end_of_data = kNewLibrarySize;
  struct Entry {
    std::string name;  // empty: free
    std::uint32_t offset;
    std::uint32_t length;
  };
  std::vector<Entry> entries;
};

std::vector<std::uint8_t> build_area(const AreaSpec& spec) {
  // Starts as zeros because the room behind the last entry has to be zero to pass the checks.
  std::vector<std::uint8_t> area(spec.index_size + std::size_t{kIndexAreaExtra}, 0);
  // 16 header bytes and 14 for each entry: 100 entries need 1416 bytes and fill a new index area
  // exactly.
  const std::size_t needed = PanelLibraryHeader::kSize + PanelLibraryIndexEntry::kSize * spec.entries.size();
  if (needed > area.size()) {
    // ASSERT can't be used in a function that returns a value, so this records the failure and
    // returns the area without entries.
    ADD_FAILURE() << "the entries do not fit the index area";
    return area;
  }
  PanelLibraryHeader::IndexSize::put(area.data(), spec.index_size);
  PanelLibraryHeader::EntryCount::put(area.data(), static_cast<std::uint16_t>(spec.entries.size()));
  PanelLibraryHeader::EndOfData::put(area.data(), spec.end_of_data);
  for (std::size_t i = 0; i < spec.entries.size(); ++i) {
    const AreaSpec::Entry& e = spec.entries[i];
    const test::RecordName name = record_name(e.name);
    // A null name makes the entry free. The test is for an empty string, so a name that starts
    // with a zero byte still goes in as a named entry.
    put_index_entry(area.data() + PanelLibraryHeader::kSize + PanelLibraryIndexEntry::kSize * i,
                    e.name.empty() ? nullptr : name.data(), e.offset, e.length);
  }
  return area;
}

// Reads just the leading free entries and keeps their order, so comparing the list also checks
// that they are sorted by offset.
std::vector<std::pair<std::uint32_t, std::uint32_t>> free_list(const IndexArea& area) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> list;
  for (std::size_t i = 0; i < area.free_entry_count(); ++i) {
    list.emplace_back(entry_offset(area.entry(i)), entry_length(area.entry(i)));
  }
  return list;
}

TEST(LibraryFormat, NewLibraryIsTheHeaderWordsAndZeros) {
  const std::vector<std::uint8_t> image = new_library_image();
  ASSERT_EQ(image.size(), 1416u);
  std::vector<std::uint8_t> expected(1416, 0);
  // Numbers are stored low byte first: 1406 is 0x057E at offset 8, and 1416 is 0x0588 at offset
  // 12.
  expected[8] = 0x7E;  // S = 1406
  expected[9] = 0x05;
  expected[12] = 0x88;  // end of data = 1416
  expected[13] = 0x05;
  EXPECT_EQ(image, expected);
  EXPECT_EQ(index_capacity(kNewIndexSize), 100u);
  EXPECT_EQ(index_capacity(kMaxIndexSize), 4679u);
  EXPECT_EQ(check_library_image(image.data(), image.size()), nullptr);
}

TEST(LibraryFormat, EntriesSplitTheLengthOverTheOffsetWord) {
  struct Case {
    std::uint32_t offset, length;
    // The low 28 bits hold the offset and the top 4 bits hold bits 16 to 19 of the length. Length
    // 65536 at offset 1416 (0x588) gives 0x10000588 with a low word of 0.
    std::uint32_t location_word;
    std::uint16_t low_word;
    // The record's header plus its data: 10 header bytes up to length 65535, 14 from 65536 on, so
    // 65536 takes 65550.
    std::uint32_t area;
  };
  const Case cases[] = {
      {1416, 0, 1416, 0, 10},
      {1416, 65535, 1416, 65535, 65545},
      {1416, 65536, 0x10000588, 0, 65550},
      {0x0FFFFFFF, 0xFFFFF, 0xFFFFFFFF, 0xFFFF, 0xFFFFF + 14},
  };
  for (const Case& c : cases) {
    std::uint8_t entry[PanelLibraryIndexEntry::kSize];
    const test::RecordName name = record_name("PANEL");
    put_index_entry(entry, name.data(), c.offset, c.length);
    EXPECT_EQ(PanelLibraryIndexEntry::Location::get(entry), c.location_word) << c.length;
    EXPECT_EQ(PanelLibraryIndexEntry::LengthLow::get(entry), c.low_word) << c.length;
    EXPECT_EQ(entry_offset(entry), c.offset);
    EXPECT_EQ(entry_length(entry), c.length);
    EXPECT_EQ(entry_area_size(entry), c.area);
    // The first case has length 0 and still isn't free: a named record without bytes keeps its
    // entry.
    EXPECT_FALSE(entry_is_free(entry));
  }
}

TEST(LibraryFormat, RecordHeadersTakeTheLongFormFrom65536) {
  const test::RecordName name = record_name("PANEL");
  std::uint8_t header[PanelLibraryRecordHeader::kLongSize] = {};
  EXPECT_EQ(put_record_header(header, name.data(), 65535), 10u);
  EXPECT_EQ(PanelLibraryRecordHeader::ShortLength::get(header), 65535);
  // The short form is the 8-byte name and a 16-bit length. The long form puts 0 in that length and
  // adds a 32-bit one behind it, so the 65535 left from the call before must be overwritten.
  EXPECT_EQ(put_record_header(header, name.data(), 65536), 14u);
  EXPECT_EQ(PanelLibraryRecordHeader::ShortLength::get(header), 0);
  EXPECT_EQ(PanelLibraryRecordHeader::LongLength::get(header), 65536u);
  EXPECT_EQ(std::memcmp(header, name.data(), 8), 0);
}

TEST(LibraryFormat, SearchComparesUnsignedBytesAfterTheFreeEntries) {
  // The free entry takes place 0, so the names start at 1. Byte 0xE4 sorts behind "Z" only when
  // compared as unsigned; as a signed char it would come before "ALPHA".
  std::vector<std::uint8_t> bytes = build_area({kNewIndexSize, 3000,
                                                {{"", 2000, 10}, {"ALPHA", 1416, 10}, {"ZULU", 1426, 10},
                                                 {"\xE4XTRA", 1436, 10}}});
  const IndexArea area(bytes.data(), bytes.size());
  struct Case {
    const char* name;
    bool found;
    // For a name that isn't there, this is the place where it would be inserted: "BETA" goes to 2,
    // between "ALPHA" and "ZULU", and "AAAA" to 1, never in front of the free entry.
    std::size_t position;
  };
  const Case cases[] = {{"ALPHA", true, 1}, {"ZULU", true, 2}, {"\xE4XTRA", true, 3},
                        {"AAAA", false, 1}, {"BETA", false, 2}, {"\xFF", false, 4}};
  for (const Case& c : cases) {
    const IndexSearch search = area.search(record_name(c.name).data());
    EXPECT_EQ(search.found, c.found) << c.name;
    EXPECT_EQ(search.position, c.position) << c.name;
  }
}

TEST(LibraryFormat, FreeAreasMergeWithATouchingNeighbourOrGoInOffsetOrder) {
  using FreeList = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
  struct Case {
    const char* what;
    FreeList before;
    std::uint32_t offset, length;
    // True when the area needed an entry of its own, false when a neighbour absorbed it. Adding
    // 1900 with length 100 ends at 2000, where a free area starts, so that entry becomes 1900 with
    // length 150. A merge that would give 0x100000 is one more than the 20-bit length can hold, so
    // the areas stay apart.
    bool inserted;
    FreeList after;
  };
  const Case cases[] = {
      {"first free area", {}, 2000, 50, true, {{2000, 50}}},
      {"ends where one starts", {{2000, 50}}, 1900, 100, false, {{1900, 150}}},
      {"starts where one ends", {{2000, 50}}, 2050, 30, false, {{2000, 80}}},
      {"touches both: the lower takes it", {{2000, 50}, {2100, 40}}, 2050, 50, false, {{2000, 100}, {2100, 40}}},
      {"between, touching none", {{2000, 50}, {3000, 40}}, 2500, 10, true, {{2000, 50}, {2500, 10}, {3000, 40}}},
      {"behind every free area", {{2000, 50}}, 4000, 10, true, {{2000, 50}, {4000, 10}}},
      {"merged would reach 1 MB", {{2000, 0xFFF00}}, 2000 + 0xFFF00, 0x100, true,
       {{2000, 0xFFF00}, {2000 + 0xFFF00, 0x100}}},
  };
  for (const Case& c : cases) {
    AreaSpec spec{kNewIndexSize, 0x200000, {}};
    for (const auto& [offset, length] : c.before) spec.entries.push_back({"", offset, length});
    spec.entries.push_back({"NAMED", 1416, 100});
    std::vector<std::uint8_t> bytes = build_area(spec);
    IndexArea area(bytes.data(), bytes.size());
    EXPECT_EQ(area.add_free_area(c.offset, c.length), c.inserted) << c.what;
    EXPECT_EQ(free_list(area), c.after) << c.what;
    EXPECT_EQ(area.entry_count(), c.after.size() + 1) << c.what;
    // A new free entry moves the named ones up a place; the search shows that they are still found
    // there.
    EXPECT_TRUE(area.search(record_name("NAMED").data()).found) << c.what;
  }
}

TEST(LibraryFormat, ChangedRangeCoversWhatAnEditTouched) {
  std::vector<std::uint8_t> bytes =
      build_area({kNewIndexSize, 5000, {{"", 3000, 10}, {"A", 1416, 10}, {"B", 1426, 10}, {"C", 1436, 10}}});
  IndexArea area(bytes.data(), bytes.size());
  EXPECT_FALSE(area.header_changed() || area.entries_changed());
  // Entry 2 lies at bytes 44 to 57, and the end of the range is exclusive, hence 58.
  area.set_entry(2, 1426, 12);
  EXPECT_FALSE(area.header_changed());
  EXPECT_EQ(area.changed_begin(), 16u + 14 * 2);
  EXPECT_EQ(area.changed_end(), 16u + 14 * 3);
  // Entries 2 and 3 move down one place and the last place is cleared, so the range widens to
  // bytes 30 up to 72 and takes in the earlier edit.
  area.remove_entry(1);
  EXPECT_TRUE(area.header_changed());  // the entry count
  EXPECT_EQ(area.changed_begin(), 16u + 14 * 1);
  EXPECT_EQ(area.changed_end(), 16u + 14 * 4);  // the last place, now zero
}

TEST(LibraryFormat, GrowthMovesTheAreaBehindTheIndexToTheEnd) {
  // A full new index: 100 records of 20 bytes from 1416 on.
  AreaSpec spec{kNewIndexSize, kNewLibrarySize + 100 * 30, {}};
  for (int i = 0; i < 100; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "R%03d", i);
    // Each record takes 30 bytes, 10 of header and 20 of data, so the areas touch and the last
    // ends at 4416, the end of data.
    spec.entries.push_back({name, kNewLibrarySize + 30u * i, 20});
  }
  std::vector<std::uint8_t> bytes = build_area(spec);
  std::vector<IndexGrowthStep> steps;
  // One more entry needs 14 bytes, and the record right behind the index is in the way. Its 30
  // bytes move to 4416, the index takes over all 30, and the end of data becomes 4446. Only the
  // first entry's offset changes.
  ASSERT_TRUE(grow_index_for_entry(bytes, steps));
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].entry, 0u);
  EXPECT_EQ(steps[0].from, 1416u);
  EXPECT_EQ(steps[0].size, 30u);
  EXPECT_EQ(steps[0].to, 4416u);
  EXPECT_EQ(steps[0].added, 30);
  const IndexArea grown(bytes.data(), bytes.size());
  EXPECT_EQ(grown.index_size(), 1436);
  EXPECT_EQ(bytes.size(), 1446u);
  EXPECT_EQ(grown.end_of_data(), 4446u);
  EXPECT_EQ(entry_offset(grown.entry(0)), 4416u);
  EXPECT_TRUE(grown.has_room());
  EXPECT_EQ(check_index_area(bytes.data(), bytes.size(), 4446), nullptr);
}

TEST(LibraryFormat, AFreeAreaThatMovesGoesBehindTheOtherFreeAreas) {
  // Three entries fill the 58-byte area exactly (16 + 3 * 14), and the free area that starts at 58
  // is the one that has to move.
  AreaSpec spec{48, 1000, {{"", 58, 14}, {"", 600, 4}, {"ONE", 72, 0}}};
  std::vector<std::uint8_t> bytes = build_area(spec);
  IndexArea area(bytes.data(), bytes.size());
  IndexGrowthStep step;
  ASSERT_TRUE(plan_index_growth(area, step));
  EXPECT_EQ(step.from, 58u);
  EXPECT_EQ(step.size, 14u);
  // The bytes must be there before the step is applied. Resizing can move the vector's storage, so
  // the old view is no longer usable and a new one is made.
  bytes.resize(bytes.size() + step.added, 0);
  IndexArea grown(bytes.data(), bytes.size());
  apply_index_growth(grown, step);
  // Moved to 1000, the area now lies behind the one at 600, so the two free entries have to change
  // places to stay in offset order.
  EXPECT_EQ(free_list(grown), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{600, 4}, {1000, 14}}));
  EXPECT_EQ(grown.end_of_data(), 1014u);
  EXPECT_EQ(grown.index_size(), 62);
}

TEST(LibraryFormat, GrowthStopsAtTheCap) {
  struct Case {
    const char* what;
    AreaSpec spec;
    bool can_grow;
    std::uint16_t added;
  };
  // With 100 bytes left below the cap, the record behind the index moves as a whole, 1010 bytes,
  // but the index takes only 100 of them.
  const std::uint32_t near_cap = kMaxIndexSize - 100;
  const Case cases[] = {
      {"at the cap", {kMaxIndexSize, 70000, {{"A", kMaxIndexSize + 10u, 100}}}, false, 0},
      {"up to the cap", {static_cast<std::uint16_t>(near_cap), 70000, {{"A", near_cap + 10, 1000}}}, true, 100},
      {"nothing behind the index", {kNewIndexSize, 2000, {{"A", 1500, 10}}}, false, 0},
      {"an empty free area behind it", {kNewIndexSize, 2000, {{"", 1416, 0}}}, false, 0},
      {"past the 28-bit offsets", {kNewIndexSize, kOffsetLimit - 5, {{"A", 1416, 10}}}, false, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = build_area(c.spec);
    const IndexArea area(bytes.data(), bytes.size());
    IndexGrowthStep step;
    EXPECT_EQ(plan_index_growth(area, step), c.can_grow) << c.what;
    // A refused plan promises nothing about the step, so it is looked at only after a success.
    if (c.can_grow) {
      EXPECT_EQ(step.added, c.added) << c.what;
    }
  }
}

TEST(LibraryFormat, ChecksNameTheBrokenInvariant) {
  const std::uint32_t file_size = 10000;
  struct Case {
    const char* expected;  // null: holds
    AreaSpec spec;
  };
  // In the valid case "A" ends at 1436 where "B" starts, and bytes 1456 to 1499 belong to nobody:
  // areas may touch and may leave gaps. "A" at 1990 with length 10 fails because its header takes
  // it to 2010, past the end of data.
  const Case cases[] = {
      {nullptr, {kNewIndexSize, 2000, {{"", 1500, 20}, {"A", 1416, 10}, {"B", 1436, 10}}}},
      {"index not sorted", {kNewIndexSize, 2000, {{"B", 1416, 10}, {"A", 1436, 10}}}},
      {"duplicate record name", {kNewIndexSize, 2000, {{"A", 1416, 10}, {"A", 1436, 10}}}},
      {"free entries not first", {kNewIndexSize, 2000, {{"A", 1416, 10}, {"", 1500, 20}}}},
      {"free entries not in offset order", {kNewIndexSize, 2000, {{"", 1600, 20}, {"", 1500, 20}}}},
      {"empty free entry", {kNewIndexSize, 2000, {{"", 1500, 0}}}},
      {"areas overlap", {kNewIndexSize, 2000, {{"A", 1416, 10}, {"B", 1430, 10}}}},
      {"areas overlap", {kNewIndexSize, 2000, {{"", 1416, 30}, {"A", 1436, 10}}}},
      {"index entry outside the file", {kNewIndexSize, 2000, {{"A", 1990, 10}}}},
      {"index entry outside the file", {kNewIndexSize, 2000, {{"A", 1000, 10}}}},
      {"index size out of range", {65517, 70000, {}}},
      {"end of data out of range", {kNewIndexSize, 1000, {}}},
      {"record name begins with a zero byte", {kNewIndexSize, 2000, {{std::string("\0AB", 3), 1416, 10}}}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = build_area(c.spec);
    const char* problem = check_index_area(bytes.data(), bytes.size(), file_size);
    EXPECT_STREQ(problem, c.expected);
  }
  std::vector<std::uint8_t> bytes = build_area({kNewIndexSize, 2000, {}});
  // With no entries, all bytes behind the 16-byte header are unused room, and byte 100 is one of
  // them.
  bytes[100] = 1;
  EXPECT_STREQ(check_index_area(bytes.data(), bytes.size(), file_size), "index room not zero");
  // Byte 100 is still wrong, so this also pins the order: the entry count is checked before the
  // unused room.
  PanelLibraryHeader::EntryCount::put(bytes.data(), 101);
  EXPECT_STREQ(check_index_area(bytes.data(), bytes.size(), file_size), "more entries than the index holds");
  EXPECT_STREQ(validate_index_area(bytes.data(), bytes.size() - 1, file_size), "index area size does not match");
  bytes[0] = 1;
  EXPECT_STREQ(validate_index_area(bytes.data(), bytes.size(), file_size), "not a panel library");
}

TEST(LibraryFormat, ImageChecksCompareHeadersAndFreeAreas) {
  // Record "A" fills 1416 to 1445, 10 bytes of header and 20 of data, and the free area 1446 to
  // 1465, so the image ends at 1466 without a gap.
  std::vector<std::uint8_t> image = build_area({kNewIndexSize, 1416 + 30 + 20, {{"", 1446, 20}, {"A", 1416, 20}}});
  image.resize(1466, 0);
  put_record_header(image.data() + 1416, record_name("A").data(), 20);
  EXPECT_EQ(check_library_image(image.data(), image.size()), nullptr);
  image[1450] = 7;
  EXPECT_STREQ(check_library_image(image.data(), image.size()), "free area not zero");
  // Put back so that the next damage is the only one in the image.
  image[1450] = 0;
  image[1424] = 21;  // the header's length
  EXPECT_STREQ(check_library_image(image.data(), image.size()), "record header does not match its entry");
  // Cuts into the free area, which ends at 1466. The header is still wrong, but the bounds are
  // reported first.
  image.resize(1460);
  EXPECT_STREQ(check_library_image(image.data(), image.size()), "index entry outside the file");
}

}  // namespace
}  // namespace wdx
