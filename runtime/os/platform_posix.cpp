// The system calls of the runtime on POSIX, for the native build (sanitizers, fuzzers).
// Paths are handed over with "/" for "\". There is no registry and the runtime is no
// loaded module here; those find nothing.
#include "runtime/os/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace wdx::os {

namespace {

// Only the separators change; the path is not made absolute or otherwise normalised. The path must
// not be null, so the callers test that first.
std::string native_path(const char* path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

int descriptor_of(FileHandle file) { return static_cast<int>(file.native()); }

// Every negative descriptor becomes the one empty handle, so is_open needs to compare with -1
// only.
FileHandle file_of(int descriptor) { return descriptor < 0 ? FileHandle{} : FileHandle::from_native(descriptor); }

// O_CLOEXEC keeps the descriptor from passing to a program started by exec, where it would hold
// the file open.
int open_flags(Access access) { return (access == Access::read_write ? O_RDWR : O_RDONLY) | O_CLOEXEC; }

// A signal can interrupt an open before it is done; that is no failure of the file, so it is tried
// again. The mode matters only together with O_CREAT.
int open_retrying(const std::string& path, int flags, mode_t mode = 0) {
  int descriptor;
  do {
    descriptor = ::open(path.c_str(), flags, mode);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

// A directory opens for reading on POSIX but not as a file on Windows: it is refused here.
int open_existing_descriptor(const char* path, Access access) {
  if (path == nullptr) return -1;
  const int descriptor = open_retrying(native_path(path), open_flags(access));
  if (descriptor < 0) return -1;
  // The open descriptor is asked, not the path, so the answer is about the very file that was
  // opened. When it cannot be told what it is, the file is refused too.
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

// Open-file-description locks, where the system has them, belong to the open file as
// Windows locks belong to the handle; a descriptor open for reading only can take only a
// read lock.
int set_lock(int descriptor, short type, std::uint64_t offset, std::uint64_t length) {
  // Zeroing matters: the open-file-description commands require l_pid to be 0. A length of 0 would
  // mean up to the end of the file, however far it grows.
  struct flock region {};
  region.l_type = type;
  region.l_whence = SEEK_SET;
  region.l_start = static_cast<off_t>(offset);
  region.l_len = static_cast<off_t>(length);
#ifdef F_OFD_SETLK
  constexpr int kCommand = F_OFD_SETLK;
#else
  constexpr int kCommand = F_SETLK;
#endif
  int result;
  do {
    // Neither command waits: a region held by another fails at once, and the error stays in errno
    // for try_lock_region. Only an interrupted call is repeated.
    result = ::fcntl(descriptor, kCommand, &region);
  } while (result != 0 && errno == EINTR);
  return result;
}

// A write lock needs a descriptor open for writing, so a read-only one asks for a read lock. If
// the flags cannot be read, the write lock is tried and fcntl reports what is wrong.
short lock_type(int descriptor) {
  const int status = ::fcntl(descriptor, F_GETFL);
  return (status >= 0 && (status & O_ACCMODE) == O_RDONLY) ? F_RDLCK : F_WRLCK;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Files.

FileHandle open_existing_file(const char* path, Access access, Sharing) {
  return file_of(open_existing_descriptor(path, access));
}

// Existing contents are lost as soon as the open succeeds. The permissions 0666 are reduced by the
// process's umask.
FileHandle create_file(const char* path) {
  if (path == nullptr) return {};
  return file_of(open_retrying(native_path(path), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

FileHandle create_new_file(const char* path) {
  if (path == nullptr) return {};
  // O_EXCL makes the existence test and the creation one step, so no other process can slip in
  // between. The new file is for its owner only.
  return file_of(open_retrying(native_path(path), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

std::string temp_directory() {
  const char* directory = std::getenv("TMPDIR");
  // A TMPDIR that is set but empty counts as not set, so the folder is never empty and back() is
  // valid. "/var/tmp" becomes "/var/tmp/".
  std::string folder = (directory != nullptr && directory[0] != 0) ? directory : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

FileHandle create_private_temp_file() {
  const char* directory = std::getenv("TMPDIR");
  std::string pattern = (directory != nullptr && directory[0] != 0) ? directory : "/tmp";
  pattern += "/wdxXXXXXX";
  // mkostemp writes the name it chose over the six X characters, so it needs the writable buffer,
  // and the unlink below then uses the real name.
  const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (descriptor < 0) return {};
  // Gone from the directory at once: nobody can reach it by name, and it vanishes on close.
  ::unlink(pattern.c_str());
  return file_of(descriptor);
}

void close_file(FileHandle file) {
  if (file.is_open()) ::close(descriptor_of(file));
}

// One read may bring less than asked: for 10 bytes, 4 and then 6 take two rounds. An error ends
// the loop like the end of the file does, so a short count does not tell which it was.
std::size_t read_file(FileHandle file, void* buffer, std::size_t count) {
  if (!file.is_open() || buffer == nullptr) return 0;
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(descriptor_of(file), out + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

// Goes on after a partial write in the same way. A count below the one asked for, as on a full
// disk, means the rest was not written.
std::size_t write_file(FileHandle file, const void* buffer, std::size_t count) {
  if (!file.is_open() || buffer == nullptr) return 0;
  const auto* in = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t written = ::write(descriptor_of(file), in + done, count - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  return done;
}

// A position beyond the end is allowed and does not lengthen the file by itself. One before the
// start fails and leaves the position as it was.
std::optional<std::uint64_t> seek_file(FileHandle file, std::int64_t offset, SeekOrigin origin) {
  if (!file.is_open()) return std::nullopt;
  const int whence = origin == SeekOrigin::current ? SEEK_CUR : origin == SeekOrigin::end ? SEEK_END : SEEK_SET;
  const off_t position = ::lseek(descriptor_of(file), static_cast<off_t>(offset), whence);
  if (position < 0) return std::nullopt;
  return static_cast<std::uint64_t>(position);
}

std::optional<std::uint64_t> file_size(FileHandle file) {
  struct stat info {};
  if (!file.is_open() || ::fstat(descriptor_of(file), &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

LockAttempt try_lock_region(FileHandle file, std::uint64_t offset, std::uint64_t length) {
  if (!file.is_open()) return {false, EBADF};
  const int descriptor = descriptor_of(file);
  if (set_lock(descriptor, lock_type(descriptor), offset, length) == 0) return {true, 0};
  // errno is read directly after the failed lock, before another call can change it.
  return {false, static_cast<std::uint32_t>(errno)};
}

void unlock_region(FileHandle file, std::uint64_t offset, std::uint64_t length) {
  if (file.is_open()) set_lock(descriptor_of(file), F_UNLCK, offset, length);
}

bool delete_file(const char* path) { return path != nullptr && ::unlink(native_path(path).c_str()) == 0; }

bool rename_file(const char* from, const char* to) {
  return from != nullptr && to != nullptr && std::rename(native_path(from).c_str(), native_path(to).c_str()) == 0;
}

// Links are followed, so a link to a folder is a directory. Whatever else exists counts as a file,
// and a path that cannot be examined counts as none.
EntryKind entry_kind(const char* path) {
  struct stat info {};
  if (path == nullptr || ::stat(native_path(path).c_str(), &info) != 0) return EntryKind::none;
  return S_ISDIR(info.st_mode) ? EntryKind::directory : EntryKind::file;
}

int open_descriptor(const char* path, Access access, Sharing) { return open_existing_descriptor(path, access); }

void close_descriptor(int descriptor) {
  if (descriptor >= 0) ::close(descriptor);
}

std::int64_t open_legacy_file(const char* path, Access access, Sharing) {
  return open_existing_descriptor(path, access);
}

// ---------------------------------------------------------------------------------------
// The process.

std::optional<std::string> environment_variable(const char* name) {
  // The text is copied because getenv's pointer may become invalid when the environment is changed
  // later.
  const char* value = name != nullptr ? std::getenv(name) : nullptr;
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void set_environment_variable(const char* name, const char* value) {
  if (name == nullptr) return;
  if (value == nullptr) {
    ::unsetenv(name);
  } else {
    ::setenv(name, value, 1);
  }
}

std::string current_directory() {
  std::string directory(256, '\0');
  // ERANGE means only that the buffer is too small, so it grows from 256 to 512, 1024 and on.
  // Other errors, such as a deleted folder, give the empty string.
  while (::getcwd(directory.data(), directory.size()) == nullptr) {
    if (errno != ERANGE) return {};
    directory.resize(directory.size() * 2);
  }
  // Cuts the unused zeros off, which would otherwise count in the string's size.
  directory.resize(std::strlen(directory.c_str()));
  return directory;
}

bool change_directory(const char* path) { return path != nullptr && ::chdir(native_path(path).c_str()) == 0; }

std::vector<std::string> system_directories() { return {}; }

char path_list_separator() { return ':'; }

bool set_registry_default_value(RegistryHive, const char*, const char*) { return false; }

std::optional<std::string> registry_default_value(RegistryHive, const char*) { return std::nullopt; }

std::optional<std::string> loaded_module_path(const char*) { return std::nullopt; }

void sleep_ms(std::uint32_t milliseconds) {
  // Split because the nanoseconds must stay below one second: 1500 ms become 1 s and 500000000 ns.
  timespec wanted{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // An interrupted sleep stores the time that is left in the same variable, so the next round
  // sleeps only the rest.
  while (::nanosleep(&wanted, &wanted) != 0 && errno == EINTR) {
  }
}

// ---------------------------------------------------------------------------------------
// The heap.

void* system_alloc_zeroed(std::size_t bytes) { return std::calloc(1, bytes); }

void system_free(void* memory) { std::free(memory); }

}  // namespace wdx::os
