// The operating-system file layer: the 20-slot file table, the searched opens along "?DIR"
// and the system's directories, whole-file locks, the registry, the environment buffer, the
// current directory and the runtime module's path. Every path tried goes to the trace.
#include "runtime/panelfile/os_files.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/build_config.h"
#include "runtime/config/options.h"
#include "runtime/config/trace.h"
#include "runtime/memory/user_alerts.h"
#include "runtime/panelfile/search_list.h"
#include "runtime/text/conversions.h"

namespace wdx {

static_assert(kMaxPathLength == MAX_PATH);

namespace {

constexpr DWORD kLockedBytes = 9999999;
constexpr int kFailuresPerBox = 5;
constexpr std::size_t kModulePathMax = 256;
constexpr std::uint32_t kSeekFailed = 0xFFFFFFFF;
constexpr int kSharedLibraryNoLock = 2;  // "?NLK" 2: readers share writing as well

HANDLE slot_handle(int slot) {
  if (slot < 0 || slot >= kFileTableSlots) return nullptr;
  return static_cast<HANDLE>(file_layer_state().handles[slot]);
}

int free_slot() {
  const FileLayerState& state = file_layer_state();
  for (int slot = 0; slot < kFileTableSlots; ++slot) {
    if (state.handles[slot] == nullptr) return slot;
  }
  return kNoFileSlot;
}

// The table is checked again here: the option lookups of an open may themselves open the
// configuration file.
int enter_handle(HANDLE handle) {
  const int slot = free_slot();
  if (slot == kNoFileSlot) {
    CloseHandle(handle);
    return kNoFileSlot;
  }
  file_layer_state().handles[slot] = handle;
  return slot;
}

const char* environment_lookup(const char* name) { return get_environment_value(name); }

// A copy of the "?DIR" list for the name: the option's text lives only until the next
// lookup, and expanding its variables overwrites the environment buffer it may lie in.
bool copy_search_list(const char* name, std::string& list) {
  const char* value = directory_search_list(name);
  if (value == nullptr) return false;
  list = value;
  return true;
}

// Walks the candidates of a copied list.
class ListCandidates {
 public:
  ListCandidates(const std::string& list, const char* name, std::size_t room = MAX_PATH)
      : list_(list), name_(name), room_(std::min<std::size_t>(room, MAX_PATH)) {}
  const char* next() {
    return next_search_directory(list_.c_str(), position_, name_, path_, room_, environment_lookup) ? path_
                                                                                                     : nullptr;
  }
  std::size_t position() const { return position_; }

 private:
  const std::string& list_;
  const char* name_;
  std::size_t room_;
  std::size_t position_ = 0;
  char path_[MAX_PATH] = {};
};

bool ends_with(const char* text, const char* tail) {
  const std::size_t length = std::strlen(text);
  const std::size_t tail_length = std::strlen(tail);
  return length >= tail_length && std::strcmp(text + length - tail_length, tail) == 0;
}

bool entry_exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool file_exists(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A directory answered by one of the system's calls that take a size and answer the length.
template <typename Call>
std::string system_directory_text(Call call) {
  char buffer[MAX_PATH] = {};
  const UINT length = call(buffer, static_cast<UINT>(sizeof buffer));
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

std::string path_variable() {
  const DWORD needed = GetEnvironmentVariableA("PATH", nullptr, 0);
  if (needed == 0) return {};
  std::string value(needed, '\0');
  const DWORD length = GetEnvironmentVariableA("PATH", value.data(), needed);
  if (length == 0 || length >= needed) return {};
  value.resize(length);
  return value;
}

// directory + "\" + name into out (MAX_PATH bytes); false when that would not fit.
bool join_path(const std::string& directory, const char* name, char* out) {
  if (directory.empty()) return false;
  std::string path = directory;
  if (path.back() != '\\' && path.back() != '/') path += '\\';
  path += name;
  if (path.size() >= MAX_PATH) return false;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

// The system's search for an existing file, done here so that every place looked at goes
// to the trace. The order: the current directory, the system directory, the Windows
// directory, then each entry of PATH from left to right. A name with a drive or starting at
// a root is not searched; the name as given has been tried already.
bool search_system_directories(const char* name, char* found) {
  if (name[0] == 0 || name[0] == '\\' || name[0] == '/' || std::strchr(name, ':') != nullptr) return false;
  std::vector<std::string> directories;
  directories.push_back(system_directory_text([](char* buffer, UINT size) -> UINT {
    return GetCurrentDirectoryA(size, buffer);
  }));
  directories.push_back(system_directory_text(GetSystemDirectoryA));
  directories.push_back(system_directory_text(GetWindowsDirectoryA));
  const std::string path = path_variable();
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find(';', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) directories.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  for (const std::string& directory : directories) {
    char candidate[MAX_PATH];
    if (!join_path(directory, name, candidate)) continue;
    trace_opened_path(candidate);
    if (file_exists(candidate)) {
      std::memcpy(found, candidate, std::strlen(candidate) + 1);
      return true;
    }
  }
  return false;
}

struct OpenMode {
  DWORD access;
  DWORD share;
};

bool shared_library_readers_share_writing() {
  const char* value = get_option("?NLK");
  if (value == nullptr) return false;
  const int length = static_cast<int>(std::min<std::size_t>(std::strlen(value), 16));
  return digits_to_short(value, length) == kSharedLibraryNoLock;
}

OpenMode existing_file_mode(int flags) {
  OpenMode mode{GENERIC_READ, FILE_SHARE_READ};
  if (flags & kOpenReadWrite) mode.access |= GENERIC_WRITE;
  if (flags & kOpenShared) {
    mode.share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  } else if ((flags & kOpenReadWrite) == 0 && shared_library_readers_share_writing()) {
    mode.share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
  return mode;
}

HANDLE open_existing(const char* path, const OpenMode& mode) {
  const HANDLE handle =
      CreateFileA(path, mode.access, mode.share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

HANDLE open_existing_traced(const char* path, const OpenMode& mode) {
  trace_opened_path(path);
  return open_existing(path, mode);
}

int open_descriptor(const char* path, int flags) {
  const int access = _O_BINARY | ((flags & kOpenReadWrite) ? _O_RDWR : _O_RDONLY);
  const int share = (flags & kOpenShared) ? _SH_DENYNO : (flags & kOpenReadWrite) ? _SH_DENYRW : _SH_DENYWR;
  int descriptor = -1;
  if (_sopen_s(&descriptor, path, access, share, _S_IREAD | _S_IWRITE) != 0) return -1;
  return descriptor;
}

int open_descriptor_traced(const char* path, int flags) {
  trace_opened_path(path);
  return open_descriptor(path, flags);
}

std::int64_t open_legacy(const char* path, int flags) {
  trace_opened_path(path);
  OFSTRUCT record{};
  record.cBytes = sizeof record;
  UINT style = (flags & kOpenReadWrite) ? OF_READWRITE : OF_READ;
  style |= (flags & kOpenShared) ? OF_SHARE_DENY_NONE : (flags & kOpenReadWrite) ? OF_SHARE_EXCLUSIVE
                                                                                  : OF_SHARE_DENY_WRITE;
  const HFILE file = OpenFile(path, &record, style);
  return file == HFILE_ERROR ? -1 : static_cast<std::int64_t>(file);
}

std::string lock_failure_text(DWORD error) {
  char digits[6];
  std::snprintf(digits, sizeof digits, "%05lu", static_cast<unsigned long>(error % 100000));
  return std::string("Cannot lock file (error=") + digits + ") - please check your system";
}

bool query_default_value(HKEY hive, const char* key_path, char* buffer, std::size_t size) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(hive, key_path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  DWORD length = static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD));
  const LONG result = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &length);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  // A text stored without its terminator gets one when there is room for it.
  if (length > 0 && buffer[length - 1] == 0) return true;
  if (length >= size) return false;
  buffer[length] = 0;
  return true;
}

}  // namespace

FileLayerState& file_layer_state() {
  static FileLayerState state;
  return state;
}

// ---------------------------------------------------------------------------------------
// The "?DIR" list.

const char* directory_search_list(const char* name) {
  if (name == nullptr || std::strpbrk(name, "\\:") != nullptr) return nullptr;
  return directory_search_list(name, get_option("?DIR"));
}

int next_search_directory(const char* list, std::size_t& position, const char* name, char* out,
                          std::size_t out_size) {
  return next_search_directory(list, position, name, out, out_size, environment_lookup);
}

// ---------------------------------------------------------------------------------------
// Files.

int open_file_searched(const char* name, int flags) {
  if (name == nullptr || free_slot() == kNoFileSlot) return kNoFileSlot;
  // "?NLK" is read before "?DIR": each lookup may overwrite the text of the one before.
  const OpenMode mode = existing_file_mode(flags);
  std::string list;
  if (copy_search_list(name, list)) {
    ListCandidates candidates(list, name);
    while (const char* path = candidates.next()) {
      if (const HANDLE handle = open_existing_traced(path, mode)) return enter_handle(handle);
    }
    if (!kLibraryBuild && !ends_with(name, ".cbx")) return kNoFileSlot;
  }
  HANDLE handle = open_existing_traced(name, mode);
  if (handle == nullptr) {
    char found[MAX_PATH];
    if (search_system_directories(name, found)) handle = open_existing(found, mode);
  }
  return handle == nullptr ? kNoFileSlot : enter_handle(handle);
}

int create_file_searched(const char* name) {
  // A full table creates nothing, so that an existing file is not truncated for nothing.
  if (name == nullptr || free_slot() == kNoFileSlot) return kNoFileSlot;
  std::string list;
  const char* path = name;
  if (copy_search_list(name, list)) {
    ListCandidates candidates(list, name);
    path = candidates.next();
    // Only the first directory: a first entry too long to use creates nothing.
    const std::size_t first_entry_end = std::min(list.find(';'), list.size());
    if (path == nullptr || candidates.position() != first_entry_end + 1) return kNoFileSlot;
  }
  trace_opened_path(path);
  const HANDLE handle =
      CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  return handle == INVALID_HANDLE_VALUE ? kNoFileSlot : enter_handle(handle);
}

std::uint16_t read_file_handle(int slot, void* buffer, std::uint16_t count) {
  const HANDLE handle = slot_handle(slot);
  if (handle == nullptr || buffer == nullptr) return 0;
  DWORD got = 0;
  if (!ReadFile(handle, buffer, count, &got, nullptr)) return 0;
  return static_cast<std::uint16_t>(got);
}

std::uint16_t write_file_handle(int slot, const void* buffer, std::uint16_t count) {
  const HANDLE handle = slot_handle(slot);
  if (handle == nullptr || buffer == nullptr) return 0;
  DWORD written = 0;
  if (!WriteFile(handle, buffer, count, &written, nullptr)) return 0;
  return static_cast<std::uint16_t>(written);
}

std::uint32_t seek_file_handle(int slot, std::uint32_t offset, int origin) {
  const HANDLE handle = slot_handle(slot);
  if (handle == nullptr) return kSeekFailed;
  const DWORD method = origin == 1 ? FILE_CURRENT : origin == 2 ? FILE_END : FILE_BEGIN;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER position;
  if (!SetFilePointerEx(handle, distance, &position, method)) return kSeekFailed;
  return static_cast<std::uint32_t>(position.QuadPart);
}

void close_file_handle(int slot) {
  const HANDLE handle = slot_handle(slot);
  if (handle == nullptr) return;
  CloseHandle(handle);
  file_layer_state().handles[slot] = nullptr;
}

void delete_file(const char* name) {
  if (name != nullptr) DeleteFileA(name);
}

int find_file_on_path(char* name, std::size_t name_size, int mode) {
  if (name == nullptr || name_size == 0 || std::memchr(name, 0, name_size) == nullptr) return -1;
  trace_opened_path(name);
  if (entry_exists(name)) return 0;
  if (mode != -1 && mode != -2) return -1;
  std::string list;
  if (!copy_search_list(name, list)) return -1;
  ListCandidates candidates(list, name, mode == -2 ? name_size : MAX_PATH);
  while (const char* path = candidates.next()) {
    trace_opened_path(path);
    if (!entry_exists(path)) continue;
    if (mode == -2) std::memcpy(name, path, std::strlen(path) + 1);
    return 0;
  }
  return -1;
}

void lock_file_region(int slot) {
  const HANDLE handle = slot_handle(slot);
  if (handle == nullptr) return;
  int failures = 0;
  while (!LockFile(handle, 0, 0, kLockedBytes, 0)) {
    const DWORD error = GetLastError();
    UnlockFile(handle, 0, 0, kLockedBytes, 0);
    Sleep(file_layer_state().lock_retry_interval_ms);
    if (++failures == kFailuresPerBox) {
      failures = 0;
      show_message_box(lock_failure_text(error).c_str(), "File error");
    }
  }
}

void unlock_file_region(int slot) {
  const HANDLE handle = slot_handle(slot);
  if (handle != nullptr) UnlockFile(handle, 0, 0, kLockedBytes, 0);
}

std::int64_t get_os_file_handle(int slot) {
  if (slot < 0 || slot >= kFileTableSlots) return -1;
  return reinterpret_cast<std::intptr_t>(file_layer_state().handles[slot]);
}

int open_descriptor_searched(const char* name, int flags) {
  if (name == nullptr) return -1;
  std::string list;
  if (copy_search_list(name, list)) {
    ListCandidates candidates(list, name);
    while (const char* path = candidates.next()) {
      const int descriptor = open_descriptor_traced(path, flags);
      if (descriptor >= 0) return descriptor;
    }
    if (!kLibraryBuild) return -1;
  }
  const int descriptor = open_descriptor_traced(name, flags);
  if (descriptor >= 0) return descriptor;
  char found[MAX_PATH];
  return search_system_directories(name, found) ? open_descriptor(found, flags) : -1;
}

std::int64_t open_legacy_file_searched(const char* name, int flags) {
  if (name == nullptr) return -1;
  std::string list;
  // Without a list the legacy call searches the system's directories itself.
  if (!copy_search_list(name, list)) return open_legacy(name, flags);
  ListCandidates candidates(list, name);
  while (const char* path = candidates.next()) {
    const std::int64_t file = open_legacy(path, flags);
    if (file != -1) return file;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------
// Registry.

void registry_set_value(const char* key_path, const char* text) {
  if (key_path == nullptr || text == nullptr) return;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key_path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  const std::size_t size = std::strlen(text) + 1;
  if (size <= MAXDWORD) {
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(size));
  }
  RegCloseKey(key);
}

int registry_query_value(const char* key_path, char* buffer, std::size_t size) {
  if (key_path == nullptr || buffer == nullptr || size == 0) return -1;
  if (query_default_value(HKEY_CURRENT_USER, key_path, buffer, size)) return 0;
  if (query_default_value(HKEY_LOCAL_MACHINE, key_path, buffer, size)) return 0;
  buffer[0] = 0;
  return -1;
}

// ---------------------------------------------------------------------------------------
// Environment and directories.

const char* get_environment_value(const char* name) {
  if (name == nullptr || name[0] == 0) return nullptr;
  char* value = file_layer_state().environment_value;
  // The length answered is that of the value, or the size it needs when it does not fit.
  const DWORD length = GetEnvironmentVariableA(name, value, static_cast<DWORD>(kEnvironmentValueSize));
  if (length == 0 || length >= kEnvironmentValueSize) {
    value[0] = 0;
    return nullptr;
  }
  return value;
}

void set_environment_value(const char* name, const char* value) {
  if (name != nullptr && name[0] != 0) SetEnvironmentVariableA(name, value);
}

void get_current_directory(char* buffer, std::size_t length) {
  if (buffer == nullptr || length == 0) return;
  const DWORD room = static_cast<DWORD>(std::min<std::size_t>(length, MAXDWORD));
  const DWORD got = GetCurrentDirectoryA(room, buffer);
  if (got == 0 || got >= room) buffer[0] = 0;
}

void change_directory(const char* path) {
  if (path != nullptr) SetCurrentDirectoryA(path);
}

// ---------------------------------------------------------------------------------------
// Module path.

void locate_runtime_module(const char* name) {
  if (name == nullptr) return;
  HMODULE module = GetModuleHandleA(name);
  if (module == nullptr && std::strlen(name) == 3) {
    for (const char* suffix : {"SRV", "CLI", "LOCAL"}) {
      const std::string candidate = std::string(name) + suffix;
      module = GetModuleHandleA(candidate.c_str());
      if (module != nullptr) break;
    }
  }
  if (module == nullptr) return;
  char path[kModulePathMax + 1] = {};
  const DWORD length = GetModuleFileNameA(module, path, static_cast<DWORD>(sizeof path));
  if (length == 0) return;
  path[std::min<std::size_t>(length, kModulePathMax)] = 0;
  write_trace_line(path, std::strlen(path));
  write_trace_line("\n", 1);
}

}  // namespace wdx
