// Opens arbitrary bytes as a panel library and runs every operation on it. Nothing may
// crash, touch memory outside a buffer or walk without end; a library opened read-only must
// stay byte for byte as it was; a sound library must stay sound whatever is done to it and
// hand back what was written. Input: one control byte, then the file.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/panelfile/library_format.h"
#include "runtime/panelfile/panel_library.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using wdx::kRecordNameSize;
using Name = std::array<std::uint8_t, kRecordNameSize>;

constexpr std::uint8_t kSharedBit = 1;
constexpr std::uint8_t kReadOnlyBit = 2;
constexpr std::uint8_t kLongRecordBit = 0x80;
// Bounds the walks below: with the margin of 2, the 4683rd successful step of one walk fails the
// run.
constexpr std::size_t kMostEntries = 4679;

const std::string& library_path() { return wdx::fuzz::library_path("library"); }
using wdx::fuzz::require;

// Counts a failing fclose as a failed write, since buffered bytes may reach the file only then. A
// size of 0 succeeds and leaves an empty file.
bool write_file(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(library_path().c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// Records far out make large (sparse) files: those are not read back whole, which would
// only slow the runs down.
constexpr long kLargestFileRead = 8 << 20;

// An empty result is ambiguous on its own: callers must look at whole, which stays false when the
// file can't be opened or is larger than 8 MiB.
std::vector<std::uint8_t> read_file(bool& whole) {
  std::vector<std::uint8_t> bytes;
  whole = false;
  std::FILE* file = std::fopen(library_path().c_str(), "rb");
  if (file == nullptr) return bytes;
  if (std::fseek(file, 0, SEEK_END) != 0 || std::ftell(file) > kLargestFileRead || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return bytes;
  }
  whole = true;
  std::uint8_t piece[65536];
  for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, file)) > 0;) bytes.insert(bytes.end(), piece, piece + got);
  std::fclose(file);
  return bytes;
}

bool sound(const std::vector<std::uint8_t>& bytes) { return wdx::check_library_image(bytes.data(), bytes.size()) == nullptr; }

// A walk longer than the index could be is a walk that does not end.
std::vector<Name> walk(int mode) {
  const std::size_t size = mode == wdx::kWalkNamesAndData200 ? 208 : mode == wdx::kWalkNamesAndData300 ? 308 : 8;
  std::vector<std::uint8_t> buffer(size, 0);
  std::vector<Name> names;
  // Slot and offset hold the walk's position between calls, so each walk starts with its own pair.
  int slot = wdx::kNoFileSlot;
  std::uint32_t offset = 0;
  for (std::size_t steps = 0; wdx::next_panel_record_name(buffer.data(), size, mode, slot, offset) == 0; ++steps) {
    require(steps <= kMostEntries + 2);
    // A step can succeed with a name that starts with a zero byte. It counts towards the bound but
    // is not collected.
    if (buffer[0] != 0) {
      Name name;
      std::memcpy(name.data(), buffer.data(), kRecordNameSize);
      names.push_back(name);
    }
  }
  return names;
}

// Sizes the buffer from the lookup, then reads. A length of 0 leaves found false, so an empty
// record looks the same as a missing one.
std::vector<std::uint8_t> read_back(const Name& name, bool& found) {
  const std::uint32_t length = wdx::find_panel_record(name.data());
  std::vector<std::uint8_t> data(length);
  found = length > 0 && wdx::read_panel_record(name.data(), data.data(), length) == length;
  if (length > 0) {
    std::vector<std::uint8_t> short_room(length - 1);
    wdx::find_panel_record(name.data());
    // Room one byte too small must give 0, not a cut record.
    require(wdx::read_panel_record(name.data(), short_room.data(), length - 1) == 0);
  }
  return data;
}

// Byte i is seed + 7 * i modulo 256: seed 250 gives 250, 1, 8. The pattern repeats only after 256
// bytes, so most shifted data shows up in a comparison.
std::vector<std::uint8_t> contents(std::size_t length, std::uint8_t seed) {
  std::vector<std::uint8_t> data(length);
  for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<std::uint8_t>(seed + i * 7);
  return data;
}

void read_everything() {
  for (int mode = wdx::kWalkNames; mode <= wdx::kWalkNamesAndData300; ++mode) walk(mode);
  bool found = false;
  // The names are collected before the first read, so lookups can't disturb the walk. Found is
  // ignored, as a damaged library may list records it can't deliver.
  for (const Name& name : walk(wdx::kWalkNames)) read_back(name, found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || !write_file(data + 1, size - 1)) return 0;
  const std::uint8_t control = data[0];
  const bool read_only = (control & kReadOnlyBit) != 0;
  wdx::close_all_panel_libraries();
  const std::string& path = library_path();
  // Arbitrary bytes may be refused here, which ends the run without a failure.
  if (wdx::open_panel_library(wdx::library_open_request(path.c_str(), path.size(), !read_only,
                                                        (control & kSharedBit) != 0)) != 0) {
    return 0;
  }
  bool whole_before = false;
  const std::vector<std::uint8_t> before = read_file(whole_before);
  const bool was_sound = whole_before && sound(before);
  read_everything();

  const std::vector<Name> names = walk(wdx::kWalkNames);
  Name fresh;
  std::memcpy(fresh.data(), "FUZZ", 4);
  std::memset(fresh.data() + 4, 'A' + (control % 26), 4);
  // Control 0x81 gives 16899 % 4096 = 515, plus 65536 = 66051, a length beyond 16 bits. Control 0
  // gives an empty record.
  const std::size_t fresh_length = (control * 131u) % 4096 + ((control & kLongRecordBit) ? 65536 : 0);
  const std::vector<std::uint8_t> fresh_data = contents(fresh_length, control);
  const int fresh_result = wdx::write_panel_record(fresh.data(), fresh_data.data(), static_cast<std::uint32_t>(fresh_length));
  require(fresh_result == 0 || fresh_result == wdx::kLibraryWriteRefused);

  Name rewritten{};
  std::vector<std::uint8_t> rewritten_data;
  // Stays -1 when there is no record to rewrite, which turns off the read-back check at the end.
  int rewrite_result = -1;
  if (!names.empty()) {
    rewritten = names[control % names.size()];
    bool found = false;
    const std::size_t old_length = read_back(rewritten, found).size();
    const std::size_t change = (control >> 2) % 3;
    // Grows, halves or keeps the length: from 100 bytes, control 0 gives 101, control 4 gives 50
    // and control 8 gives 100.
    const std::size_t length = change == 0 ? old_length + 1 + control : change == 1 ? old_length / 2 : old_length;
    rewritten_data = contents(length, static_cast<std::uint8_t>(control + 1));
    rewrite_result = wdx::write_panel_record(rewritten.data(), rewritten_data.data(), static_cast<std::uint32_t>(length));
    require(rewrite_result == 0 || rewrite_result == wdx::kLibraryWriteRefused);
    if (names.size() > 1) {
      const Name& doomed = names[(control / 3 + 1) % names.size()];
      // Compares names, not indexes, because the rewritten record must survive for the final
      // check. With two different names, control 1 picks the second for both and deletes nothing.
      if (doomed != rewritten) {
        const int deleted = wdx::delete_panel_record(doomed.data());
        require(deleted == 0 || deleted == wdx::kLibraryWriteRefused);
      }
    }
  }
  const Name nameless{};
  require(wdx::write_panel_record(nameless.data(), fresh_data.data(), 1) == wdx::kLibraryNotFound);
  require(wdx::delete_panel_record(nameless.data()) == wdx::kLibraryNotFound);

  read_everything();
  // The second pass reads through a reopened library, so the checks below don't rest on the state
  // left by the writes.
  wdx::reopen_current_library();
  read_everything();
  bool whole_after = false;
  const std::vector<std::uint8_t> after = read_file(whole_after);
  if (read_only && whole_before) require(whole_after && after == before);
  // Soundness and read-back are demanded only if the library was sound before the writes; a
  // damaged one promises neither.
  if (was_sound && whole_after && !read_only) {
    require(sound(after));
    bool found = false;
    // Empty records are left out, since read_back never reports them as found.
    if (fresh_result == 0 && fresh_length > 0) require(read_back(fresh, found) == fresh_data && found);
    if (rewrite_result == 0 && !rewritten_data.empty()) require(read_back(rewritten, found) == rewritten_data && found);
  }
  // The next input overwrites the same path, so no library may stay open on it.
  wdx::close_all_panel_libraries();
  return 0;
}
