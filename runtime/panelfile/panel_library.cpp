// Panel library files: the table of open libraries, the current library and the record
// operations on it.
//
// A write is planned in memory before anything goes to the file: the room it needs in the
// index (grown on a copy when there is none), the record's place, the limits of the format.
// Then the moved areas and the record are written, and only when they are on disk is the
// new index taken into memory and written over the old one; areas that were given up are
// zeroed last. A failure before the index is written leaves the file's index as it was.
#include "runtime/panelfile/panel_library.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/common/build_config.h"
#include "runtime/common/parameter_block.h"
#include "runtime/config/options.h"
#include "runtime/memory/scratch_buffer.h"
#include "runtime/memory/user_alerts.h"
#include "runtime/panelfile/panelfile_state.h"
#include "runtime/text/conversions.h"

namespace wdx {

namespace {

constexpr std::uint16_t kNoLockIgnoresShared = 1;  // "?NLK" 1: 'y' ignored in the static build
constexpr std::uint16_t kNoLockChecksHeaders = 2;  // "?NLK" 2: readers check headers on find
constexpr std::uint32_t kPieceSize = 0xFFFF;        // the most the file layer moves in one call
constexpr std::uint32_t kGrowthPieceSize = 512;
constexpr std::uint32_t kSeekFailed = 0xFFFFFFFF;
constexpr std::uint32_t kFreeAreaMax = kLengthLimit - 1;
constexpr int kOptionDigits = 16;
// Unchanged index bytes between the header and the changed entries that are cheaper to
// write again than to seek over.
constexpr std::size_t kIndexWriteGap = 4096;

PanelLibraryState& state() { return panel_library_state(); }

bool usable_name(const std::uint8_t* name) { return name != nullptr && name[0] != 0; }

// ---------------------------------------------------------------------------------------
// Options.

std::int16_t numeric_option(const char* name) {
  const char* value = get_option(name);
  if (value == nullptr) return 0;
  const int length = static_cast<int>(std::min<std::size_t>(std::strlen(value), kOptionDigits));
  return digits_to_short(value, length);
}

std::uint16_t no_lock_option() {
  PanelLibraryState& s = state();
  if (s.no_lock_option == kOptionNotRead) s.no_lock_option = static_cast<std::uint16_t>(numeric_option("?NLK"));
  return s.no_lock_option;
}

bool search_other_libraries() {
  PanelLibraryState& s = state();
  if (s.search_others_option < 0) s.search_others_option = option_is_one("?FSW") ? 0 : 1;
  return s.search_others_option == 1;
}

void create_table() {
  PanelLibraryState& s = state();
  if (s.table_size != 0) return;
  const int wanted = numeric_option("?FIL");
  s.table = {};
  s.table_size = wanted > 0 ? std::min(wanted, kMaxOpenLibraries) : kDefaultOpenLibraries;
}

int find_open_path(const char* path) {
  const PanelLibraryState& s = state();
  for (int i = 0; i < s.table_size; ++i) {
    if (s.table[i].path[0] != 0 && std::strcmp(s.table[i].path, path) == 0) return i;
  }
  return -1;
}

int free_table_entry() {
  const PanelLibraryState& s = state();
  for (int i = 0; i < s.table_size; ++i) {
    if (s.table[i].path[0] == 0) return i;
  }
  return -1;
}

std::uint16_t requested_mode(const LibraryOpenRequest& request) {
  std::uint16_t mode = request.write ? kLibraryWrite : 0;
  if (request.shared && (kLibraryBuild || no_lock_option() != kNoLockIgnoresShared)) mode |= kLibraryShared;
  return mode;
}

// ---------------------------------------------------------------------------------------
// The file, in pieces the file layer can move, every count checked.

bool seek_to(int slot, std::uint32_t offset) { return seek_file_handle(slot, offset, 0) == offset; }

bool read_next(int slot, std::uint8_t* out, std::uint32_t count) {
  while (count > 0) {
    const auto piece = static_cast<std::uint16_t>(std::min(count, kPieceSize));
    if (read_file_handle(slot, out, piece) != piece) return false;
    out += piece;
    count -= piece;
  }
  return true;
}

bool read_at(int slot, std::uint32_t offset, std::uint8_t* out, std::uint32_t count) {
  return seek_to(slot, offset) && read_next(slot, out, count);
}

bool write_next(int slot, const std::uint8_t* data, std::uint32_t count) {
  while (count > 0) {
    const auto piece = static_cast<std::uint16_t>(std::min(count, kPieceSize));
    if (write_file_handle(slot, data, piece) != piece) return false;
    data += piece;
    count -= piece;
  }
  return true;
}

bool write_at(int slot, std::uint32_t offset, const std::uint8_t* data, std::uint32_t count) {
  return seek_to(slot, offset) && write_next(slot, data, count);
}

bool zero_at(int slot, std::uint32_t offset, std::uint32_t count) {
  static const std::uint8_t zeros[kPieceSize] = {};
  if (!seek_to(slot, offset)) return false;
  while (count > 0) {
    const std::uint32_t piece = std::min(count, kPieceSize);
    if (!write_next(slot, zeros, piece)) return false;
    count -= piece;
  }
  return true;
}

// A record and its header that fit one call of the file layer are moved in one call,
// through this buffer.
std::uint8_t* record_buffer() {
  std::vector<std::uint8_t>& buffer = panelfile_state().record_io;
  if (buffer.size() < kPieceSize) buffer.resize(kPieceSize);
  return buffer.data();
}

// Moves an area through a small buffer: it is read before the piece written can reach it,
// since areas only ever move to the end of data.
bool copy_area(int slot, std::uint32_t from, std::uint32_t to, std::uint32_t size) {
  std::uint8_t piece[kGrowthPieceSize];
  for (std::uint32_t done = 0; done < size;) {
    const std::uint32_t count = std::min(size - done, kGrowthPieceSize);
    if (!read_at(slot, from + done, piece, count) || !write_at(slot, to + done, piece, count)) return false;
    done += count;
  }
  return true;
}

std::uint64_t file_size_of(int slot) {
  const std::uint32_t end = seek_file_handle(slot, 0, 2);
  return end == kSeekFailed ? 0 : end;
}

// The index area of an open file, checked before anything relies on it: the marker, S,
// full reads, N within the capacity and every entry inside the file.
bool read_index_area(int slot, std::vector<std::uint8_t>& area, std::uint64_t& file_size) {
  std::uint8_t lead[PanelLibraryHeader::kLeadSize];
  if (!read_at(slot, 0, lead, sizeof lead)) return false;
  if (std::any_of(lead, lead + PanelLibraryHeader::Marker::size, [](std::uint8_t b) { return b != 0; })) return false;
  const std::uint16_t index_size = PanelLibraryHeader::IndexSize::get(lead);
  if (index_size < kMinIndexSize || index_size > kMaxIndexSize) return false;
  area.assign(index_size + std::size_t{kIndexAreaExtra}, 0);
  std::memcpy(area.data(), lead, sizeof lead);
  if (!read_next(slot, area.data() + sizeof lead, index_size)) return false;
  file_size = file_size_of(slot);
  return validate_index_area(area.data(), area.size(), file_size) == nullptr;
}

// ---------------------------------------------------------------------------------------
// The current library.

IndexArea current_index() { return IndexArea(scratch_buffer().data, scratch_buffer().size); }

void install_index(const std::vector<std::uint8_t>& area) {
  ScratchBuffer& buffer = scratch_buffer();
  if (buffer.size != area.size()) allocate_scratch_buffer(static_cast<std::uint32_t>(area.size()));
  std::memcpy(buffer.data, area.data(), area.size());
  state().index_loaded = true;
  state().areas_checked = false;
}

// Writes need an index whose areas do not overlap; it is checked once per index read.
bool index_fit_for_writing() {
  PanelLibraryState& s = state();
  if (!s.areas_checked) {
    const IndexArea area = current_index();
    s.areas_checked = !index_areas_overlap(area.bytes(), area.size());
  }
  return s.areas_checked;
}

bool reload_current() {
  PanelLibraryState& s = state();
  std::vector<std::uint8_t> area;
  std::uint64_t file_size = 0;
  if (s.file_slot == kNoFileSlot || !read_index_area(s.file_slot, area, file_size)) {
    s.index_loaded = false;
    return false;
  }
  install_index(area);
  s.file_size = file_size;
  return true;
}

bool current_is_shared() {
  const PanelLibraryState& s = state();
  return s.current >= 0 && (s.mode & kLibraryShared) != 0;
}

void lock_current() {
  PanelLibraryState& s = state();
  if (!current_is_shared() || s.locked) return;
  lock_file_region(s.file_slot);
  s.locked = true;
}

void unlock_current() {
  PanelLibraryState& s = state();
  if (!s.locked) return;
  unlock_file_region(s.file_slot);
  s.locked = false;
}

// The start of every operation: a shared library is locked and its index read again.
// True when the current library's index can be used.
bool begin_access() {
  const PanelLibraryState& s = state();
  if (s.current < 0) return false;
  if (!current_is_shared()) return s.index_loaded;
  lock_current();
  return reload_current();
}

void make_current(int index, bool keep_lock) {
  PanelLibraryState& s = state();
  unlock_current();
  const OpenLibrarySlot& entry = s.table[index];
  s.current = index;
  s.file_slot = entry.file_slot;
  s.mode = entry.mode;
  std::memcpy(s.path, entry.path, kLibraryPathMax);
  s.path[kLibraryPathMax] = 0;
  s.index_loaded = false;
  lock_current();
  reload_current();
  if (!keep_lock) unlock_current();
}

void forget_current() {
  PanelLibraryState& s = state();
  unlock_current();
  s.current = -1;
  s.file_slot = kNoFileSlot;
  s.mode = 0;
  s.path[0] = 0;
  s.index_loaded = false;
  s.file_size = 0;
  free_scratch_buffer();
}

// Up to and including the last "." of the file's name, or the whole path and a ".".
void set_companion_base_from(const char* path) {
  PanelLibraryState& s = state();
  const std::size_t length = std::strlen(path);
  std::size_t name_start = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (path[i] == '\\' || path[i] == ':') name_start = i + 1;
  }
  const char* dot = std::strrchr(path + name_start, '.');
  std::string base = dot != nullptr ? std::string(path, static_cast<std::size_t>(dot - path) + 1) : std::string(path) + ".";
  base.resize(std::min(base.size(), kCompanionBaseMax));
  std::memcpy(s.companion_base, base.c_str(), base.size() + 1);
}

void enter_library(int index, int slot, std::uint16_t mode, const char* path, const std::vector<std::uint8_t>& area,
                   std::uint64_t file_size) {
  PanelLibraryState& s = state();
  OpenLibrarySlot& entry = s.table[index];
  entry.file_slot = slot;
  entry.mode = mode;
  std::memcpy(entry.path, path, std::strlen(path) + 1);
  if (s.companion_base[0] == 0) set_companion_base_from(path);
  unlock_current();
  s.current = index;
  s.file_slot = slot;
  s.mode = mode;
  std::memcpy(s.path, path, std::strlen(path) + 1);
  install_index(area);
  s.file_size = file_size;
}

// Reads the index of a library file just opened (under the lock when shared); a file that
// is no usable library is closed again.
bool load_library_file(int slot, std::uint16_t mode, std::vector<std::uint8_t>& area, std::uint64_t& file_size) {
  const bool shared = (mode & kLibraryShared) != 0;
  if (shared) lock_file_region(slot);
  const bool usable = read_index_area(slot, area, file_size);
  if (shared) unlock_file_region(slot);
  if (!usable) close_file_handle(slot);
  return usable;
}

// The record header at the entry's offset names the entry's record and length; the file
// position is then right behind it.
bool record_header_matches(const std::uint8_t* entry) {
  const PanelLibraryState& s = state();
  std::uint8_t header[PanelLibraryRecordHeader::kLongSize];
  if (!read_at(s.file_slot, entry_offset(entry), header, PanelLibraryRecordHeader::kShortSize)) return false;
  std::uint32_t stored = PanelLibraryRecordHeader::ShortLength::get(header);
  if (stored == 0) {
    if (!read_next(s.file_slot, header + PanelLibraryRecordHeader::kShortSize,
                   PanelLibraryRecordHeader::kLongSize - PanelLibraryRecordHeader::kShortSize)) {
      return false;
    }
    stored = PanelLibraryRecordHeader::LongLength::get(header);
  }
  return std::memcmp(header, entry, kRecordNameSize) == 0 && stored == entry_length(entry);
}

bool find_in_current(const std::uint8_t* name, std::uint32_t& length) {
  const PanelLibraryState& s = state();
  if (!s.index_loaded) return false;
  IndexSearch found = current_index().search(name);
  if (!found.found) return false;
  const bool checks_headers = (s.mode & (kLibraryWrite | kLibraryShared)) == 0 && no_lock_option() == kNoLockChecksHeaders;
  if (checks_headers && !record_header_matches(current_index().entry(found.position))) {
    if (!reload_current()) return false;
    found = current_index().search(name);
    if (!found.found) return false;
  }
  length = entry_length(current_index().entry(found.position));
  return true;
}

// The record's data, when its header on disk matches the entry.
bool read_record_data(const std::uint8_t* entry, std::uint8_t* buffer) {
  const int slot = state().file_slot;
  const std::uint32_t length = entry_length(entry);
  const std::uint32_t header_size = record_header_size(length);
  if (header_size + length <= kPieceSize) {
    std::uint8_t* piece = record_buffer();
    if (!read_at(slot, entry_offset(entry), piece, header_size + length)) return false;
    std::uint8_t expected[PanelLibraryRecordHeader::kLongSize];
    put_record_header(expected, entry, length);
    if (std::memcmp(piece, expected, header_size) == 0) {
      std::memcpy(buffer, piece + header_size, length);
      return true;
    }
    // Only a long header in front of a short record is read again, the other way.
    const bool long_header = PanelLibraryRecordHeader::ShortLength::get(piece) == 0;
    if (!long_header || header_size == PanelLibraryRecordHeader::kLongSize) return false;
  }
  return record_header_matches(entry) && read_next(slot, buffer, length);
}

std::uint32_t read_current_record(const std::uint8_t* name, std::uint8_t* buffer, std::uint32_t room) {
  const PanelLibraryState& s = state();
  const IndexArea area = current_index();
  const IndexSearch found = area.search(name);
  if (!found.found) return 0;
  const std::uint8_t* entry = area.entry(found.position);
  const std::uint32_t length = entry_length(entry);
  if (length == 0 || length > room || buffer == nullptr) return 0;
  if (static_cast<std::uint64_t>(entry_offset(entry)) + record_header_size(length) + length > s.file_size) return 0;
  return read_record_data(entry, buffer) ? length : 0;
}

bool write_record_at(std::uint32_t offset, const std::uint8_t* name, const std::uint8_t* data, std::uint32_t length) {
  const int slot = state().file_slot;
  std::uint8_t header[PanelLibraryRecordHeader::kLongSize];
  const std::uint32_t header_size = put_record_header(header, name, length);
  if (header_size + length <= kPieceSize) {
    std::uint8_t* piece = record_buffer();
    std::memcpy(piece, header, header_size);
    if (length > 0) std::memcpy(piece + header_size, data, length);
    return write_at(slot, offset, piece, header_size + length);
  }
  return write_at(slot, offset, header, header_size) && write_next(slot, data, length);
}

// Writes back what the edits changed: the header and the changed run of entries in one
// write when they lie close together, else in two.
bool write_index_changes(const IndexArea& area) {
  const int slot = state().file_slot;
  std::size_t begin = area.changed_begin();
  std::size_t end = area.changed_end();
  if (area.header_changed()) {
    if (!area.entries_changed() || begin - PanelLibraryHeader::kSize > kIndexWriteGap) {
      if (!write_at(slot, 0, area.bytes(), PanelLibraryHeader::kSize)) return false;
    } else {
      begin = 0;
    }
  }
  if (end <= begin) return true;
  return write_at(slot, static_cast<std::uint32_t>(begin), area.bytes() + begin, static_cast<std::uint32_t>(end - begin));
}

struct Area {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

// What a rewrite gives up: the whole old area when the record moves, its tail when it
// shrinks in place.
Area freed_by_rewrite(const std::uint8_t* entry, std::uint32_t length) {
  const std::uint32_t old_length = entry_length(entry);
  const std::uint32_t old_area = old_length + record_header_size(old_length);
  const std::uint32_t offset = entry_offset(entry);
  if (length > old_length) return {offset, old_area};
  const std::uint32_t kept = length + record_header_size(length);
  return {offset + kept, old_area - kept};
}

// A free entry cannot describe 1 MB or more: the rest of such an area stays a zeroed gap.
std::uint32_t free_entry_length(std::uint32_t size) { return std::min(size, kFreeAreaMax); }

int write_current_record(const std::uint8_t* name, const std::uint8_t* data, std::uint32_t length) {
  PanelLibraryState& s = state();
  const IndexArea live = current_index();
  const IndexSearch found = live.search(name);
  const std::uint32_t header_size = record_header_size(length);
  const std::uint32_t old_length = found.found ? entry_length(live.entry(found.position)) : 0;
  const bool moves = !found.found || length > old_length;  // the record goes to the end of data
  const bool frees = found.found && length != old_length;

  // The room first, so that nothing is written when it cannot be had and no area moves
  // under the record after its place is taken.
  bool needs_entry = !found.found;
  if (frees) {
    const Area freed = freed_by_rewrite(live.entry(found.position), length);
    needs_entry = !live.place_free_area(freed.offset, free_entry_length(freed.size)).merged;
  }
  std::vector<std::uint8_t> grown;
  std::vector<IndexGrowthStep> steps;
  if (needs_entry && !live.has_room()) {
    if (PanelLibraryIndexEntry::kSize * (live.entry_count() + 1) > kIndexWarningBytes) {
      show_message_box("Please run compression program", "Low index space warning");
    }
    grown.assign(live.bytes(), live.bytes() + live.size());
    if (!grow_index_for_entry(grown, steps)) return kLibraryWriteRefused;
  }
  // Growth keeps every named entry at its position; only offsets change.
  const IndexArea planned = steps.empty() ? live : IndexArea(grown.data(), grown.size());
  const std::uint32_t record_offset = moves ? planned.end_of_data() : entry_offset(planned.entry(found.position));
  const std::uint64_t record_end = static_cast<std::uint64_t>(record_offset) + header_size + length;
  if (record_end > kOffsetLimit) return kLibraryWriteRefused;

  for (const IndexGrowthStep& step : steps) {
    if (!copy_area(s.file_slot, step.from, step.to, step.size)) return kLibraryWriteRefused;
  }
  if (!write_record_at(record_offset, name, data, length)) return kLibraryWriteRefused;
  s.file_size = std::max(s.file_size, record_end);

  if (!steps.empty()) {
    install_index(grown);
    s.areas_checked = true;  // growth only moves areas to the end
  }
  IndexArea area = current_index();
  if (!steps.empty()) area.mark_all_changed();
  Area freed;
  if (frees) freed = freed_by_rewrite(area.entry(found.position), length);
  if (!found.found) {
    area.insert_entry(found.position, name, record_offset, length);
  } else if (frees) {
    area.set_entry(found.position, record_offset, length);
  }
  if (moves) area.set_end_of_data(static_cast<std::uint32_t>(record_end));
  if (frees) area.add_free_area(freed.offset, free_entry_length(freed.size));
  if (!write_index_changes(area)) {
    reload_current();
    return kLibraryWriteRefused;
  }

  bool zeroed = freed.size == 0 || zero_at(s.file_slot, freed.offset, freed.size);
  if (!steps.empty() && steps.back().added < steps.back().size) {
    const IndexGrowthStep& last = steps.back();
    zeroed = zero_at(s.file_slot, last.from + last.added, last.size - last.added) && zeroed;
  }
  return zeroed ? kLibraryDone : kLibraryWriteRefused;
}

int delete_current_record(const std::uint8_t* name) {
  PanelLibraryState& s = state();
  IndexArea area = current_index();
  const IndexSearch found = area.search(name);
  if (!found.found) return kLibraryNotFound;
  const std::uint8_t* entry = area.entry(found.position);
  const Area freed{entry_offset(entry), entry_area_size(entry)};
  // Taking the entry out first leaves room for the free one.
  area.remove_entry(found.position);
  area.add_free_area(freed.offset, free_entry_length(freed.size));
  // The index first: a record that is zeroed only afterwards is never lost half-way.
  if (!write_index_changes(area)) {
    reload_current();
    return kLibraryWriteRefused;
  }
  return zero_at(s.file_slot, freed.offset, freed.size) ? kLibraryDone : kLibraryWriteRefused;
}

void copy_walk_data(const std::uint8_t* entry, std::uint8_t* out, std::size_t room) {
  const std::size_t wanted = std::min<std::size_t>(room, entry_length(entry));
  if (wanted == 0) return;
  if (!record_header_matches(entry) || !read_next(state().file_slot, out, static_cast<std::uint32_t>(wanted))) {
    std::memset(out, 0, wanted);
  }
}

}  // namespace

PanelLibraryState& panel_library_state() { return panelfile_state().library; }

LibraryOpenRequest library_open_request(const char* path, std::size_t length, bool write, bool shared) {
  LibraryOpenRequest request;
  request.write = write;
  request.shared = shared;
  if (path == nullptr) return request;
  const int kept = trimmed_length(path, static_cast<int>(std::min(length, kLibraryPathMax)));
  std::size_t used = 0;
  for (; used < static_cast<std::size_t>(kept) && path[used] != 0; ++used) {
    request.path[used] = path[used] == '/' ? '\\' : path[used];
  }
  request.path[used] = 0;
  return request;
}

LibraryOpenRequest read_library_open_block(const std::uint8_t* block) {
  if (block == nullptr) return {};
  // The view only reads.
  const ParameterBlock view(const_cast<std::uint8_t*>(block));
  const std::uint8_t* letters = view.area(2);
  const std::uint16_t letters_length = view.list_word(2);
  const bool write = letters_length > 0 && letters[0] == 'w';
  const bool shared = letters_length > 1 && letters[1] == 'y';
  const std::uint16_t path_length = view.has_list_word(4) ? view.list_word(4) : view.list_word(3);
  return library_open_request(reinterpret_cast<const char*>(view.area(3)), path_length, write, shared);
}

int open_panel_library(const LibraryOpenRequest& request) {
  create_table();
  const int open_index = find_open_path(request.path);
  if (open_index >= 0) {
    make_current(open_index, false);
    return kLibraryDone;
  }
  const int index = free_table_entry();
  if (index < 0) return kLibraryCannotOpen;
  const std::uint16_t mode = requested_mode(request);
  const int slot = open_file_searched(request.path, mode);
  if (slot == kNoFileSlot) {
    char name[kLibraryPathMax + 1];
    std::memcpy(name, request.path, sizeof name);
    return find_file_on_path(name, sizeof name, 0) == 0 ? kLibraryCannotOpen : kLibraryNotFound;
  }
  std::vector<std::uint8_t> area;
  std::uint64_t file_size = 0;
  if (!load_library_file(slot, mode, area, file_size)) return kLibraryCannotOpen;
  enter_library(index, slot, mode, request.path, area, file_size);
  return kLibraryDone;
}

int create_panel_library(const LibraryOpenRequest& request) {
  create_table();
  if (find_open_path(request.path) >= 0) return kLibraryNotFound;
  const int index = free_table_entry();
  if (index < 0) return kLibraryNotFound;
  const int created = create_file_searched(request.path);
  if (created == kNoFileSlot) {
    forget_current();
    return kLibraryNotFound;
  }
  const std::vector<std::uint8_t> image = new_library_image();
  const bool written = write_at(created, 0, image.data(), static_cast<std::uint32_t>(image.size()));
  close_file_handle(created);
  const std::uint16_t mode = requested_mode(request);
  std::vector<std::uint8_t> area;
  std::uint64_t file_size = 0;
  const int slot = written ? open_file_searched(request.path, mode) : kNoFileSlot;
  if (slot == kNoFileSlot || !load_library_file(slot, mode, area, file_size)) {
    forget_current();
    return kLibraryNotFound;
  }
  enter_library(index, slot, mode, request.path, area, file_size);
  return kLibraryDone;
}

int close_panel_library() {
  create_table();
  PanelLibraryState& s = state();
  if (s.current < 0) return -1;
  unlock_current();
  close_file_handle(s.file_slot);
  s.table[s.current] = OpenLibrarySlot{};
  forget_current();
  for (int i = 0; i < s.table_size; ++i) {
    if (s.table[i].path[0] != 0) {
      make_current(i, false);
      break;
    }
  }
  return 0;
}

void close_all_panel_libraries() {
  PanelLibraryState& s = state();
  unlock_current();
  for (OpenLibrarySlot& entry : s.table) {
    if (entry.path[0] != 0) close_file_handle(entry.file_slot);
    entry = OpenLibrarySlot{};
  }
  forget_current();
  s.table_size = 0;
}

std::uint32_t find_panel_record(const std::uint8_t* name) {
  PanelLibraryState& s = state();
  if (!usable_name(name) || s.current < 0) return 0;
  std::uint32_t length = 0;
  if (begin_access() && find_in_current(name, length)) return length;
  unlock_current();
  if (!search_other_libraries()) return 0;
  const int former = s.current;
  bool switched = false;
  for (int i = 0; i < s.table_size; ++i) {
    if (i == former || s.table[i].path[0] == 0) continue;
    make_current(i, true);
    switched = true;
    if (find_in_current(name, length)) return length;
    unlock_current();
  }
  if (switched) make_current(former, false);
  return 0;
}

std::uint32_t read_panel_record(const std::uint8_t* name, std::uint8_t* buffer, std::uint32_t room) {
  const PanelLibraryState& s = state();
  std::uint32_t length = 0;
  if (usable_name(name) && s.current >= 0 && s.index_loaded) length = read_current_record(name, buffer, room);
  unlock_current();
  return length;
}

int write_panel_record(const std::uint8_t* name, const std::uint8_t* data, std::uint32_t length) {
  if (!usable_name(name) || state().current < 0 || (data == nullptr && length > 0)) return kLibraryNotFound;
  if (length >= kLengthLimit) return kLibraryWriteRefused;
  const bool usable = begin_access() && index_fit_for_writing();
  const int result = usable ? write_current_record(name, data, length) : kLibraryWriteRefused;
  unlock_current();
  return result;
}

int delete_panel_record(const std::uint8_t* name) {
  if (!usable_name(name)) return kLibraryNotFound;
  if (state().current < 0) return kLibraryDone;
  const bool usable = begin_access() && index_fit_for_writing();
  const int result = usable ? delete_current_record(name) : kLibraryWriteRefused;
  unlock_current();
  return result;
}

int next_panel_record_name(std::uint8_t* buffer, std::size_t size, int mode, int& file_slot, std::uint32_t& offset) {
  const PanelLibraryState& s = state();
  if (buffer == nullptr || size < kRecordNameSize || s.current < 0) return 1;
  const bool starts = buffer[0] == 0;
  if (starts && current_is_shared() && !(mode == kWalkFreeAreas && offset != 0)) {
    lock_current();
    reload_current();
  }
  if (!s.index_loaded) {
    unlock_current();
    return 1;
  }
  const IndexArea area = current_index();
  const std::size_t count = area.entry_count();
  std::size_t position = 0;
  if (!starts) {
    const IndexSearch found = area.search(buffer);
    if (!found.found) {
      unlock_current();
      return 1;
    }
    position = found.position + 1;
  } else if (mode == kWalkFreeAreas) {
    // The free entry after the one at the offset given: they lie in ascending order.
    const std::size_t free = area.free_entry_count();
    std::size_t next = 0;
    if (offset != 0) {
      while (next < free && entry_offset(area.entry(next)) <= offset) ++next;
    }
    if (next < free) {
      file_slot = s.file_slot;
      offset = entry_offset(area.entry(next));
      return 0;
    }
  }
  while (position < count && entry_is_free(area.entry(position))) ++position;
  if (position >= count) {
    unlock_current();
    return 1;
  }
  const std::uint8_t* entry = area.entry(position);
  std::memcpy(buffer, entry, kRecordNameSize);
  if (mode == kWalkNamesAndData200 || mode == kWalkNamesAndData300) {
    const std::size_t wanted = mode == kWalkNamesAndData200 ? kWalkData200 : kWalkData300;
    copy_walk_data(entry, buffer + kRecordNameSize, std::min(wanted, size - kRecordNameSize));
  }
  return 0;
}

int current_library_slot() { return state().current; }

void switch_to_library_slot(int index) {
  create_table();
  const PanelLibraryState& s = state();
  if (index < 0 || index >= s.table_size || s.table[index].path[0] == 0) return;
  make_current(index, false);
}

int reopen_current_library() {
  PanelLibraryState& s = state();
  if (s.current < 0) return kLibraryCannotOpen;
  unlock_current();
  close_file_handle(s.file_slot);
  OpenLibrarySlot& entry = s.table[s.current];
  const int slot = open_file_searched(entry.path, entry.mode);
  if (slot == kNoFileSlot) {
    entry = OpenLibrarySlot{};
    forget_current();
    return kLibraryCannotOpen;
  }
  entry.file_slot = slot;
  s.file_slot = slot;
  lock_current();
  const bool loaded = reload_current();
  unlock_current();
  return loaded ? kLibraryDone : kLibraryCannotOpen;
}

void unlock_panel_library() { unlock_current(); }

std::int64_t current_library_os_handle() {
  const PanelLibraryState& s = state();
  return s.current >= 0 ? get_os_file_handle(s.file_slot) : -1;
}

std::string library_companion_path(const char* extension) {
  std::string base = state().companion_base;
  const std::size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.resize(dot + 1);
  return base + (extension != nullptr ? extension : "");
}

void set_library_base_name(const std::uint8_t* name) {
  if (name == nullptr) return;
  const char* text = reinterpret_cast<const char*>(name);
  const int length = trimmed_length(text, static_cast<int>(kRecordNameSize));
  std::string base(text, static_cast<std::size_t>(length));
  base.resize(std::strlen(base.c_str()));
  base += '.';
  std::memcpy(state().companion_base, base.c_str(), base.size() + 1);
}

}  // namespace wdx
