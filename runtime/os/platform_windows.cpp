// The system calls of the runtime on Windows (KERNEL32, ADVAPI32 and the C run-time).
#include "runtime/os/platform.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace wdx::os {

// The shared header cannot include windows.h, so its own constant is checked against the system's
// here.
static_assert(kMaxPathLength == MAX_PATH);

namespace {

// A limit on the names tried, so that a folder full of clashing names ends in a failure and not in
// an endless loop.
constexpr int kTempNameAttempts = 100;
// ReadFile and WriteFile take a 32-bit count.
constexpr std::size_t kLargestTransfer = 1u << 30;

HANDLE handle_of(FileHandle file) { return reinterpret_cast<HANDLE>(file.native()); }

// INVALID_HANDLE_VALUE is what CreateFileA answers on failure; it becomes the empty handle that
// is_open tests for.
FileHandle file_of(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) return {};
  return FileHandle::from_native(reinterpret_cast<std::intptr_t>(handle));
}

DWORD access_rights(Access access) {
  return access == Access::read_write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
}

// Lists what others may still do, so 0 shuts them out until the handle is closed. A value outside
// the enum gets this strictest mode too.
DWORD share_mode(Sharing sharing) {
  switch (sharing) {
    case Sharing::exclusive: return 0;
    case Sharing::others_read: return FILE_SHARE_READ;
    case Sharing::others_read_write: return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
  return 0;
}

// The C run-time names what is denied, not what is allowed: others_read therefore becomes "deny
// write".
int descriptor_share_mode(Sharing sharing) {
  switch (sharing) {
    case Sharing::exclusive: return _SH_DENYRW;
    case Sharing::others_read: return _SH_DENYWR;
    case Sharing::others_read_write: return _SH_DENYNO;
  }
  return _SH_DENYRW;
}

// Access and sharing go into one style word here, so the two parts are combined with a bitwise or.
UINT legacy_style(Access access, Sharing sharing) {
  const UINT style = access == Access::read_write ? OF_READWRITE : OF_READ;
  switch (sharing) {
    case Sharing::exclusive: return style | OF_SHARE_EXCLUSIVE;
    case Sharing::others_read: return style | OF_SHARE_DENY_WRITE;
    case Sharing::others_read_write: return style | OF_SHARE_DENY_NONE;
  }
  return style | OF_SHARE_EXCLUSIVE;
}

// The lock calls take 64-bit offsets and lengths as two halves: 0x100000005 gives low 5 and high
// 1.
DWORD low_half(std::uint64_t value) { return static_cast<DWORD>(value & 0xFFFFFFFFu); }
DWORD high_half(std::uint64_t value) { return static_cast<DWORD>(value >> 32); }

HKEY hive_key(RegistryHive hive) {
  return hive == RegistryHive::current_user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

// A directory from one of the calls that take a size and answer the length; empty when it
// does not fit in MAX_PATH.
std::string directory_text(UINT (*call)(LPSTR, UINT)) {
  char buffer[MAX_PATH] = {};
  // When the text fits, the call answers its length without the terminator; when it does not, the
  // size it needs. A length of the buffer's size or more thus means nothing usable was written,
  // and 0 is a failure.
  const UINT length = call(buffer, static_cast<UINT>(sizeof buffer));
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Files.

FileHandle open_existing_file(const char* path, Access access, Sharing sharing) {
  // Without the flag for backup semantics CreateFileA does not open directories, so they come back
  // as the empty handle like a missing file.
  return file_of(CreateFileA(path, access_rights(access), share_mode(sharing), nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle create_file(const char* path) {
  // CREATE_ALWAYS empties a file that exists. The share mode 0 makes every other open fail while
  // this handle lives.
  return file_of(
      CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle create_new_file(const char* path) {
  if (path == nullptr) return {};
  // CREATE_NEW tests and creates in one step and fails when the name is taken, so existing
  // contents stay untouched.
  return file_of(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::string temp_directory() {
  char folder[MAX_PATH] = {};
  // The answered path ends in a backslash, so a file name can be appended directly. The system
  // does not check that the folder exists.
  const DWORD length = GetTempPathA(MAX_PATH, folder);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::string(folder, length);
}

// A new name in the temp folder each attempt, created with CREATE_NEW so that an existing
// file is never taken over, and deleted by the system when the handle is closed.
FileHandle create_private_temp_file() {
  char folder[MAX_PATH] = {};
  const DWORD length = GetTempPathA(MAX_PATH, folder);
  if (length == 0 || length >= MAX_PATH) return {};
  LARGE_INTEGER ticks{};
  QueryPerformanceCounter(&ticks);
  const DWORD process = GetCurrentProcessId();
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    // The low 32 bits of the counter plus the attempt give each round another name; unsigned
    // arithmetic lets the sum wrap around harmlessly.
    const auto serial = static_cast<unsigned>(ticks.QuadPart) + static_cast<unsigned>(attempt);
    char path[MAX_PATH] = {};
    // Process and serial are padded to 8 hex digits: process 0x1234 and serial 0xAB give
    // "wdx00001234000000AB.tmp". The process number keeps two processes started together apart.
    const int written = std::snprintf(path, sizeof path, "%swdx%08lX%08X.tmp", folder,
                                      static_cast<unsigned long>(process), serial);
    // snprintf answers the length the whole name would have, so a value of the buffer's size or
    // more is a name that was cut; it must not be used.
    if (written <= 0 || written >= static_cast<int>(sizeof path)) return {};
    const HANDLE handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return file_of(handle);
    // Only a name already taken is worth another try. A missing folder or a denied access would
    // fail for each further name as well.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

void close_file(FileHandle file) {
  if (file.is_open()) CloseHandle(handle_of(file));
}

std::size_t read_file(FileHandle file, void* buffer, std::size_t count) {
  if (!file.is_open() || buffer == nullptr) return 0;
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    DWORD got = 0;
    // 2.5 GiB go in pieces of 1, 1 and 0.5 GiB. The minimum is taken in size_t, before the cast,
    // so a large count is not cut to its low 32 bits.
    const auto piece = static_cast<DWORD>(std::min(count - done, kLargestTransfer));
    // A successful read of 0 bytes is the end of the file. Without that test the loop would never
    // finish, as done would no longer grow.
    if (!ReadFile(handle_of(file), out + done, piece, &got, nullptr) || got == 0) break;
    done += got;
  }
  return done;
}

// Works through the pieces as read_file does; a call that fails or writes nothing ends it, and the
// caller sees that from the smaller count.
std::size_t write_file(FileHandle file, const void* buffer, std::size_t count) {
  if (!file.is_open() || buffer == nullptr) return 0;
  const auto* in = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min(count - done, kLargestTransfer));
    if (!WriteFile(handle_of(file), in + done, piece, &written, nullptr) || written == 0) break;
    done += written;
  }
  return done;
}

std::optional<std::uint64_t> seek_file(FileHandle file, std::int64_t offset, SeekOrigin origin) {
  if (!file.is_open()) return std::nullopt;
  const DWORD method = origin == SeekOrigin::current ? FILE_CURRENT : origin == SeekOrigin::end ? FILE_END : FILE_BEGIN;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER position;
  // The Ex form takes and answers 64 bits in one value, so files over 4 GiB need no halves. Moving
  // before the start fails.
  if (!SetFilePointerEx(handle_of(file), distance, &position, method)) return std::nullopt;
  return static_cast<std::uint64_t>(position.QuadPart);
}

std::optional<std::uint64_t> file_size(FileHandle file) {
  LARGE_INTEGER size;
  if (!file.is_open() || !GetFileSizeEx(handle_of(file), &size)) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

LockAttempt try_lock_region(FileHandle file, std::uint64_t offset, std::uint64_t length) {
  if (!file.is_open()) return {false, ERROR_INVALID_HANDLE};
  // LockFile does not wait: a region held through another handle fails at once. The region may lie
  // beyond the end of the file.
  if (LockFile(handle_of(file), low_half(offset), high_half(offset), low_half(length), high_half(length))) {
    return {true, 0};
  }
  return {false, static_cast<std::uint32_t>(GetLastError())};
}

void unlock_region(FileHandle file, std::uint64_t offset, std::uint64_t length) {
  if (file.is_open()) {
    // The region must be exactly one that was locked: two neighbouring locks cannot be released by
    // one call over both.
    UnlockFile(handle_of(file), low_half(offset), high_half(offset), low_half(length), high_half(length));
  }
}

bool delete_file(const char* path) { return path != nullptr && DeleteFileA(path) != 0; }

bool rename_file(const char* from, const char* to) {
  // Copying is not allowed here, so a move of a file to another volume fails.
  return from != nullptr && to != nullptr && MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

EntryKind entry_kind(const char* path) {
  if (path == nullptr) return EntryKind::none;
  // The attributes are read without opening the file, so one that another process holds
  // exclusively is still found.
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::none;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::directory : EntryKind::file;
}

int open_descriptor(const char* path, Access access, Sharing sharing) {
  // Binary mode keeps the run-time from translating line ends and from taking Ctrl-Z as the end of
  // the file.
  const int mode = _O_BINARY | (access == Access::read_write ? _O_RDWR : _O_RDONLY);
  int descriptor = -1;
  if (_sopen_s(&descriptor, path, mode, descriptor_share_mode(sharing), _S_IREAD | _S_IWRITE) != 0) return -1;
  return descriptor;
}

void close_descriptor(int descriptor) {
  if (descriptor >= 0) _close(descriptor);
}

std::int64_t open_legacy_file(const char* path, Access access, Sharing sharing) {
  OFSTRUCT record{};
  // OpenFile expects the record's size to be filled in. The record's path field holds 128
  // characters, so a longer path cannot be opened this way.
  record.cBytes = sizeof record;
  const HFILE file = OpenFile(path, &record, legacy_style(access, sharing));
  return file == HFILE_ERROR ? -1 : static_cast<std::int64_t>(file);
}

// ---------------------------------------------------------------------------------------
// The process.

std::optional<std::string> environment_variable(const char* name) {
  if (name == nullptr) return std::nullopt;
  for (;;) {
    // Cleared first, since a 0 below is judged by the last error, and one left from an earlier
    // call could look like a missing variable.
    SetLastError(ERROR_SUCCESS);
    const DWORD needed = GetEnvironmentVariableA(name, nullptr, 0);
    if (needed == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    // The first call counts the terminator and the second does not: "abc" needs 4 and then answers
    // 3, which is the size kept.
    std::string value(needed, '\0');
    const DWORD length = GetEnvironmentVariableA(name, value.data(), needed);
    // A value that grew between the two calls answers the size it needs now: ask again.
    if (length < needed) {
      value.resize(length);
      return value;
    }
  }
}

void set_environment_variable(const char* name, const char* value) {
  // A null value needs no case of its own: the system call itself removes the variable then.
  if (name != nullptr) SetEnvironmentVariableA(name, value);
}

std::string current_directory() {
  for (;;) {
    // Asks for the size with the terminator first. The directory belongs to the whole process, so
    // another thread may change it before the second call; a longer one then starts the loop
    // again.
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) return {};
    std::string directory(needed, '\0');
    const DWORD length = GetCurrentDirectoryA(needed, directory.data());
    if (length == 0) return {};
    if (length < needed) {
      directory.resize(length);
      return directory;
    }
  }
}

bool change_directory(const char* path) { return path != nullptr && SetCurrentDirectoryA(path) != 0; }

std::vector<std::string> system_directories() {
  std::vector<std::string> directories;
  // The order is that of the search: system directory first, then the Windows directory. One that
  // could not be read is left out and not kept as an empty entry.
  for (const std::string& directory : {directory_text(GetSystemDirectoryA), directory_text(GetWindowsDirectoryA)}) {
    if (!directory.empty()) directories.push_back(directory);
  }
  return directories;
}

char path_list_separator() { return ';'; }

bool set_registry_default_value(RegistryHive hive, const char* key_path, const char* text) {
  if (key_path == nullptr || text == nullptr) return false;
  // The terminator is counted because a REG_SZ value is stored with it.
  const std::size_t size = std::strlen(text) + 1;
  if (size > MAXDWORD) return false;
  HKEY key = nullptr;
  // Opens the key or creates it, with missing keys on the way. Only the right to set values is
  // asked for, so a user without more rights can still succeed.
  if (RegCreateKeyExA(hive_key(hive), key_path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // A null value name means the key's default value.
  const LONG result =
      RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(size));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

std::optional<std::string> registry_default_value(RegistryHive hive, const char* key_path) {
  if (key_path == nullptr) return std::nullopt;
  HKEY key = nullptr;
  if (RegOpenKeyExA(hive_key(hive), key_path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
  std::optional<std::string> text;
  DWORD type = 0;
  DWORD size = 0;
  // The first query gives only type and size. Numbers and binary data are passed over, so the
  // answer stays none for them.
  if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    std::string value(size, '\0');
    // If the value has grown since its size was asked, this query fails and the answer is none.
    // Variables in a REG_EXPAND_SZ text are left unexpanded.
    if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) ==
        ERROR_SUCCESS) {
      // The text ends at its first zero, whether or not it was stored with one.
      value.resize(std::min<std::size_t>(size, std::strlen(value.c_str())));
      text = std::move(value);
    }
  }
  // Reached whether or not a text was found, so the key is not left open.
  RegCloseKey(key);
  return text;
}

std::optional<std::string> loaded_module_path(const char* name) {
  if (name == nullptr) return std::nullopt;
  // This does not raise the module's use count, so there is nothing to release, but the module
  // must stay loaded while its path is read.
  const HMODULE module = GetModuleHandleA(name);
  if (module == nullptr) return std::nullopt;
  // The call cuts a path that does not fit and answers the whole size: grow until it fits.
  for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
    std::string path(size, '\0');
    const DWORD length = GetModuleFileNameA(module, path.data(), size);
    if (length == 0) return std::nullopt;
    // A length equal to the size means the path was cut, so only a smaller one is a whole path.
    if (length < size) {
      path.resize(length);
      return path;
    }
  }
  // Reached when even 16640 characters, 260 doubled six times, were too few; the next doubling
  // exceeds the loop's limit.
  return std::nullopt;
}

// 0 only gives up the rest of the time slice, and the largest 32-bit value sleeps without end.
void sleep_ms(std::uint32_t milliseconds) { Sleep(milliseconds); }

// ---------------------------------------------------------------------------------------
// The heap.

void* system_alloc_zeroed(std::size_t bytes) {
  // Moveable memory is answered as a handle and not as an address. Only the lock below gives the
  // address, and keeping it locked holds the block in place.
  const HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (handle == nullptr) return nullptr;
  void* memory = GlobalLock(handle);
  // The caller gets only the null address, so the handle has to be freed here or it would be lost.
  if (memory == nullptr) GlobalFree(handle);
  return memory;
}

void system_free(void* memory) {
  if (memory == nullptr) return;
  // The handle was not kept, so it is found again from the address, which must be the one
  // system_alloc_zeroed answered. An address without a handle is left alone.
  const HGLOBAL handle = GlobalHandle(memory);
  if (handle == nullptr) return;
  // Undoes the one lock taken at allocation before the block is freed.
  GlobalUnlock(handle);
  GlobalFree(handle);
}

}  // namespace wdx::os
