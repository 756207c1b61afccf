// The operating-system file layer: every file the runtime opens goes through a table of 20
// slots, is searched along the "?DIR" directory list, and shared panel libraries are locked
// as whole files. It also owns the environment value buffer and wraps the registry, the
// current directory and the lookup of the runtime's own module path.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/panelfile/os_files_state.h"

namespace wdx {

inline constexpr int kNoFileSlot = -1;

// Open flags shared by every open operation.
inline constexpr int kOpenReadWrite = 2;
inline constexpr int kOpenShared = 4;

// Files: each answers a slot index 0..19, or -1.
int open_file_searched(const char* name, int flags);
// Created anew (an existing file is truncated), read-write, not shared; with a directory
// list in the list's first directory only.
int create_file_searched(const char* name);
std::uint16_t read_file_handle(int slot, void* buffer, std::uint16_t count);
std::uint16_t write_file_handle(int slot, const void* buffer, std::uint16_t count);
// origin 1 from the current position, 2 from the end, anything else from the start.
// Answers the new position, 0xFFFFFFFF when the slot holds no file or the move fails.
std::uint32_t seek_file_handle(int slot, std::uint32_t offset, int origin);
void close_file_handle(int slot);
// Closes every slot and forgets the rest: the layer is then as a fresh process has it.
void close_all_files();
void delete_file(const char* name);
// 0 when the file exists, -1 when not. Modes -1 and -2 also search the directory list;
// -2 writes the full name found into name (a buffer of name_size bytes; a name found that
// would not fit counts as not found there).
int find_file_on_path(char* name, std::size_t name_size, int mode);

// Whole-file lock over bytes 0..9,999,998: retries until it has the lock, asking the user
// every fifth failure. A slot that holds no file is left alone.
void lock_file_region(int slot);
void unlock_file_region(int slot);

// The operating-system handle of a slot (as an integer; 0 for an empty one), or -1 for a
// slot outside 0..19.
std::int64_t get_os_file_handle(int slot);

// A C run-time descriptor (binary mode) or -1; used for templates, copy books, text lists.
int open_descriptor_searched(const char* name, int flags);
// A handle from the legacy open call, or -1; used by the print-library binding.
std::int64_t open_legacy_file_searched(const char* name, int flags);

// The "?DIR" list for a name, or null (see search_list.h). The text lives only until the
// next option lookup.
const char* directory_search_list(const char* name);
// The next candidate along a list, environment variables taken from the process.
int next_search_directory(const char* list, std::size_t& position, const char* name, char* out,
                          std::size_t out_size);

// Registry (editor settings), the default value of a key as text. The query answers 0 with
// the value in buffer, -1 when neither hive has it as text or it does not fit.
void registry_set_value(const char* key_path, const char* text);
int registry_query_value(const char* key_path, char* buffer, std::size_t size);

// Environment: the value in the shared buffer, or null when unset, empty or too long.
const char* get_environment_value(const char* name);
void set_environment_value(const char* name, const char* value);
// An empty text when the directory does not fit in length bytes.
void get_current_directory(char* buffer, std::size_t length);
void change_directory(const char* path);

// Writes the full path of the loaded module of that name (or, for a three-letter name that
// no module has, name + "SRV", "CLI", "LOCAL") and a line end into the trace file.
void locate_runtime_module(const char* name);

}  // namespace wdx
