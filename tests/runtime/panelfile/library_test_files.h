// Helpers of the panel library tests: a directory of their own, whole files as bytes,
// record names, and the library's invariants read straight from the file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/panelfile/library_format.h"

namespace wdx::test {

// A fresh directory under the system's temporary folder, removed with its contents.
class LibraryDirectory {
 public:
  LibraryDirectory();
  ~LibraryDirectory();
  LibraryDirectory(const LibraryDirectory&) = delete;
  LibraryDirectory& operator=(const LibraryDirectory&) = delete;
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

using RecordName = std::array<std::uint8_t, kRecordNameSize>;
// The text blank padded (or cut) to eight bytes.
RecordName record_name(const std::string& text);

std::vector<std::uint8_t> file_bytes(const std::string& path);
void write_file_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The first broken invariant of the library file (check_library_image), "" when none.
std::string library_problem(const std::string& path);

// A free or named area as the index describes it.
struct IndexedArea {
  std::string name;  // empty for a free area
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  bool operator==(const IndexedArea&) const = default;
};
// The entries of the library file, in index order.
std::vector<IndexedArea> indexed_areas(const std::string& path);
std::vector<IndexedArea> free_areas(const std::string& path);

// open-file and create-file for a path.
int open_library(const std::string& path, bool write = true, bool shared = false);
int create_library(const std::string& path, bool write = true, bool shared = false);

// Every library closed and the remembered options forgotten.
void reset_panel_libraries();

// find and read through the current library; found is false when the record is absent.
struct ReadBack {
  bool found = false;
  std::vector<std::uint8_t> data;
};
ReadBack read_record(const RecordName& name);
int write_record(const RecordName& name, const std::vector<std::uint8_t>& data);

// Bytes that differ from record to record and from version to version.
std::vector<std::uint8_t> record_bytes(std::size_t length, unsigned seed);

// Sets or (with null) removes an option's environment variable ("FSW" -> WDXFSW or HDVFSW).
void set_option_variable(const char* letters, const char* value);

// The runtime's message boxes while it lives: answered with OK on Windows, taken from
// standard error in the native build. Each as "caption: text".
class BoxCatcher {
 public:
  BoxCatcher();
  ~BoxCatcher();
  BoxCatcher(const BoxCatcher&) = delete;
  BoxCatcher& operator=(const BoxCatcher&) = delete;
  // Ends the catching; the boxes seen.
  std::vector<std::string> boxes();

 private:
  struct Watch;
  Watch* watch_;
  bool done_ = false;
  std::vector<std::string> boxes_;
};

}  // namespace wdx::test
