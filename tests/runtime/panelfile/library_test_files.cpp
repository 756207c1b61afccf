/*
 * Gives the tests two views of a panel library. One goes through the runtime's own calls, which
 * work on its current library, so a library has to be opened or created before records are read or
 * written. The other loads the file from disk as plain bytes and walks its index, so that a test
 * can check what was really stored. The rest sets up the surroundings: a directory for each test,
 * reproducible record contents, options put back to their start, and the runtime's message boxes
 * collected in either build.
 */
#include "tests/runtime/panelfile/library_test_files.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>

#ifdef _WIN32
#include <windows.h>

#include "tests/support/test_support.h"
#else
#include <gtest/gtest.h>

#include <sstream>
#endif

#include "runtime/config/product.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/panelfile/panel_library.h"

namespace wdx::test {

// The counter tells apart directories made within one process; the random number and the clock's
// last six digits tell apart test programs that run at the same time.
LibraryDirectory::LibraryDirectory() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = std::filesystem::temp_directory_path() /
          ("wdx-library-" + std::to_string(random()) + "-" + std::to_string(stamp % 1000000) + "-" +
           std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

LibraryDirectory::~LibraryDirectory() {
  // With an error code remove_all reports a failed removal instead of throwing from a destructor,
  // so a file still held open leaves its directory behind and the test program goes on.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

RecordName record_name(const std::string& text) {
  RecordName name;
  name.fill(' ');
  // No terminating null is stored: "A007" becomes those four characters and four blanks.
  std::memcpy(name.data(), text.data(), std::min(text.size(), name.size()));
  return name;
}

// Opened at its end, the file tells its size at once. A file that cannot be opened gives the same
// empty result as an empty one, and a short read cuts the result to what arrived.
std::vector<std::uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

void write_file_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string library_problem(const std::string& path) {
  const std::vector<std::uint8_t> bytes = file_bytes(path);
  const char* problem = check_library_image(bytes.data(), bytes.size());
  return problem != nullptr ? problem : "";
}

std::vector<IndexedArea> indexed_areas(const std::string& path) {
  std::vector<std::uint8_t> bytes = file_bytes(path);
  std::vector<IndexedArea> areas;
  if (bytes.size() < PanelLibraryHeader::kSize) return areas;
  const IndexArea index(bytes.data(), bytes.size());
  for (std::size_t i = 0; i < index.entry_count(); ++i) {
    const std::uint8_t* entry = index.entry(i);
    // Tested before the entry's bytes are read, so an index that claims to reach past the end of
    // the file is not followed.
    if (index.entries_end() > bytes.size()) break;
    IndexedArea area;
    if (!entry_is_free(entry)) area.name.assign(reinterpret_cast<const char*>(entry), kRecordNameSize);
    area.offset = entry_offset(entry);
    area.length = entry_length(entry);
    areas.push_back(area);
  }
  return areas;
}

// An empty name marks a free area without doubt, since a used entry's name has its full length
// even when it is all blanks.
std::vector<IndexedArea> free_areas(const std::string& path) {
  std::vector<IndexedArea> areas;
  for (const IndexedArea& area : indexed_areas(path)) {
    if (area.name.empty()) areas.push_back(area);
  }
  return areas;
}

int open_library(const std::string& path, bool write, bool shared) {
  return open_panel_library(library_open_request(path.c_str(), path.size(), write, shared));
}

int create_library(const std::string& path, bool write, bool shared) {
  return create_panel_library(library_open_request(path.c_str(), path.size(), write, shared));
}

// Closing comes first; the remembered fields are then set by hand, so that nothing learned in an
// earlier test carries over.
void reset_panel_libraries() {
  close_all_panel_libraries();
  PanelLibraryState& state = panel_library_state();
  state.no_lock_option = kOptionNotRead;
  state.search_others_option = -1;
  state.companion_base[0] = 0;
  std::memset(state.record_name, 0, sizeof state.record_name);
}

// A length of 0 from the search counts as absent and leaves the data empty. Otherwise found also
// demands that the read delivers the whole length.
ReadBack read_record(const RecordName& name) {
  ReadBack back;
  const std::uint32_t length = find_panel_record(name.data());
  if (length == 0) return back;
  back.data.resize(length);
  back.found = read_panel_record(name.data(), back.data.data(), length) == length;
  return back;
}

int write_record(const RecordName& name, const std::vector<std::uint8_t>& data) {
  return write_panel_record(name.data(), data.data(), static_cast<std::uint32_t>(data.size()));
}

// The same length and seed give the same bytes, so a test can rebuild what it expects instead of
// keeping it. Bits 16 to 23 are taken because the low bits of such a generator repeat after short
// cycles. Seed 0, for example, starts with the byte 220.
std::vector<std::uint8_t> record_bytes(std::size_t length, unsigned seed) {
  std::vector<std::uint8_t> bytes(length);
  std::uint32_t state = seed * 2654435761u + 12345u;
  for (std::uint8_t& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(state >> 16);
  }
  return bytes;
}

void set_option_variable(const char* letters, const char* value) {
  const std::string name = std::string(runtime_prefix()) + letters;
  set_environment_value(name.c_str(), value);
}

#ifdef _WIN32
struct BoxCatcher::Watch {
  MessageBoxWatcher watcher{IDOK};
};

BoxCatcher::BoxCatcher() : watch_(new Watch) {}

// The first call fixes the list and later calls return it unchanged, even if the watcher, which
// lives until the destructor, answers more boxes.
std::vector<std::string> BoxCatcher::boxes() {
  if (!done_) {
    for (const SeenBox& box : watch_->watcher.seen()) boxes_.push_back(box.caption + ": " + box.text);
    done_ = true;
  }
  return boxes_;
}
#else
struct BoxCatcher::Watch {};

BoxCatcher::BoxCatcher() : watch_(nullptr) { testing::internal::CaptureStderr(); }

// A capture can be fetched once, which done_ ensures. Each line of standard error becomes an
// entry, so a text with a line break would give two.
std::vector<std::string> BoxCatcher::boxes() {
  if (!done_) {
    std::istringstream lines(testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(lines, line);) boxes_.push_back(line);
    done_ = true;
  }
  return boxes_;
}
#endif

// Calling boxes() here ends the capture even if the test never asked for it; otherwise standard
// error would stay redirected and the next capture could not start.
BoxCatcher::~BoxCatcher() {
  boxes();
  delete watch_;
}

}  // namespace wdx::test
