// The byte layout of panel library files, and the pure operations on an index area held in
// memory: name search, adding entries with the merging of free areas, growth of the index
// area, and the checks that name a broken invariant. Nothing here does I/O, so the runtime,
// its tests and the compression program share one definition of the format.
//
// A file: the index area (S + 10 bytes: header, N entries of 14 bytes, zero room), then the
// records, each a header and its data, and free areas of zero bytes. Entries are ordered
// free first by ascending offset, then named by ascending name (8 unsigned bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/common/byte_layout.h"

namespace wdx {

inline constexpr std::size_t kRecordNameSize = 8;

// The header, the first 16 bytes of the index area.
struct PanelLibraryHeader {
  using Marker = ByteField<0, 8>;                 // all zero: a panel library
  using IndexSize = LeField<std::uint16_t, 8>;    // S: the index area is S + 10 bytes
  using EntryCount = LeField<std::uint16_t, 10>;  // N, free entries included
  using EndOfData = LeField<std::uint32_t, 12>;   // where the next record is appended
  static constexpr std::size_t kLeadSize = IndexSize::end;  // read first: marker and S
  static constexpr std::size_t kSize = EndOfData::end;      // the entries follow
};
static_assert(fields_are_contiguous<PanelLibraryHeader::Marker, PanelLibraryHeader::IndexSize,
                                    PanelLibraryHeader::EntryCount, PanelLibraryHeader::EndOfData>());
static_assert(PanelLibraryHeader::kLeadSize == 10 && PanelLibraryHeader::kSize == 16);

struct PanelLibraryIndexEntry {
  using Name = ByteField<0, kRecordNameSize>;    // blank padded; eight zero bytes: a free entry
  using Location = LeField<std::uint32_t, 8>;    // bits 0-27 offset, bits 28-31 length bits 16-19
  using LengthLow = LeField<std::uint16_t, 12>;  // length bits 0-15
  static constexpr std::size_t kSize = LengthLow::end;
};
static_assert(fields_are_contiguous<PanelLibraryIndexEntry::Name, PanelLibraryIndexEntry::Location,
                                    PanelLibraryIndexEntry::LengthLow>());
static_assert(PanelLibraryIndexEntry::kSize == 14);

// At a record's offset; the short form for data below 65536 bytes, else u16 0 and the u32.
struct PanelLibraryRecordHeader {
  using Name = ByteField<0, kRecordNameSize>;
  using ShortLength = LeField<std::uint16_t, 8>;
  using LongLength = LeField<std::uint32_t, 10>;
  static constexpr std::size_t kShortSize = ShortLength::end;
  static constexpr std::size_t kLongSize = LongLength::end;
};
static_assert(fields_are_contiguous<PanelLibraryRecordHeader::Name, PanelLibraryRecordHeader::ShortLength,
                                    PanelLibraryRecordHeader::LongLength>());
static_assert(PanelLibraryRecordHeader::kShortSize == 10 && PanelLibraryRecordHeader::kLongSize == 14);

inline constexpr std::uint32_t kIndexAreaExtra = 10;  // the index area is S + 10 bytes
inline constexpr std::uint16_t kNewIndexSize = 1406;
inline constexpr std::uint32_t kNewLibrarySize = kNewIndexSize + kIndexAreaExtra;
inline constexpr std::uint16_t kMinIndexSize = 6;      // room for the header and no entry
inline constexpr std::uint16_t kMaxIndexSize = 65516;  // S + 10 never passes 65526
inline constexpr std::uint32_t kLengthLimit = 0x100000;   // lengths are below it (20 bits)
inline constexpr std::uint32_t kOffsetLimit = 0x10000000;  // offsets are below it (28 bits)
inline constexpr std::uint32_t kLongRecordLength = 65536;  // from here the 14-byte header
// An index that must grow while it holds this much already warns of its cap.
inline constexpr std::uint32_t kIndexWarningBytes = 65390;
static_assert(kNewLibrarySize == 1416);

// 10 or 14: the record header for a data length.
inline std::uint32_t record_header_size(std::uint32_t length) {
  return length < kLongRecordLength ? static_cast<std::uint32_t>(PanelLibraryRecordHeader::kShortSize)
                                    : static_cast<std::uint32_t>(PanelLibraryRecordHeader::kLongSize);
}

// (S - 6) / 14: the entries an index area of size S holds.
inline std::uint32_t index_capacity(std::uint16_t index_size) {
  constexpr auto kEntrySize = static_cast<std::uint32_t>(PanelLibraryIndexEntry::kSize);
  return index_size < kMinIndexSize ? 0 : (std::uint32_t{index_size} - kMinIndexSize) / kEntrySize;
}

// The eight bytes of a name as one number that orders as the bytes do (unsigned, first
// byte highest), so that names compare without a call to the C library.
inline std::uint64_t name_key(const std::uint8_t* name) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < kRecordNameSize; ++i) key = key << 8 | name[i];
  return key;
}

// Bits 28-31 of an entry's location word carry bits 16-19 of its length.
inline constexpr int kLocationLengthShift = 28;
inline constexpr int kLengthHighShift = 16;

// One index entry.
inline bool entry_is_free(const std::uint8_t* entry) { return name_key(entry) == 0; }
inline std::uint32_t entry_offset(const std::uint8_t* entry) {
  return PanelLibraryIndexEntry::Location::get(entry) & (kOffsetLimit - 1);
}
inline std::uint32_t entry_length(const std::uint8_t* entry) {
  const std::uint32_t high = PanelLibraryIndexEntry::Location::get(entry) >> kLocationLengthShift;
  return high << kLengthHighShift | PanelLibraryIndexEntry::LengthLow::get(entry);
}
// The bytes the entry covers in the file: a free area's length, a record's data and header.
inline std::uint32_t entry_area_size(const std::uint8_t* entry) {
  const std::uint32_t length = entry_length(entry);
  return entry_is_free(entry) ? length : length + record_header_size(length);
}
// A null name writes a free entry.
void put_index_entry(std::uint8_t* entry, const std::uint8_t* name, std::uint32_t offset, std::uint32_t length);

// A record header of the form its length asks for; answers its size.
std::uint32_t put_record_header(std::uint8_t* header, const std::uint8_t* name, std::uint32_t length);

// The bytes of a new, empty library (kNewLibrarySize).
std::vector<std::uint8_t> new_library_image();

struct IndexSearch {
  bool found = false;
  std::size_t position = 0;  // where the name is, or where it would be inserted
};

// Where a new free area goes: into an entry that absorbs it, or a new entry at a position.
struct FreeAreaPlacement {
  bool merged = false;
  std::size_t position = 0;
};

// One step of growing the index area: the area right behind it moves to the end of data
// and the index area takes its place (as far as the cap allows).
struct IndexGrowthStep {
  std::size_t entry = 0;   // the entry of the moved area, before the step
  std::uint32_t from = 0;  // S + 10
  std::uint32_t size = 0;  // M, the bytes moved
  std::uint32_t to = 0;    // the end of data
  std::uint16_t added = 0;  // the bytes the index area grows by
};

// A view of an index area in memory (S + 10 bytes) that has passed validate_index_area.
// It keeps the range of bytes changed through it, so that only those need writing back.
class IndexArea {
 public:
  IndexArea(std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  std::uint8_t* bytes() const { return bytes_; }
  std::size_t size() const { return size_; }
  std::uint16_t index_size() const { return PanelLibraryHeader::IndexSize::get(bytes_); }
  std::size_t entry_count() const { return PanelLibraryHeader::EntryCount::get(bytes_); }
  std::uint32_t end_of_data() const { return PanelLibraryHeader::EndOfData::get(bytes_); }
  std::uint8_t* entry(std::size_t position) const {
    return bytes_ + PanelLibraryHeader::kSize + PanelLibraryIndexEntry::kSize * position;
  }
  // The bytes of the header and the entries: what a write of the index covers.
  std::size_t entries_end() const { return PanelLibraryHeader::kSize + PanelLibraryIndexEntry::kSize * entry_count(); }
  // True when one more entry fits (14N + 14 <= S - 6).
  bool has_room() const;
  // The free entries at the front.
  std::size_t free_entry_count() const;

  IndexSearch search(const std::uint8_t* name) const;
  FreeAreaPlacement place_free_area(std::uint32_t offset, std::uint32_t length) const;
  // The first entry whose offset is the given one, or entry_count().
  std::size_t entry_at_offset(std::uint32_t offset) const;

  void set_end_of_data(std::uint32_t end);
  // A new entry at the position (a null name: free); the area must have room.
  void insert_entry(std::size_t position, const std::uint8_t* name, std::uint32_t offset, std::uint32_t length);
  void remove_entry(std::size_t position);
  // The entry keeps its name and takes the offset and length.
  void set_entry(std::size_t position, std::uint32_t offset, std::uint32_t length);
  // Merges the free area into an entry that touches it (answers false) or inserts an entry
  // for it (true; the area must have room then).
  bool add_free_area(std::uint32_t offset, std::uint32_t length);

  // What was changed: the header as a whole, and one range of the bytes behind it.
  bool header_changed() const { return header_changed_; }
  bool entries_changed() const { return changed_end_ > changed_begin_; }
  std::size_t changed_begin() const { return changed_begin_; }
  std::size_t changed_end() const { return changed_end_; }
  void mark_changed(std::size_t begin, std::size_t end);
  void mark_all_changed() { mark_changed(0, size_); }

 private:
  std::uint8_t* bytes_;
  std::size_t size_;
  bool header_changed_ = false;
  std::size_t changed_begin_ = 0;
  std::size_t changed_end_ = 0;
};

// The growth step the area would take; false when no area lies right behind the index,
// that area is empty, the index is at its cap, or the moved area would pass the offsets.
bool plan_index_growth(const IndexArea& area, IndexGrowthStep& step);
// Applies a step to the header and entries of an area that already holds step.added more
// bytes (zero) behind the old S + 10; the whole area counts as changed.
void apply_index_growth(IndexArea& grown, const IndexGrowthStep& step);
// Grows the area until one more entry fits, recording each step; false when it cannot.
bool grow_index_for_entry(std::vector<std::uint8_t>& area, std::vector<IndexGrowthStep>& steps);

// Why an index area read from a file of file_size bytes cannot be used, or null: what
// every operation relies on to stay inside the file and to end (marker, S in range, N
// within capacity, the end of data, every entry between the index area and both the end of
// data and the end of the file, free entries first in ascending offset order, names
// ascending and unique, no name that begins with a zero byte).
const char* validate_index_area(const std::uint8_t* area, std::size_t size, std::uint64_t file_size);

// True when two areas of a valid index overlap. Writing into such a library would write
// records over each other; reading it is safe. Costs a sort of the entries.
bool index_areas_overlap(const std::uint8_t* area, std::size_t size);

// The first broken invariant of an index area, or null: those of validate_index_area, then
// no two areas overlapping, zero room and no empty free entry.
const char* check_index_area(const std::uint8_t* area, std::size_t size, std::uint64_t file_size);

// The same for a whole library file in memory, and also: the end of data inside the file,
// every record header matching its entry, every free area zero.
const char* check_library_image(const std::uint8_t* bytes, std::size_t size);

}  // namespace wdx
