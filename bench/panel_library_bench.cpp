// Timing of the panel library against raw file I/O of the same bytes. A library of 4000
// panels of 2 KB to 20 KB is made; then open-file, reading every record by name in random
// order and rewriting a tenth of them are timed, and the same reads and writes are made as
// ReadFile/WriteFile at known offsets on a copy of the file. Prints one line per figure:
// the library's time, the raw time and their ratio.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "runtime/panelfile/library_format.h"
#include "runtime/panelfile/panel_library.h"

namespace {

// Builds a panel library in a temporary folder, copies it twice, and drives the library's calls
// and plain Win32 calls through the same work. One copy serves the raw side, whose offsets come
// from parsing the file's own index; the other stays unchanged so that the library can be put back
// before passes that alter record lengths. Names come from record numbers, lengths and orders from
// one fixed-seed generator. The phases in main depend on their order: the library is closed before
// it is copied, and the offsets are known before raw record I/O starts.
constexpr int kRecords = 4000;
constexpr std::size_t kShortest = 2 * 1024;
constexpr std::size_t kLongest = 20 * 1024;
constexpr int kOpenRepeats = 200;
constexpr int kPasses = 5;

using Name = std::array<std::uint8_t, wdx::kRecordNameSize>;

// Pads the number to four digits and adds three spaces, so 7 gives "P0007" and three spaces.
// Numbers up to 9999 keep this eight-character form; only name.size() characters are copied, so
// the array carries no terminator of its own.
Name record_name(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "P%04d   ", n);
  Name name;
  std::copy(text, text + name.size(), name.begin());
  return name;
}

// Fills the data from a linear congruential generator, so the same length and seed give the same
// bytes. Unsigned arithmetic wraps by definition. Bits 16 to 23 are taken because the low bits of
// such a generator repeat quickly; with seed 0 the state starts at 1, becomes 1103527590, and the
// first byte is 198.
std::vector<std::uint8_t> record_data(std::size_t length, unsigned seed) {
  std::vector<std::uint8_t> data(length);
  std::uint32_t state = seed * 2654435761u + 1;
  for (std::uint8_t& b : data) {
    state = state * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(state >> 16);
  }
  return data;
}

double now_ms() {
  // Ticks per millisecond, asked for once and kept. At 10,000,000 ticks a second this is 10,000,
  // so a difference of 25,000 ticks reads as 2.5 ms.
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / frequency;
}

// Does not return, so code after a failed check can rely on the checked condition.
[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "panel_library_bench: %s\n", what);
  std::exit(1);
}

wdx::LibraryOpenRequest request_for(const std::string& path) {
  return wdx::library_open_request(path.c_str(), path.size(), true, false);
}

struct Placed {
  std::uint32_t data_offset;  // where the record's data lies in the file
  std::uint32_t length;
};

// The records' places as the file's index gives them.
std::vector<Placed> places_of(const std::string& path, std::uint32_t& index_area_size) {
  std::vector<Placed> places(kRecords);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) fail("cannot read the library");
  // The index's real size is known only after its header has been read, so the buffer has room for
  // the largest index area.
  std::vector<std::uint8_t> area(wdx::kMaxIndexSize + wdx::kIndexAreaExtra);
  DWORD got = 0;
  ReadFile(file, area.data(), static_cast<DWORD>(area.size()), &got, nullptr);
  CloseHandle(file);
  // From here on the size is the one this file declares, not the buffer's; main also uses it as
  // the length of the raw index reads.
  index_area_size = wdx::PanelLibraryHeader::IndexSize::get(area.data()) + wdx::kIndexAreaExtra;
  const wdx::IndexArea index(area.data(), index_area_size);
  for (int n = 0; n < kRecords; ++n) {
    const wdx::IndexSearch found = index.search(record_name(n).data());
    if (!found.found) fail("a record is missing from the index");
    const std::uint8_t* entry = index.entry(found.position);
    const std::uint32_t length = wdx::entry_length(entry);
    // An entry's offset leads to the record's header, whose size depends on the data length.
    // Adding it makes the raw side move data bytes alone.
    places[static_cast<std::size_t>(n)] = {wdx::entry_offset(entry) + wdx::record_header_size(length), length};
  }
  return places;
}

// Reads when read_into is given and otherwise writes from write_from, so callers pass nullptr for
// the direction they do not want. The file pointer is set before each transfer, which lets calls
// come in any order of offsets.
bool raw_at(HANDLE file, std::uint32_t offset, void* read_into, const void* write_from, std::uint32_t length) {
  LARGE_INTEGER position;
  position.QuadPart = offset;
  if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) return false;
  DWORD moved = 0;
  const BOOL done = read_into != nullptr ? ReadFile(file, read_into, length, &moved, nullptr)
                                         : WriteFile(file, write_from, length, &moved, nullptr);
  // A read that meets the end of the file succeeds with fewer bytes, so the count is compared as
  // well.
  return done && moved == length;
}

// One printed line: two times for the same work and the highest ratio of library to raw time that
// still counts as met.
struct Figure {
  const char* what;
  double library_ms;
  double raw_ms;
  double target;
};

void print(const Figure& figure) {
  // With 3 ms for the library and 2 ms raw the ratio is 1.50, which meets a target of 1.5 because
  // equality counts. A missed target only changes the printed word, not the exit code.
  const double ratio = figure.library_ms / figure.raw_ms;
  std::printf("%-44s %10.3f %10.3f %7.2f %7.1f  %s\n", figure.what, figure.library_ms, figure.raw_ms, ratio, figure.target,
              ratio <= figure.target ? "met" : "missed");
}

}  // namespace

int main() {
  // Unbuffered output shows each figure as soon as it is measured, also when stdout is a pipe or a
  // file.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  char folder[MAX_PATH];
  if (GetTempPathA(MAX_PATH, folder) == 0) fail("no temporary folder");
  // The process id keeps runs that overlap in time in separate folders.
  const std::string base = std::string(folder) + "wdx-bench-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(base.c_str(), nullptr);
  const std::string library = base + "\\bench.pan";
  const std::string raw_copy = base + "\\raw.pan";
  const std::string pristine = base + "\\made.pan";

  // The library.
  std::mt19937 random(4000);
  // Both bounds are inclusive, so a buffer of kLongest bytes holds any record made here.
  std::uniform_int_distribution<std::size_t> lengths(kShortest, kLongest);
  if (wdx::create_panel_library(request_for(library)) != 0) fail("cannot create the library");
  std::vector<std::size_t> length_of(kRecords);
  std::size_t total_bytes = 0;
  for (int n = 0; n < kRecords; ++n) {
    length_of[static_cast<std::size_t>(n)] = lengths(random);
    total_bytes += length_of[static_cast<std::size_t>(n)];
    const std::vector<std::uint8_t> data = record_data(length_of[static_cast<std::size_t>(n)], static_cast<unsigned>(n));
    if (wdx::write_panel_record(record_name(n).data(), data.data(), static_cast<std::uint32_t>(data.size())) != 0) {
      fail("cannot write a record");
    }
  }
  // The copies are taken only after closing, from a file the library no longer has open.
  wdx::close_all_panel_libraries();
  if (!CopyFileA(library.c_str(), raw_copy.c_str(), FALSE) || !CopyFileA(library.c_str(), pristine.c_str(), FALSE)) {
    fail("cannot copy the library");
  }
  // length_of changes in the rewrite passes; this copy keeps the lengths that belong to the
  // untouched file.
  const std::vector<std::size_t> made_lengths = length_of;
  std::uint32_t index_area_size = 0;
  const std::vector<Placed> places = places_of(raw_copy, index_area_size);
  std::printf("library: %d records, %zu bytes of data, index area %u bytes\n\n", kRecords, total_bytes, index_area_size);
  std::printf("%-44s %10s %10s %7s %7s\n", "figure (best of several passes)", "library ms", "raw ms", "ratio", "target");

  // open-file against one read of the index area, with and without opening the file.
  std::vector<std::uint8_t> area(index_area_size);
  // The huge starting values give way to the first pass. Keeping the minimum drops passes slowed
  // by other activity on the machine.
  double open_ms = 1e30, raw_read_ms = 1e30, raw_open_read_ms = 1e30;
  for (int pass = 0; pass < kPasses; ++pass) {
    double start = now_ms();
    for (int i = 0; i < kOpenRepeats; ++i) {
      if (wdx::open_panel_library(request_for(library)) != 0) fail("open-file failed");
      // Closing lies inside the timed span, so the matching raw loop times its CloseHandle too.
      wdx::close_panel_library();
    }
    open_ms = std::min(open_ms, (now_ms() - start) / kOpenRepeats);
    start = now_ms();
    for (int i = 0; i < kOpenRepeats; ++i) {
      HANDLE file = CreateFileA(raw_copy.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE || !raw_at(file, 0, area.data(), nullptr, index_area_size)) fail("raw open failed");
      CloseHandle(file);
    }
    raw_open_read_ms = std::min(raw_open_read_ms, (now_ms() - start) / kOpenRepeats);
    // Opened before the clock starts and closed after it stops, so this loop measures only the
    // seek and the read.
    HANDLE file = CreateFileA(raw_copy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    start = now_ms();
    for (int i = 0; i < kOpenRepeats; ++i) {
      if (!raw_at(file, 0, area.data(), nullptr, index_area_size)) fail("raw read failed");
    }
    raw_read_ms = std::min(raw_read_ms, (now_ms() - start) / kOpenRepeats);
    CloseHandle(file);
  }
  print({"open-file and close-file / open+read+close", open_ms, raw_open_read_ms, 1.5});
  print({"open-file and close-file / read of index", open_ms, raw_read_ms, 1.5});

  // Every record by name in random order.
  if (wdx::open_panel_library(request_for(library)) != 0) fail("open-file failed");
  HANDLE raw = CreateFileA(raw_copy.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (raw == INVALID_HANDLE_VALUE) fail("cannot open the copy");
  // A permutation of all record numbers: shuffling changes the order but still visits each record
  // exactly once a pass.
  std::vector<int> order(kRecords);
  for (int n = 0; n < kRecords; ++n) order[static_cast<std::size_t>(n)] = n;
  std::vector<std::uint8_t> buffer(kLongest);
  double read_ms = 1e30, raw_reads_ms = 1e30;
  for (int pass = 0; pass < kPasses; ++pass) {
    // Shuffled before the clock starts, and used by both sides so that they touch the records in
    // the same sequence.
    std::shuffle(order.begin(), order.end(), random);
    double start = now_ms();
    for (const int n : order) {
      const Name name = record_name(n);
      // The library side pays for building the name, finding the length and reading the data; the
      // raw side already knows offset and length. No record is empty, so a length of 0 means it
      // was not found.
      const std::uint32_t length = wdx::find_panel_record(name.data());
      if (length == 0 || wdx::read_panel_record(name.data(), buffer.data(), length) != length) fail("read failed");
    }
    read_ms = std::min(read_ms, now_ms() - start);
    start = now_ms();
    for (const int n : order) {
      const Placed& place = places[static_cast<std::size_t>(n)];
      if (!raw_at(raw, place.data_offset, buffer.data(), nullptr, place.length)) fail("raw read failed");
    }
    raw_reads_ms = std::min(raw_reads_ms, now_ms() - start);
  }
  print({"read 4000 records by name, random order", read_ms, raw_reads_ms, 1.5});

  // A tenth rewritten: the same lengths (in place), and new lengths (moved or shrunk).
  // Space given up is not reused and each pass of new lengths adds free entries, so those
  // passes start again from the library as it was made.
  const int rewrites = kRecords / 10;
  // The same-length case runs first, on the library still open from the reads. The other case
  // replaces that file before each pass.
  for (const bool same_length : {true, false}) {
    double write_ms = 1e30, raw_writes_ms = 1e30;
    for (int pass = 0; pass < kPasses; ++pass) {
      if (!same_length) {
        // The library is closed before its file is overwritten, then opened again. length_of goes
        // back with it, so lengths and file contents match at the start of the pass.
        wdx::close_all_panel_libraries();
        if (!CopyFileA(pristine.c_str(), library.c_str(), FALSE)) fail("cannot restore the library");
        if (wdx::open_panel_library(request_for(library)) != 0) fail("open-file failed");
        length_of = made_lengths;
      }
      // The first 400 entries of the shuffled order are the records to rewrite, none of them
      // twice.
      std::shuffle(order.begin(), order.end(), random);
      std::vector<std::vector<std::uint8_t>> contents;
      for (int i = 0; i < rewrites; ++i) {
        const std::size_t n = static_cast<std::size_t>(order[static_cast<std::size_t>(i)]);
        if (!same_length) length_of[n] = lengths(random);
        // Contents are made before either clock starts and shared by both sides. As i stays below
        // 7919, no seed recurs within these five passes; pass 1 with i = 5 uses 7924.
        contents.push_back(record_data(length_of[n], static_cast<unsigned>(pass * 7919 + i)));
      }
      double start = now_ms();
      for (int i = 0; i < rewrites; ++i) {
        const std::vector<std::uint8_t>& data = contents[static_cast<std::size_t>(i)];
        if (wdx::write_panel_record(record_name(order[static_cast<std::size_t>(i)]).data(), data.data(),
                                    static_cast<std::uint32_t>(data.size())) != 0) {
          fail("rewrite failed");
        }
      }
      write_ms = std::min(write_ms, now_ms() - start);
      start = now_ms();
      for (int i = 0; i < rewrites; ++i) {
        const std::vector<std::uint8_t>& data = contents[static_cast<std::size_t>(i)];
        // Raw writes go to the offsets found at the start, whatever the new length is. Only the
        // byte count is checked, and the copy's contents are not read as records again.
        const Placed& place = places[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
        if (!raw_at(raw, place.data_offset, nullptr, data.data(), static_cast<std::uint32_t>(data.size()))) {
          fail("raw write failed");
        }
      }
      raw_writes_ms = std::min(raw_writes_ms, now_ms() - start);
    }
    print({same_length ? "rewrite 400 records, same length" : "rewrite 400 records, new length", write_ms,
           raw_writes_ms, 2.0});
  }
  // The handle does not share deletion, so it must be closed before the copy can be deleted. The
  // folder goes last because RemoveDirectoryA accepts only an empty one.
  CloseHandle(raw);
  wdx::close_all_panel_libraries();
  DeleteFileA(library.c_str());
  DeleteFileA(raw_copy.c_str());
  DeleteFileA(pristine.c_str());
  RemoveDirectoryA(base.c_str());
  return 0;
}
