// The system calls of the runtime, once, behind one interface: files and their locks, the
// C run-time's descriptors, the environment and the current directory, the directories the
// system searches, the registry, the loaded modules, sleeping and the heap. One
// implementation for Windows (platform_windows.cpp) and one for POSIX (platform_posix.cpp,
// the native build of the sanitizers and fuzzers); everything above is written once.
//
// Paths come in the runtime's form, with "\" (or "/") between folders; the POSIX side hands
// them to the system with "/". Nothing here knows the file table, the options or the trace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wdx::os {

// The longest path the system takes, terminator included (Windows' MAX_PATH).
inline constexpr std::size_t kMaxPathLength = 260;

// An open file of the system. The empty handle is no file.
class FileHandle {
 public:
  FileHandle() = default;
  // The system's own value: a HANDLE on Windows, a descriptor on POSIX; -1 is none on both.
  static FileHandle from_native(std::intptr_t native) { return FileHandle(native); }
  std::intptr_t native() const { return native_; }
  bool is_open() const { return native_ != -1; }
  friend bool operator==(const FileHandle&, const FileHandle&) = default;

 private:
  explicit FileHandle(std::intptr_t native) : native_(native) {}
  std::intptr_t native_ = -1;
};

enum class Access : std::uint8_t { read, read_write };

// What other openers of the same file may do meanwhile. POSIX has no share modes: there the
// file layer's byte-range locks are the only guard between processes.
enum class Sharing : std::uint8_t { exclusive, others_read, others_read_write };

enum class SeekOrigin : std::uint8_t { start, current, end };

enum class EntryKind : std::uint8_t { none, file, directory };

// ---------------------------------------------------------------------------------------
// Files.

// An existing file (never a directory), or the empty handle.
FileHandle open_existing_file(const char* path, Access access, Sharing sharing);
// A new or truncated file, read-write, shared with nobody.
FileHandle create_file(const char* path);
// A new empty file that only this process can reach and that is gone once closed.
FileHandle create_private_temp_file();
// A file that did not exist before, read-write and shared with nobody; the empty handle when
// anything of that name exists already (a planted file or link is never written through).
FileHandle create_new_file(const char* path);
// The user's folder for temporary files, ending in its separator; empty when the system
// cannot say.
std::string temp_directory();
void close_file(FileHandle file);

// Both go on until count bytes are moved or the file ends or fails; they answer the count
// moved.
std::size_t read_file(FileHandle file, void* buffer, std::size_t count);
std::size_t write_file(FileHandle file, const void* buffer, std::size_t count);
// The new position from the start, or none when the move fails.
std::optional<std::uint64_t> seek_file(FileHandle file, std::int64_t offset, SeekOrigin origin);
std::optional<std::uint64_t> file_size(FileHandle file);

// Byte-range locks belong to the open file, not to the process: two handles of one process
// exclude each other, and closing one leaves the locks of the other. A file open for
// reading only takes a lock that on POSIX excludes writers' locks but not other readers'.
struct LockAttempt {
  bool locked = false;
  std::uint32_t error = 0;  // the system's error number when not locked
};
LockAttempt try_lock_region(FileHandle file, std::uint64_t offset, std::uint64_t length);
void unlock_region(FileHandle file, std::uint64_t offset, std::uint64_t length);

bool delete_file(const char* path);
// Replaces an existing file of the new name.
bool rename_file(const char* from, const char* to);
EntryKind entry_kind(const char* path);

// A descriptor of the C run-time library (binary mode) for the stream files, or -1.
int open_descriptor(const char* path, Access access, Sharing sharing);
void close_descriptor(int descriptor);
// The legacy open call, which on Windows also searches the system's directories for a
// plain name; on POSIX a descriptor of the name as given. -1 when it fails.
std::int64_t open_legacy_file(const char* path, Access access, Sharing sharing);

// ---------------------------------------------------------------------------------------
// The process.

// The whole value, however long; none when the variable is not set.
std::optional<std::string> environment_variable(const char* name);
// A null value removes the variable.
void set_environment_variable(const char* name, const char* value);

// Empty when the system cannot say.
std::string current_directory();
bool change_directory(const char* path);

// The system's own directories that its search for an existing file looks in after the
// current one and before PATH (Windows: the system and the Windows directory; POSIX: none).
std::vector<std::string> system_directories();
// The character between the entries of PATH.
char path_list_separator();

enum class RegistryHive : std::uint8_t { current_user, local_machine };
// The default value of a key, as text. POSIX has no registry: nothing is kept or found.
bool set_registry_default_value(RegistryHive hive, const char* key_path, const char* text);
std::optional<std::string> registry_default_value(RegistryHive hive, const char* key_path);

// The full path of the loaded module of that name; none when no module has it (always on
// POSIX, where the runtime is not loaded as a module).
std::optional<std::string> loaded_module_path(const char* name);

void sleep_ms(std::uint32_t milliseconds);

// ---------------------------------------------------------------------------------------
// The heap: zeroed memory that keeps its address until system_free (moveable global
// memory, locked for its whole life, on Windows). Null when the system refuses.
void* system_alloc_zeroed(std::size_t bytes);
// Null is ignored.
void system_free(void* memory);

}  // namespace wdx::os
