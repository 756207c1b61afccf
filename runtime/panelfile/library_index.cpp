// The index area of a panel library in memory: entries, search, free-area merging, growth
// and the invariant checks.
#include "runtime/panelfile/library_format.h"

#include <algorithm>
#include <cstring>

namespace wdx {

namespace {

constexpr std::uint32_t kOffsetMask = kOffsetLimit - 1;
constexpr std::uint32_t kLengthHighMask = 0xF;

// Written for a null name; entry_is_free knows a free entry by these eight zero bytes.
constexpr std::uint8_t kNoName[kRecordNameSize] = {};

// The same sum as IndexArea::entry, but as a distance from the start of the area, which is what
// mark_changed and the walk over raw bytes need.
std::size_t entry_start(std::size_t position) {
  return PanelLibraryHeader::kSize + PanelLibraryIndexEntry::kSize * position;
}

// Compares in pieces of at most 4096 bytes against a static zero block. A count of zero answers
// true.
bool all_zero(const std::uint8_t* bytes, std::size_t count) {
  static const std::uint8_t zeros[4096] = {};
  while (count > 0) {
    const std::size_t piece = std::min(count, sizeof zeros);
    if (std::memcmp(bytes, zeros, piece) != 0) return false;
    bytes += piece;
    count -= piece;
  }
  return true;
}

// Areas as offset (high half) and size (low half), sorted by offset: a radix sort over the
// 28 bits of the offsets, as cheap as a few passes over the entries.
void sort_by_offset(std::vector<std::uint64_t>& areas) {
  // Three passes of 10 bits, lowest digit first, at shifts 32, 42 and 52. They cover bits 32 to
  // 61, and the offsets end at bit 59, so the top two bits of the last digit are zero.
  constexpr int kDigitBits = 10;
  constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
  std::vector<std::uint64_t> sorted(areas.size());
  for (int shift = 32; shift < 32 + 28; shift += kDigitBits) {
    std::uint32_t starts[kBuckets + 1] = {};
    // Counts go one slot up, so that the running sum turns starts[b] into the first place for
    // digit b. Digits 2, 0, 2 give starts[1] = 1 and starts[3] = 2, then after the sum 0, 1, 1, 3:
    // digit 0 goes to place 0, digit 2 to places 1 and 2.
    for (const std::uint64_t a : areas) ++starts[((a >> shift) & (kBuckets - 1)) + 1];
    for (std::size_t b = 1; b <= kBuckets; ++b) starts[b] += starts[b - 1];
    // Walking forward keeps areas with equal digits in their earlier order. Without that a pass
    // would undo the sorting by the lower digits.
    for (const std::uint64_t a : areas) sorted[starts[(a >> shift) & (kBuckets - 1)]++] = a;
    areas.swap(sorted);
  }
}

}  // namespace

// Splits the 20-bit length over two fields: offset 0x600 and length 0x12345 give the location word
// 0x10000600 and the low part 0x2345. Higher bits are dropped without notice, so callers must keep
// below kOffsetLimit and kLengthLimit.
void put_index_entry(std::uint8_t* entry, const std::uint8_t* name, std::uint32_t offset, std::uint32_t length) {
  PanelLibraryIndexEntry::Name::put(entry, name != nullptr ? name : kNoName);
  const std::uint32_t high = (length >> kLengthHighShift) & kLengthHighMask;
  PanelLibraryIndexEntry::Location::put(entry, (offset & kOffsetMask) | (high << kLocationLengthShift));
  PanelLibraryIndexEntry::LengthLow::put(entry, static_cast<std::uint16_t>(length));
}

// Length 65535 is stored in the short field and takes 10 bytes; 65536 stores 0 there, then the
// full length, and takes 14. The buffer needs room for the form that the length selects.
std::uint32_t put_record_header(std::uint8_t* header, const std::uint8_t* name, std::uint32_t length) {
  PanelLibraryRecordHeader::Name::put(header, name);
  if (length < kLongRecordLength) {
    PanelLibraryRecordHeader::ShortLength::put(header, static_cast<std::uint16_t>(length));
  } else {
    PanelLibraryRecordHeader::ShortLength::put(header, 0);
    PanelLibraryRecordHeader::LongLength::put(header, length);
  }
  return record_header_size(length);
}

// The zero fill already supplies the marker and an entry count of 0. The end of data equals the
// image size, so the first record is appended right behind the index area, which holds (1406 - 6)
// / 14 = 100 entries.
std::vector<std::uint8_t> new_library_image() {
  std::vector<std::uint8_t> image(kNewLibrarySize, 0);
  PanelLibraryHeader::IndexSize::put(image.data(), kNewIndexSize);
  PanelLibraryHeader::EndOfData::put(image.data(), kNewLibrarySize);
  return image;
}

// ---------------------------------------------------------------------------------------
// The view.

bool IndexArea::has_room() const {
  // With S = 1406 and 99 entries, 14 * 100 + 6 = 1406 still fits; with 100 entries the sum is 1420
  // and the index must grow first.
  return PanelLibraryIndexEntry::kSize * (entry_count() + 1) + kMinIndexSize <= index_size();
}

std::size_t IndexArea::free_entry_count() const {
  const std::size_t count = entry_count();
  std::size_t free = 0;
  while (free < count && entry_is_free(entry(free))) ++free;
  return free;
}

// A binary search over all entries, free ones included: their key 0 sorts before that of a name,
// so the whole list is ascending. For a name that is absent, the position answered lies behind the
// free entries and keeps the names in order.
IndexSearch IndexArea::search(const std::uint8_t* name) const {
  const std::uint64_t key = name_key(name);
  std::size_t low = 0;
  std::size_t high = entry_count();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::uint64_t here = name_key(entry(middle));
    if (here == key) return {true, middle};
    if (here < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return {false, low};
}

// Walks the free entries at the front and takes the first that touches the area at either end. An
// area that closes the gap between two free entries therefore joins the lower one if the sum fits,
// and the upper one stays an entry of its own.
FreeAreaPlacement IndexArea::place_free_area(std::uint32_t offset, std::uint32_t length) const {
  const std::size_t count = entry_count();
  std::size_t position = 0;
  for (; position < count && entry_is_free(entry(position)); ++position) {
    const std::uint8_t* e = entry(position);
    const std::uint32_t start = entry_offset(e);
    const std::uint32_t size = entry_length(e);
    // A merged length must still fit in 20 bits: 0xFFFF0 and 0x10 make 0x100000, so such
    // neighbours stay separate.
    const bool fits = static_cast<std::uint64_t>(size) + length < kLengthLimit;
    if (fits && (static_cast<std::uint64_t>(offset) + length == start ||
                 static_cast<std::uint64_t>(start) + size == offset)) {
      return {true, position};
    }
    // Comes after the merge test, because an entry that begins where the new area ends also starts
    // above the offset and must get its chance to absorb it.
    if (start > offset) break;
  }
  return {false, position};
}

// A plain walk, since named entries are ordered by name and their offsets can come in any order.
std::size_t IndexArea::entry_at_offset(std::uint32_t offset) const {
  const std::size_t count = entry_count();
  for (std::size_t position = 0; position < count; ++position) {
    if (entry_offset(entry(position)) == offset) return position;
  }
  return count;
}

// Any byte below 16 marks the whole header. The rest widens one range, so changes at 58-72 and
// 100-114 are kept as 58-114, untouched bytes between them included.
void IndexArea::mark_changed(std::size_t begin, std::size_t end) {
  end = std::min(end, size_);
  if (begin >= end) return;
  if (begin < PanelLibraryHeader::kSize) {
    header_changed_ = true;
    begin = PanelLibraryHeader::kSize;
    if (begin >= end) return;
  }
  // The first range is taken as it is: the initial begin of 0 would otherwise win the minimum
  // below and stretch the range to the start of the area.
  if (!entries_changed()) {
    changed_begin_ = begin;
    changed_end_ = end;
    return;
  }
  changed_begin_ = std::min(changed_begin_, begin);
  changed_end_ = std::max(changed_end_, end);
}

void IndexArea::set_end_of_data(std::uint32_t end) {
  PanelLibraryHeader::EndOfData::put(bytes_, end);
  mark_changed(PanelLibraryHeader::EndOfData::offset, PanelLibraryHeader::EndOfData::end);
}

// Leaves the area as it was when it is full or the position is past the end, and reports neither,
// so callers make room beforehand. The position is not checked against the order of the entries;
// it should come from search or place_free_area.
void IndexArea::insert_entry(std::size_t position, const std::uint8_t* name, std::uint32_t offset,
                             std::uint32_t length) {
  const std::size_t count = entry_count();
  if (!has_room() || position > count) return;
  std::memmove(entry(position + 1), entry(position), PanelLibraryIndexEntry::kSize * (count - position));
  put_index_entry(entry(position), name, offset, length);
  PanelLibraryHeader::EntryCount::put(bytes_, static_cast<std::uint16_t>(count + 1));
  mark_changed(PanelLibraryHeader::EntryCount::offset, PanelLibraryHeader::EntryCount::end);
  // Every entry from the position on has shifted, so the range runs to the end of the new last
  // entry.
  mark_changed(entry_start(position), entry_start(count + 1));
}

void IndexArea::remove_entry(std::size_t position) {
  const std::size_t count = entry_count();
  if (position >= count) return;
  std::memmove(entry(position), entry(position + 1), PanelLibraryIndexEntry::kSize * (count - position - 1));
  // Clears the slot that the shift left behind, since check_index_area wants zero room behind the
  // entries. The range marked below runs to the old count so that this cleared slot is written
  // back too.
  std::memset(entry(count - 1), 0, PanelLibraryIndexEntry::kSize);
  PanelLibraryHeader::EntryCount::put(bytes_, static_cast<std::uint16_t>(count - 1));
  mark_changed(PanelLibraryHeader::EntryCount::offset, PanelLibraryHeader::EntryCount::end);
  mark_changed(entry_start(position), entry_start(count));
}

// The entry stays where it is, so for a free entry the new offset must still lie between those of
// its free neighbours.
void IndexArea::set_entry(std::size_t position, std::uint32_t offset, std::uint32_t length) {
  if (position >= entry_count()) return;
  std::uint8_t name[kRecordNameSize];
  PanelLibraryIndexEntry::Name::get(entry(position), name);
  put_index_entry(entry(position), entry_is_free(entry(position)) ? nullptr : name, offset, length);
  mark_changed(entry_start(position), entry_start(position + 1));
}

bool IndexArea::add_free_area(std::uint32_t offset, std::uint32_t length) {
  const FreeAreaPlacement placement = place_free_area(offset, length);
  if (!placement.merged) {
    insert_entry(placement.position, nullptr, offset, length);
    return true;
  }
  std::uint8_t* e = entry(placement.position);
  const std::uint32_t start = entry_offset(e);
  const std::uint32_t size = entry_length(e);
  // The merged area starts at the lower of the two. With a free entry at 2000 of length 100,
  // adding 1900 with length 100 gives 1900 and 200; adding 2100 with length 50 gives 2000 and 150.
  set_entry(placement.position, start == offset + length ? offset : start, size + length);
  return false;
}

// ---------------------------------------------------------------------------------------
// Growth.

bool plan_index_growth(const IndexArea& area, IndexGrowthStep& step) {
  const std::uint16_t index_size = area.index_size();
  if (index_size >= kMaxIndexSize) return false;
  const std::uint32_t from = index_size + kIndexAreaExtra;
  const std::size_t position = area.entry_at_offset(from);
  if (position == area.entry_count()) return false;
  const std::uint32_t size = entry_area_size(area.entry(position));
  const std::uint32_t to = area.end_of_data();
  // A size of zero would be a step that adds nothing, and grow_index_for_entry would never end.
  if (size == 0 || static_cast<std::uint64_t>(to) + size > kOffsetLimit) return false;
  step.entry = position;
  step.from = from;
  step.size = size;
  step.to = to;
  // With S = 1406 and an area of 500 bytes at 1416, S becomes 1906 and the capacity rises from 100
  // to 135 entries. Near the cap only the remainder is added: 16 bytes at S = 65500, though all
  // 500 bytes still move.
  step.added = static_cast<std::uint16_t>(std::min<std::uint32_t>(size, kMaxIndexSize - index_size));
  return true;
}

// Changes the index alone; from, size and to in the step say which bytes of the file have to move
// along with it. A named entry keeps its position, as the order of names does not depend on
// offsets.
void apply_index_growth(IndexArea& grown, const IndexGrowthStep& step) {
  PanelLibraryHeader::IndexSize::put(grown.bytes(), static_cast<std::uint16_t>(grown.index_size() + step.added));
  const std::size_t free = grown.free_entry_count();
  std::uint8_t* moved = grown.entry(step.entry);
  if (step.entry < free) {
    // A free area keeps its length and goes behind the other free areas: it is now the
    // last of them by offset.
    std::uint8_t saved[PanelLibraryIndexEntry::kSize];
    std::memcpy(saved, moved, sizeof saved);
    // Closes the gap among the free entries only. Free offsets 1416, 3000 and 5000 with the end of
    // data at 9000 become 3000, 5000 and 9000.
    std::memmove(moved, grown.entry(step.entry + 1), PanelLibraryIndexEntry::kSize * (free - 1 - step.entry));
    moved = grown.entry(free - 1);
    std::memcpy(moved, saved, sizeof saved);
  }
  std::uint8_t name[kRecordNameSize];
  PanelLibraryIndexEntry::Name::get(moved, name);
  put_index_entry(moved, entry_is_free(moved) ? nullptr : name, step.to, entry_length(moved));
  PanelLibraryHeader::EndOfData::put(grown.bytes(), step.to + step.size);
  grown.mark_all_changed();
}

// Repeats because a small area may add fewer than the 14 bytes an entry needs. Each step adds at
// least one byte, so the loop ends at the cap at the latest. On false, the steps already taken
// stay in both the area and the list. The list must be followed in order, as each step starts from
// the layout the one before it left.
bool grow_index_for_entry(std::vector<std::uint8_t>& area, std::vector<IndexGrowthStep>& steps) {
  for (;;) {
    const IndexArea view(area.data(), area.size());
    if (view.has_room()) return true;
    IndexGrowthStep step;
    if (!plan_index_growth(view, step)) return false;
    // The resize can move the buffer, so a new view is made after it. The added zero bytes must be
    // there before the step is applied.
    area.resize(area.size() + step.added, 0);
    IndexArea grown(area.data(), area.size());
    apply_index_growth(grown, step);
    steps.push_back(step);
  }
}

// ---------------------------------------------------------------------------------------
// Checks.

const char* validate_index_area(const std::uint8_t* area, std::size_t size, std::uint64_t file_size) {
  // The tests go from the outside in: the fixed header must be present before its fields are read,
  // and the count must fit the capacity before the loop reads entries.
  if (area == nullptr || size < PanelLibraryHeader::kSize) return "index area too short";
  if (!all_zero(PanelLibraryHeader::Marker::at(area), PanelLibraryHeader::Marker::size)) {
    return "not a panel library";
  }
  const std::uint16_t index_size = PanelLibraryHeader::IndexSize::get(area);
  if (index_size < kMinIndexSize || index_size > kMaxIndexSize) return "index size out of range";
  const std::uint32_t data_start = index_size + kIndexAreaExtra;
  if (size != data_start) return "index area size does not match";
  const std::size_t count = PanelLibraryHeader::EntryCount::get(area);
  if (count > index_capacity(index_size)) return "more entries than the index holds";
  const std::uint32_t end = PanelLibraryHeader::EndOfData::get(area);
  if (end < data_start || end > kOffsetLimit) return "end of data out of range";
  // A file shorter than its end of data is accepted here as long as no entry reaches past the
  // file; check_library_image is stricter.
  const std::uint64_t limit = std::min<std::uint64_t>(end, file_size);
  // One pass over the entries: each inside the file, and in the order that searches and
  // walks rely on to find, and to end.
  bool in_free_run = true;
  std::uint64_t previous_key = 0;
  std::uint32_t previous_free_offset = 0;
  for (std::size_t position = 0; position < count; ++position) {
    const std::uint8_t* e = area + entry_start(position);
    const std::uint64_t key = name_key(e);
    const std::uint32_t offset = entry_offset(e);
    const std::uint32_t size_here = entry_area_size(e);
    if (offset < data_start || std::uint64_t{offset} + size_here > limit) return "index entry outside the file";
    if (key == 0) {
      if (!in_free_run) return "free entries not first";
      // Equal offsets are refused as well. Inside the free run a position above 0 means that the
      // entry before was free, so the previous offset is a real one.
      if (position > 0 && previous_free_offset >= offset) return "free entries not in offset order";
      previous_free_offset = offset;
    } else {
      if (e[0] == 0) return "record name begins with a zero byte";
      // Before the first name there is no previous key to compare with, hence the test of
      // in_free_run.
      if (!in_free_run && previous_key == key) return "duplicate record name";
      if (!in_free_run && previous_key > key) return "index not sorted";
      in_free_run = false;
      previous_key = key;
    }
  }
  return nullptr;
}

// Expects an area that has passed validate_index_area, since the count and the entries are read
// without further tests.
bool index_areas_overlap(const std::uint8_t* area, std::size_t size) {
  const IndexArea view(const_cast<std::uint8_t*>(area), size);
  std::vector<std::uint64_t> areas(view.entry_count());
  for (std::size_t position = 0; position < areas.size(); ++position) {
    const std::uint8_t* e = view.entry(position);
    areas[position] = std::uint64_t{entry_offset(e)} << 32 | entry_area_size(e);
  }
  sort_by_offset(areas);
  for (std::size_t i = 1; i < areas.size(); ++i) {
    // Once sorted, comparing neighbours is enough: if two areas that hold bytes overlap, the lower
    // one also reaches into the area next to it. Areas that merely touch, such as 1416 with size
    // 100 and 1516, do not count.
    if ((areas[i - 1] >> 32) + (areas[i - 1] & 0xFFFFFFFF) > (areas[i] >> 32)) return true;
  }
  return false;
}

const char* check_index_area(const std::uint8_t* area, std::size_t size, std::uint64_t file_size) {
  if (const char* problem = validate_index_area(area, size, file_size)) return problem;
  // The view only reads here.
  const IndexArea view(const_cast<std::uint8_t*>(area), size);
  if (index_areas_overlap(area, size)) return "areas overlap";
  if (!all_zero(area + view.entries_end(), size - view.entries_end())) return "index room not zero";
  const std::size_t free = view.free_entry_count();
  for (std::size_t position = 0; position < free; ++position) {
    // validate_index_area lets an empty free entry pass, because searches and walks still work
    // with it.
    if (entry_length(view.entry(position)) == 0) return "empty free entry";
  }
  return nullptr;
}

const char* check_library_image(const std::uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr || size < PanelLibraryHeader::kSize) return "file too short";
  const std::size_t area_size = PanelLibraryHeader::IndexSize::get(bytes) + std::size_t{kIndexAreaExtra};
  // Must come before check_index_area, which reads area_size bytes from the image.
  if (area_size > size) return "index area beyond the end of the file";
  if (const char* problem = check_index_area(bytes, area_size, size)) return problem;
  const IndexArea view(const_cast<std::uint8_t*>(bytes), area_size);
  // Catches a file cut off behind its last entry, which the limit on the entries does not notice.
  if (view.end_of_data() > size) return "end of data beyond the end of the file";
  for (std::size_t position = 0; position < view.entry_count(); ++position) {
    const std::uint8_t* e = view.entry(position);
    // Stays inside the image, because the index check has bounded each entry, header included, by
    // the file size.
    const std::uint8_t* at = bytes + entry_offset(e);
    if (entry_is_free(e)) {
      if (!all_zero(at, entry_length(e))) return "free area not zero";
      continue;
    }
    std::uint8_t expected[PanelLibraryRecordHeader::kLongSize];
    // Builds the header that the entry calls for and compares just its 10 or 14 bytes, so name,
    // form and length are tested at once. The record's data is not looked at.
    const std::uint32_t header_size = put_record_header(expected, e, entry_length(e));
    if (std::memcmp(at, expected, header_size) != 0) return "record header does not match its entry";
  }
  return nullptr;
}

}  // namespace wdx
