// Panel library files: named records behind a sorted index (library_format.h). Several
// libraries are open at once, one of them current; a name the current one lacks is looked
// for in the others. Shared libraries are locked around every access and their index is
// read again after locking, so that several programs can use one file. Nothing read from a
// file is trusted: a library whose index does not hold together is not opened, and a record
// whose header does not match its entry reads as empty.
//
// This module owns the table of open libraries, the current library (its index area lives
// in the scratch buffer), the companion base, the remembered options and the record name
// remembered between read-record and write-record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/panelfile/library_format.h"
#include "runtime/panelfile/os_files.h"

namespace wdx {

inline constexpr std::size_t kLibraryPathMax = 259;        // characters of a library's path
inline constexpr std::size_t kLibraryTablePathSize = 263;  // a table entry's path with its terminator
inline constexpr std::size_t kCompanionBaseMax = 260;
inline constexpr int kDefaultOpenLibraries = 4;
// No more libraries can be open than files: "?FIL" is taken up to this.
inline constexpr int kMaxOpenLibraries = kFileTableSlots;

// Mode flags of an open library: the file layer's open flags.
inline constexpr std::uint16_t kLibraryWrite = kOpenReadWrite;
inline constexpr std::uint16_t kLibraryShared = kOpenShared;

// Results of the record operations.
inline constexpr int kLibraryDone = 0;
inline constexpr int kLibraryNotFound = 1;     // no such record, or a name that cannot be one
inline constexpr int kLibraryCannotOpen = 2;
inline constexpr int kLibraryWriteRefused = 3;  // index at its cap, record too large, a write failed

// Modes of next_panel_record_name.
inline constexpr int kWalkNames = 0;
inline constexpr int kWalkFreeAreas = 1;      // free areas first, then the names
inline constexpr int kWalkNamesAndData200 = 2;  // the name and up to 200 bytes of data
inline constexpr int kWalkNamesAndData300 = 3;
inline constexpr std::size_t kWalkData200 = 200;
inline constexpr std::size_t kWalkData300 = 300;

inline constexpr std::uint16_t kOptionNotRead = 0xFFFF;

struct OpenLibrarySlot {
  int file_slot = kNoFileSlot;
  std::uint16_t mode = 0;
  char path[kLibraryTablePathSize] = {};  // empty: a free entry
  bool operator==(const OpenLibrarySlot&) const = default;
};

// The module state.
struct PanelLibraryState {
  std::array<OpenLibrarySlot, kMaxOpenLibraries> table{};
  int table_size = 0;           // "?FIL" entries; 0 until the table is created
  int current = -1;             // table index of the current library
  int file_slot = kNoFileSlot;  // the current library's file
  std::uint16_t mode = 0;
  char path[kLibraryPathMax + 1] = {};
  bool index_loaded = false;  // the scratch buffer holds the current library's index area
  bool areas_checked = false;  // the loaded index has been found free of overlapping areas
  bool locked = false;        // the current library's file is locked
  std::uint64_t file_size = 0;  // of the current file, as last seen
  char companion_base[kCompanionBaseMax + 1] = {};
  std::uint16_t no_lock_option = kOptionNotRead;  // "?NLK"
  int search_others_option = -1;                  // "?FSW" not "1": 1; "1": 0; -1 not read
  std::uint8_t record_name[kRecordNameSize] = {};  // remembered by read-record
  bool operator==(const PanelLibraryState&) const = default;
};
PanelLibraryState& panel_library_state();

// What open-file and create-file are asked: the path as the runtime keeps it (trimmed, "/"
// turned into "\", at most 259 characters) and the letters 'w' and 'y'.
struct LibraryOpenRequest {
  bool write = false;
  bool shared = false;
  char path[kLibraryPathMax + 1] = {};
};
LibraryOpenRequest library_open_request(const char* path, std::size_t length, bool write, bool shared);
// From a library open block (a parameter block with lengths 10/0/2/260/260).
LibraryOpenRequest read_library_open_block(const std::uint8_t* block);

// 0 opened or made current; 1 no such file; 2 cannot be opened, not a usable panel library,
// or the table is full. On any failure the former library stays current.
int open_panel_library(const LibraryOpenRequest& request);
// 0 created, open and current; 1 refused (already open, table full, cannot be created).
int create_panel_library(const LibraryOpenRequest& request);
// 0, or -1 when no library is current; the first library left becomes current.
int close_panel_library();
// Closes every open library (terminate, release of all runtime memory).
void close_all_panel_libraries();

// The data length of the named record, 0 when absent; may make another open library
// current (unless "?FSW" is "1"). A shared library stays locked for the read that follows.
std::uint32_t find_panel_record(const std::uint8_t* name);
// Reads the record's data into buffer (room bytes): its length, or 0 when it is absent,
// longer than room, or its header on disk does not match its entry. Unlocks.
std::uint32_t read_panel_record(const std::uint8_t* name, std::uint8_t* buffer, std::uint32_t room);
// 0 written; 1 no library or a name that cannot be a record's; 3 refused, file unchanged
// (index at its cap, length of 1 MB or more, offsets past 28 bits, areas of the index that
// overlap, a write that failed).
int write_panel_record(const std::uint8_t* name, const std::uint8_t* data, std::uint32_t length);
// 0 deleted (or no library current), 1 no such record, 3 refused as write_panel_record.
int delete_panel_record(const std::uint8_t* name);

// One step of a walk over the current library's entries: 0 with the next name in buffer
// (and, for modes 2 and 3, the start of its data behind it, as far as size allows), or
// with a free area's file slot and offset (mode 1, empty name); 1 at the end. A walk begins
// with an empty name (first byte 0); in mode 1 the offset then says which free area was
// answered last (0: none yet).
int next_panel_record_name(std::uint8_t* buffer, std::size_t size, int mode, int& file_slot, std::uint32_t& offset);

// The table index of the current library, -1 when none.
int current_library_slot();
// Makes that open library current (its index read again).
void switch_to_library_slot(int index);
// Closes the current file and opens its path again with the same mode; 0, or 2 when it
// cannot be opened again (it is then closed and no library is current).
int reopen_current_library();
// Unlocks the current library when it is locked.
void unlock_panel_library();
// The operating-system handle of the current library's file, -1 when none.
std::int64_t current_library_os_handle();

// The companion base with its text after the last "." replaced by the extension.
std::string library_companion_path(const char* extension);
// set-library-base-name: the 8-character name, trimmed, followed by ".".
void set_library_base_name(const std::uint8_t* name);

}  // namespace wdx
