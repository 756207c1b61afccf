// The operating-system file layer, once for both builds over the platform primitives
// (runtime/os): the 20-slot file table, the searched opens along "?DIR" and the system's
// directories, whole-file locks, the registry, the environment buffer, the current
// directory and the runtime module's path. Every path tried goes to the trace.
#include "runtime/panelfile/os_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/build_config.h"
#include "runtime/config/options.h"
#include "runtime/config/trace.h"
#include "runtime/memory/user_alerts.h"
#include "runtime/os/platform.h"
#include "runtime/panelfile/private_temp_file.h"
#include "runtime/panelfile/search_list.h"
#include "runtime/text/conversions.h"

namespace wdx {

namespace {

// Locking and unlocking both start at byte 0 and use this length, so an unlock names exactly the
// range that was locked.
constexpr std::uint64_t kLockedBytes = 9999999;
constexpr int kFailuresPerBox = 5;
// Upper limit on the bytes of a module path that go to the trace; a longer path is cut there.
constexpr std::size_t kModulePathMax = 256;
constexpr std::uint32_t kSeekFailed = 0xFFFFFFFF;
constexpr int kSharedLibraryNoLock = 2;  // "?NLK" 2: readers share writing as well

// A slot outside the table gives the same empty handle as a free slot, so callers need only test
// is_open().
os::FileHandle slot_handle(int slot) {
  if (slot < 0 || slot >= kFileTableSlots) return {};
  return file_layer_state().handles[slot];
}

// Finds the lowest free slot but reserves nothing: the slot is taken only when enter_handle stores
// a handle in it.
int free_slot() {
  const FileLayerState& state = file_layer_state();
  for (int slot = 0; slot < kFileTableSlots; ++slot) {
    if (!state.handles[slot].is_open()) return slot;
  }
  return kNoFileSlot;
}

// The table is checked again here: the option lookups of an open may themselves open the
// configuration file.
int enter_handle(os::FileHandle handle) {
  // The result of an open can be passed in unchecked: a failed open arrives as an empty handle and
  // becomes kNoFileSlot here.
  if (!handle.is_open()) return kNoFileSlot;
  const int slot = free_slot();
  if (slot == kNoFileSlot) {
    // Without a slot nothing would own the handle, so it is closed here rather than left open.
    os::close_file(handle);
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
  // False means that no list applies to this name; callers then go on with the name as it was
  // given.
  if (value == nullptr) return false;
  list = value;
  return true;
}

// Walks the candidates of a copied list.
class ListCandidates {
 public:
  // The list and the name are held by reference and pointer, so both must outlive the walk and
  // stay unchanged during it. The room is capped because path_ has kMaxPathLength bytes, whatever
  // the caller asks for.
  ListCandidates(const std::string& list, const char* name, std::size_t room = kMaxPathLength)
      : list_(list), name_(name), room_(std::min(room, kMaxPathLength)) {}
  // Each call moves position_ along the list and overwrites path_, so a returned path is good only
  // until the next call or the end of this object. Null ends the walk.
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

// The comparison is case-sensitive. The length test comes first, since a text shorter than the
// tail would put the start of the comparison before the text. For "a.cbx" and ".cbx" it compares
// from offset 5 - 4 = 1.
bool ends_with(const char* text, const char* tail) {
  const std::size_t length = std::strlen(text);
  const std::size_t tail_length = std::strlen(tail);
  return length >= tail_length && std::strcmp(text + length - tail_length, tail) == 0;
}

// A folder counts as existing here, while file_exists accepts files alone; find_file_on_path uses
// this wider test.
bool entry_exists(const char* path) { return os::entry_kind(path) != os::EntryKind::none; }

bool file_exists(const char* path) { return os::entry_kind(path) == os::EntryKind::file; }

// The current directory, the system's own directories, then each entry of PATH from left
// to right.
std::vector<std::string> system_search_directories() {
  std::vector<std::string> directories{os::current_directory()};
  for (std::string& directory : os::system_directories()) directories.push_back(std::move(directory));
  const std::string path = os::environment_variable("PATH").value_or("");
  const char separator = os::path_list_separator();
  // Empty entries are skipped. With ";" as separator, "a;;b" gives "a" (0 to 1), nothing at 2,
  // then "b" (3 to 4); start becomes 5, past the size of 4, and the loop ends. An empty PATH takes
  // one pass and adds nothing.
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find(separator, start);
    if (end == std::string::npos) end = path.size();
    if (end > start) directories.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return directories;
}

// The system's search for an existing file, done here so that every place looked at goes
// to the trace. An absolute name is not searched; the name as given has been tried already.
bool search_system_directories(const char* name, char (&found)[kMaxPathLength]) {
  if (name[0] == 0 || is_absolute_name(name)) return false;
  for (const std::string& directory : system_search_directories()) {
    char candidate[kMaxPathLength];
    // A directory that does not join with the name into kMaxPathLength bytes is passed over, and
    // the search goes on with the next one.
    if (!join_folder_and_name(directory, name, candidate, sizeof candidate)) continue;
    trace_opened_path(candidate);
    if (file_exists(candidate)) {
      // Both arrays have kMaxPathLength bytes, so the path and its terminator fit.
      std::memcpy(found, candidate, std::strlen(candidate) + 1);
      return true;
    }
  }
  return false;
}

os::Access access_of(int flags) { return (flags & kOpenReadWrite) ? os::Access::read_write : os::Access::read; }

bool shared_library_readers_share_writing() {
  const char* value = get_option("?NLK");
  if (value == nullptr) return false;
  // At most the first 16 characters of the option go to the digit conversion.
  const int length = static_cast<int>(std::min<std::size_t>(std::strlen(value), 16));
  return digits_to_short(value, length) == kSharedLibraryNoLock;
}

// Readers deny writing unless the file is shared or "?NLK" is 2; writers let others read.
os::Sharing existing_file_sharing(int flags) {
  // The shared flag decides before anything else, so flags 4 and 6 both let others read and write.
  // Flags 2 let others read only. Flags 0 depend on "?NLK", which is looked up in that case alone.
  if (flags & kOpenShared) return os::Sharing::others_read_write;
  if ((flags & kOpenReadWrite) == 0 && shared_library_readers_share_writing()) return os::Sharing::others_read_write;
  return os::Sharing::others_read;
}

// The stream files: deny none when shared, exclusive for writing, else deny writing.
os::Sharing stream_file_sharing(int flags) {
  if (flags & kOpenShared) return os::Sharing::others_read_write;
  // An unshared open for writing shuts everyone else out here, where existing_file_sharing would
  // still let them read.
  if (flags & kOpenReadWrite) return os::Sharing::exclusive;
  return os::Sharing::others_read;
}

os::FileHandle open_existing_traced(const char* path, os::Access access, os::Sharing sharing) {
  // The trace is written before the open, so that paths that fail to open are in it too.
  trace_opened_path(path);
  return os::open_existing_file(path, access, sharing);
}

int open_descriptor_traced(const char* path, int flags) {
  trace_opened_path(path);
  return os::open_descriptor(path, access_of(flags), stream_file_sharing(flags));
}

std::int64_t open_legacy_traced(const char* path, int flags) {
  trace_opened_path(path);
  return os::open_legacy_file(path, access_of(flags), stream_file_sharing(flags));
}

std::string lock_failure_text(std::uint32_t error) {
  char digits[6];
  // The remainder keeps the number to five digits, which with the terminator fill the six bytes
  // exactly. Error 33 reads "00033".
  std::snprintf(digits, sizeof digits, "%05lu", static_cast<unsigned long>(error % 100000));
  return std::string("Cannot lock file (error=") + digits + ") - please check your system";
}

// A text fits with its terminator, or not at all.
bool copy_fitting(const std::string& text, char* buffer, std::size_t size) {
  // The terminator needs a byte as well: 255 characters fit in 256 bytes, 256 do not. On a refusal
  // the buffer is left as it was, so callers empty it themselves where they promise an empty text.
  if (text.size() >= size) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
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
  // A name that names a folder never needs the option.
  if (name == nullptr || names_a_folder(name)) return nullptr;
  return directory_search_list(name, get_option("?DIR"));
}

// Fixes the source of variables to the process environment. Each variable expanded goes through
// the shared environment buffer, so the list passed in must not lie there.
int next_search_directory(const char* list, std::size_t& position, const char* name, char* out,
                          std::size_t out_size) {
  return next_search_directory(list, position, name, out, out_size, environment_lookup);
}

// ---------------------------------------------------------------------------------------
// Files.

int open_file_searched(const char* name, int flags) {
  // With a full table nothing is searched, opened or traced.
  if (name == nullptr || free_slot() == kNoFileSlot) return kNoFileSlot;
  // "?NLK" is read before "?DIR": each lookup may overwrite the text of the one before.
  const os::Access access = access_of(flags);
  const os::Sharing sharing = existing_file_sharing(flags);
  std::string list;
  if (copy_search_list(name, list)) {
    ListCandidates candidates(list, name);
    while (const char* path = candidates.next()) {
      const os::FileHandle handle = open_existing_traced(path, access, sharing);
      // The first candidate that opens wins. One that exists but cannot be opened with this access
      // and sharing is passed over like a missing one.
      if (handle.is_open()) return enter_handle(handle);
    }
    // Outside the library build a miss along the list is final, except for names ending in ".cbx".
    // Those, and every name in the library build, go on to the plain name and the system's
    // directories.
    if (!kLibraryBuild && !ends_with(name, ".cbx")) return kNoFileSlot;
  }
  os::FileHandle handle = open_existing_traced(name, access, sharing);
  if (!handle.is_open()) {
    char found[kMaxPathLength];
    // The search has already traced the path it found, so this open is not traced again. If it
    // fails, later directories are not tried and enter_handle answers kNoFileSlot.
    if (search_system_directories(name, found)) handle = os::open_existing_file(found, access, sharing);
  }
  return enter_handle(handle);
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
    // The position shows whether the candidate came from the first entry. For "C:\A;D:\B" the
    // first ";" is at 4, so position 5 is expected; a position further on means that the first
    // entry was passed over. Without a ";" the list's size stands in for the separator's place.
    if (path == nullptr || candidates.position() != first_entry_end + 1) return kNoFileSlot;
  }
  trace_opened_path(path);
  return enter_handle(os::create_file(path));
}

int create_private_temp_file() {
  // Checked first so that no temporary file is made when there is no slot to hold it.
  if (free_slot() == kNoFileSlot) return kNoFileSlot;
  return enter_handle(os::create_private_temp_file());
}

// The 16-bit count limits one call to 65,535 bytes, so longer data takes several calls, each going
// on from the file position the last one left.
std::uint16_t read_file_handle(int slot, void* buffer, std::uint16_t count) {
  return static_cast<std::uint16_t>(os::read_file(slot_handle(slot), buffer, count));
}

std::uint16_t write_file_handle(int slot, const void* buffer, std::uint16_t count) {
  return static_cast<std::uint16_t>(os::write_file(slot_handle(slot), buffer, count));
}

std::uint32_t seek_file_handle(int slot, std::uint32_t offset, int origin) {
  const os::SeekOrigin from = origin == 1 ? os::SeekOrigin::current : origin == 2 ? os::SeekOrigin::end
                                                                                   : os::SeekOrigin::start;
  const std::optional<std::uint64_t> position = os::seek_file(slot_handle(slot), offset, from);
  return position ? static_cast<std::uint32_t>(*position) : kSeekFailed;
}

void close_file_handle(int slot) {
  const os::FileHandle handle = slot_handle(slot);
  if (!handle.is_open()) return;
  os::close_file(handle);
  // Clearing the slot frees it for the next open and makes a second close of the same slot do
  // nothing.
  file_layer_state().handles[slot] = {};
}

void close_all_files() {
  for (int slot = 0; slot < kFileTableSlots; ++slot) close_file_handle(slot);
  // The reset must follow the closes: it overwrites the table, and handles still in it would be
  // lost while open. It also puts the environment buffer and the lock retry interval back to their
  // initial values.
  file_layer_state() = FileLayerState{};
}

void delete_file(const char* name) {
  if (name != nullptr) os::delete_file(name);
}

int find_file_on_path(char* name, std::size_t name_size, int mode) {
  // The name must have its terminator within name_size, because everything below reads it as a C
  // string.
  if (name == nullptr || name_size == 0 || std::memchr(name, 0, name_size) == nullptr) return -1;
  trace_opened_path(name);
  if (entry_exists(name)) return 0;
  // The name as given is tried in every mode; only these two go on to the list.
  if (mode != -1 && mode != -2) return -1;
  std::string list;
  if (!copy_search_list(name, list)) return -1;
  // Mode -2 copies the result back into name, so candidates are held to that buffer's size. Mode
  // -1 only asks whether the file exists and can use the full path length.
  ListCandidates candidates(list, name, mode == -2 ? name_size : kMaxPathLength);
  while (const char* path = candidates.next()) {
    trace_opened_path(path);
    if (!entry_exists(path)) continue;
    // This overwrites the very name the candidates are built from, so the walk cannot go on after
    // it and the function returns at once.
    if (mode == -2) std::memcpy(name, path, std::strlen(path) + 1);
    return 0;
  }
  return -1;
}

void lock_file_region(int slot) {
  const os::FileHandle handle = slot_handle(slot);
  if (!handle.is_open()) return;
  int failures = 0;
  // Getting the lock is the only way out of this loop; there is no limit on tries, and the caller
  // waits for as long as another holder keeps the range.
  for (;;) {
    const os::LockAttempt attempt = os::try_lock_region(handle, 0, kLockedBytes);
    if (attempt.locked) return;
    os::unlock_region(handle, 0, kLockedBytes);
    os::sleep_ms(file_layer_state().lock_retry_interval_ms);
    // The count starts again after each box, so the user sees one at failures 5, 10, 15 and so on,
    // with the error of the latest try.
    if (++failures == kFailuresPerBox) {
      failures = 0;
      show_message_box(lock_failure_text(attempt.error).c_str(), "File error");
    }
  }
}

void unlock_file_region(int slot) { os::unlock_region(slot_handle(slot), 0, kLockedBytes); }

std::int64_t get_os_file_handle(int slot) {
  // The range is tested here and not left to slot_handle, which would make a slot outside the
  // table look the same as an empty one; the answers differ, -1 and 0.
  if (slot < 0 || slot >= kFileTableSlots) return -1;
  const os::FileHandle handle = file_layer_state().handles[slot];
  return handle.is_open() ? handle.native() : 0;
}

// The descriptor does not enter the file table: it takes no slot, close_all_files does not close
// it, and the caller owns it.
int open_descriptor_searched(const char* name, int flags) {
  if (name == nullptr) return -1;
  std::string list;
  if (copy_search_list(name, list)) {
    ListCandidates candidates(list, name);
    while (const char* path = candidates.next()) {
      const int descriptor = open_descriptor_traced(path, flags);
      if (descriptor >= 0) return descriptor;
    }
    // Unlike open_file_searched, there is no exception for ".cbx" here: outside the library build
    // a miss along the list ends the search.
    if (!kLibraryBuild) return -1;
  }
  const int descriptor = open_descriptor_traced(name, flags);
  if (descriptor >= 0) return descriptor;
  char found[kMaxPathLength];
  if (!search_system_directories(name, found)) return -1;
  return os::open_descriptor(found, access_of(flags), stream_file_sharing(flags));
}

std::int64_t open_legacy_file_searched(const char* name, int flags) {
  if (name == nullptr) return -1;
  std::string list;
  // Without a list the legacy call searches the system's directories itself.
  if (!copy_search_list(name, list)) return open_legacy_traced(name, flags);
  // Once a list applies, only its candidates are tried, in either build; the plain name is not
  // opened afterwards.
  ListCandidates candidates(list, name);
  while (const char* path = candidates.next()) {
    const std::int64_t file = open_legacy_traced(path, flags);
    if (file != -1) return file;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------
// Registry.

void registry_set_value(const char* key_path, const char* text) {
  os::set_registry_default_value(os::RegistryHive::current_user, key_path, text);
}

int registry_query_value(const char* key_path, char* buffer, std::size_t size) {
  if (key_path == nullptr || buffer == nullptr || size == 0) return -1;
  for (const os::RegistryHive hive : {os::RegistryHive::current_user, os::RegistryHive::local_machine}) {
    const std::optional<std::string> value = os::registry_default_value(hive, key_path);
    // The user's own value comes before the machine's. One that does not fit in the buffer is
    // passed over like a missing one, so the machine's value may still answer.
    if (value && copy_fitting(*value, buffer, size)) return 0;
  }
  buffer[0] = 0;
  return -1;
}

// ---------------------------------------------------------------------------------------
// Environment and directories.

const char* get_environment_value(const char* name) {
  if (name == nullptr || name[0] == 0) return nullptr;
  // One buffer serves every call, and a lookup that fails empties it, so a caller must copy a
  // value it needs beyond the next lookup.
  char* value = file_layer_state().environment_value;
  const std::optional<std::string> found = os::environment_variable(name);
  if (!found || found->empty() || !copy_fitting(*found, value, kEnvironmentValueSize)) {
    value[0] = 0;
    return nullptr;
  }
  return value;
}

void set_environment_value(const char* name, const char* value) {
  if (name != nullptr && name[0] != 0) os::set_environment_variable(name, value);
}

void get_current_directory(char* buffer, std::size_t length) {
  if (buffer == nullptr || length == 0) return;
  const std::string directory = os::current_directory();
  if (directory.empty() || !copy_fitting(directory, buffer, length)) buffer[0] = 0;
}

void change_directory(const char* path) {
  if (path != nullptr) os::change_directory(path);
}

// ---------------------------------------------------------------------------------------
// Module path.

void locate_runtime_module(const char* name) {
  if (name == nullptr) return;
  std::optional<std::string> path = os::loaded_module_path(name);
  // The suffixes are tried only when the plain name is not loaded, and the first loaded module
  // wins: "ABC" tries "ABCSRV", then "ABCCLI", then "ABCLOCAL".
  if (!path && std::strlen(name) == 3) {
    for (const char* suffix : {"SRV", "CLI", "LOCAL"}) {
      path = os::loaded_module_path((std::string(name) + suffix).c_str());
      if (path) break;
    }
  }
  if (!path || path->empty()) return;
  // The length is passed explicitly and may cut the path, so the line end is written by a call of
  // its own.
  write_trace_line(path->c_str(), std::min(path->size(), kModulePathMax));
  write_trace_line("\n", 1);
}

}  // namespace wdx
