// The operating-system file layer of the native build (sanitizers, fuzzers): the same
// 20-slot table, searched opens and whole-file locks as on Windows, over POSIX calls.
// Names come in the runtime's form ("\" between directories) and are given to the system
// with "/". There is no registry and no runtime module here: those answer "not found" and
// do nothing. The table holds descriptors (stored one up, so that an empty slot is null).
#include "runtime/panelfile/os_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/build_config.h"
#include "runtime/config/options.h"
#include "runtime/config/trace.h"
#include "runtime/memory/user_alerts.h"
#include "runtime/panelfile/private_temp_file.h"
#include "runtime/panelfile/search_list.h"

namespace wdx {

namespace {

constexpr off_t kLockedBytes = 9999999;
constexpr int kFailuresPerBox = 5;
constexpr std::uint32_t kSeekFailed = 0xFFFFFFFF;

int slot_descriptor(int slot) {
  if (slot < 0 || slot >= kFileTableSlots) return -1;
  void* handle = file_layer_state().handles[slot];
  if (handle == nullptr) return -1;
  return static_cast<int>(reinterpret_cast<std::intptr_t>(handle) - 1);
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
int enter_descriptor(int descriptor) {
  const int slot = free_slot();
  if (slot == kNoFileSlot) {
    ::close(descriptor);
    return kNoFileSlot;
  }
  file_layer_state().handles[slot] = reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor) + 1);
  return slot;
}

std::string native_path(const char* name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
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
  ListCandidates(const std::string& list, const char* name, std::size_t room = kMaxPathLength)
      : list_(list), name_(name), room_(std::min(room, kMaxPathLength)) {}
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
  char path_[kMaxPathLength] = {};
};

bool ends_with(const char* text, const char* tail) {
  const std::size_t length = std::strlen(text);
  const std::size_t tail_length = std::strlen(tail);
  return length >= tail_length && std::strcmp(text + length - tail_length, tail) == 0;
}

bool entry_exists(const char* path) {
  struct stat info {};
  return ::stat(native_path(path).c_str(), &info) == 0;
}

bool file_exists(const char* path) {
  struct stat info {};
  return ::stat(native_path(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The system's search for an existing file, mirrored: the current directory, then each
// entry of PATH. A name with a directory in it is not searched; the name as given has been
// tried already.
bool search_system_directories(const char* name, std::string& found) {
  if (name[0] == 0 || std::strpbrk(name, "\\/:") != nullptr) return false;
  std::vector<std::string> directories{"."};
  const char* path = std::getenv("PATH");
  const std::string list = path != nullptr ? path : "";
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) directories.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  for (const std::string& directory : directories) {
    const std::string candidate = directory + "/" + name;
    if (candidate.size() >= kMaxPathLength) continue;
    trace_opened_path(candidate.c_str());
    if (file_exists(candidate.c_str())) {
      found = candidate;
      return true;
    }
  }
  return false;
}

// A directory opens for reading on POSIX but not as a file on Windows: it is refused here.
int open_existing(const char* path, int flags) {
  const int access = (flags & kOpenReadWrite) ? O_RDWR : O_RDONLY;
  int descriptor;
  do {
    descriptor = ::open(native_path(path).c_str(), access | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return -1;
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

int open_existing_traced(const char* path, int flags) {
  trace_opened_path(path);
  return open_existing(path, flags);
}

std::string lock_failure_text(int error) {
  char digits[6];
  std::snprintf(digits, sizeof digits, "%05d", error % 100000);
  return std::string("Cannot lock file (error=") + digits + ") - please check your system";
}

// Open-file-description locks, where the system has them, belong to the descriptor as
// Windows locks belong to the handle: two slots of one process exclude each other, and
// closing one does not drop the lock of another.
int set_lock(int descriptor, short type, bool wait_for_it) {
  struct flock region {};
  region.l_type = type;
  region.l_whence = SEEK_SET;
  region.l_start = 0;
  region.l_len = kLockedBytes;
#ifdef F_OFD_SETLK
  const int command = wait_for_it ? F_OFD_SETLKW : F_OFD_SETLK;
#else
  const int command = wait_for_it ? F_SETLKW : F_SETLK;
#endif
  return ::fcntl(descriptor, command, &region);
}

// A descriptor open for reading only can take only a read lock.
short lock_type(int descriptor) {
  const int status = ::fcntl(descriptor, F_GETFL);
  return (status >= 0 && (status & O_ACCMODE) == O_RDONLY) ? F_RDLCK : F_WRLCK;
}

}  // namespace

FileLayerState& file_layer_state() {
  static FileLayerState state;
  return state;
}

// ---------------------------------------------------------------------------------------
// The "?DIR" list.

const char* directory_search_list(const char* name) {
  if (name == nullptr || std::strpbrk(name, "\\/:") != nullptr) return nullptr;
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
  std::string list;
  if (copy_search_list(name, list)) {
    ListCandidates candidates(list, name);
    while (const char* path = candidates.next()) {
      const int descriptor = open_existing_traced(path, flags);
      if (descriptor >= 0) return enter_descriptor(descriptor);
    }
    if (!kLibraryBuild && !ends_with(name, ".cbx")) return kNoFileSlot;
  }
  int descriptor = open_existing_traced(name, flags);
  if (descriptor < 0) {
    std::string found;
    if (search_system_directories(name, found)) descriptor = open_existing(found.c_str(), flags);
  }
  return descriptor < 0 ? kNoFileSlot : enter_descriptor(descriptor);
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
  int descriptor;
  do {
    descriptor = ::open(native_path(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor < 0 ? kNoFileSlot : enter_descriptor(descriptor);
}

std::uint16_t read_file_handle(int slot, void* buffer, std::uint16_t count) {
  const int descriptor = slot_descriptor(slot);
  if (descriptor < 0 || buffer == nullptr) return 0;
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(descriptor, out + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::uint16_t>(done);
}

std::uint16_t write_file_handle(int slot, const void* buffer, std::uint16_t count) {
  const int descriptor = slot_descriptor(slot);
  if (descriptor < 0 || buffer == nullptr) return 0;
  const auto* in = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t written = ::write(descriptor, in + done, count - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  return static_cast<std::uint16_t>(done);
}

std::uint32_t seek_file_handle(int slot, std::uint32_t offset, int origin) {
  const int descriptor = slot_descriptor(slot);
  if (descriptor < 0) return kSeekFailed;
  const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  const off_t position = ::lseek(descriptor, static_cast<off_t>(offset), whence);
  if (position < 0) return kSeekFailed;
  return static_cast<std::uint32_t>(position);
}

void close_file_handle(int slot) {
  const int descriptor = slot_descriptor(slot);
  if (descriptor < 0) return;
  ::close(descriptor);
  file_layer_state().handles[slot] = nullptr;
}

void delete_file(const char* name) {
  if (name != nullptr) ::unlink(native_path(name).c_str());
}

int find_file_on_path(char* name, std::size_t name_size, int mode) {
  if (name == nullptr || name_size == 0 || std::memchr(name, 0, name_size) == nullptr) return -1;
  trace_opened_path(name);
  if (entry_exists(name)) return 0;
  if (mode != -1 && mode != -2) return -1;
  std::string list;
  if (!copy_search_list(name, list)) return -1;
  ListCandidates candidates(list, name, mode == -2 ? name_size : kMaxPathLength);
  while (const char* path = candidates.next()) {
    trace_opened_path(path);
    if (!entry_exists(path)) continue;
    if (mode == -2) std::memcpy(name, path, std::strlen(path) + 1);
    return 0;
  }
  return -1;
}

void lock_file_region(int slot) {
  const int descriptor = slot_descriptor(slot);
  if (descriptor < 0) return;
  const short type = lock_type(descriptor);
  int failures = 0;
  while (set_lock(descriptor, type, false) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    set_lock(descriptor, F_UNLCK, false);
    ::usleep(static_cast<useconds_t>(file_layer_state().lock_retry_interval_ms) * 1000u);
    if (++failures == kFailuresPerBox) {
      failures = 0;
      show_message_box(lock_failure_text(error).c_str(), "File error");
    }
  }
}

void unlock_file_region(int slot) {
  const int descriptor = slot_descriptor(slot);
  if (descriptor >= 0) set_lock(descriptor, F_UNLCK, false);
}

std::int64_t get_os_file_handle(int slot) {
  if (slot < 0 || slot >= kFileTableSlots) return -1;
  const int descriptor = slot_descriptor(slot);
  return descriptor < 0 ? 0 : descriptor;
}

int open_descriptor_searched(const char* name, int flags) {
  if (name == nullptr) return -1;
  std::string list;
  if (copy_search_list(name, list)) {
    ListCandidates candidates(list, name);
    while (const char* path = candidates.next()) {
      const int descriptor = open_existing_traced(path, flags);
      if (descriptor >= 0) return descriptor;
    }
    if (!kLibraryBuild) return -1;
  }
  const int descriptor = open_existing_traced(name, flags);
  if (descriptor >= 0) return descriptor;
  std::string found;
  return search_system_directories(name, found) ? open_existing(found.c_str(), flags) : -1;
}

std::int64_t open_legacy_file_searched(const char*, int) { return -1; }

int create_private_temp_file() {
  if (free_slot() == kNoFileSlot) return kNoFileSlot;
  const char* directory = std::getenv("TMPDIR");
  std::string pattern = (directory != nullptr && directory[0] != 0) ? directory : "/tmp";
  pattern += "/wdxXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back(0);
  const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) return kNoFileSlot;
  // Gone from the directory at once: nobody can reach it by name, and it vanishes on close.
  ::unlink(name.data());
  return enter_descriptor(descriptor);
}

// ---------------------------------------------------------------------------------------
// Registry: none in the native build.

void registry_set_value(const char*, const char*) {}

int registry_query_value(const char* key_path, char* buffer, std::size_t size) {
  if (key_path == nullptr || buffer == nullptr || size == 0) return -1;
  buffer[0] = 0;
  return -1;
}

// ---------------------------------------------------------------------------------------
// Environment and directories.

const char* get_environment_value(const char* name) {
  if (name == nullptr || name[0] == 0) return nullptr;
  char* value = file_layer_state().environment_value;
  const char* found = std::getenv(name);
  const std::size_t length = found != nullptr ? std::strlen(found) : 0;
  if (length == 0 || length >= kEnvironmentValueSize) {
    value[0] = 0;
    return nullptr;
  }
  std::memcpy(value, found, length + 1);
  return value;
}

void set_environment_value(const char* name, const char* value) {
  if (name == nullptr || name[0] == 0) return;
  if (value == nullptr) {
    ::unsetenv(name);
  } else {
    ::setenv(name, value, 1);
  }
}

void get_current_directory(char* buffer, std::size_t length) {
  if (buffer == nullptr || length == 0) return;
  if (::getcwd(buffer, length) == nullptr) buffer[0] = 0;
}

void change_directory(const char* path) {
  if (path != nullptr && ::chdir(native_path(path).c_str()) != 0) return;
}

// ---------------------------------------------------------------------------------------
// Module path: the native build is not loaded as a module.

void locate_runtime_module(const char*) {}

}  // namespace wdx
