/*
 * Each append opens the dump, writes at its end and closes it again, so no handle outlives a call.
 * The current folder is tried until a temporary-folder name has been chosen; that name is kept in
 * the window layer state and used from then on. Failures stay silent: the caller gets 0 whether or
 * not anything was written.
 */
#include "runtime/window/debug_dump.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/config/options.h"
#include "runtime/os/platform.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

constexpr const char* kDumpName = "wdx.dbg";
constexpr std::size_t kPieceBytes = 65535;
constexpr int kFallbackNames = 10;  // wdx.dbg, wdx1.dbg ... wdx9.dbg

// The trace levels of "?DBG" ("2", "4", "5") also ask for the dump's fallback.
bool debug_output_asked() {
  const char* value = get_option("?DBG");
  return value != nullptr && (std::strcmp(value, "2") == 0 || std::strcmp(value, "4") == 0 ||
                              std::strcmp(value, "5") == 0);
}

os::FileHandle open_for_append(const std::string& path) {
  const os::FileHandle file = os::open_existing_file(path.c_str(), os::Access::read_write, os::Sharing::others_read);
  // Without the move to the end, writing would start at offset 0 and overwrite earlier dumps, so a
  // failed seek gives the file up.
  if (file.is_open() && !os::seek_file(file, 0, os::SeekOrigin::end)) {
    os::close_file(file);
    return {};
  }
  return file;
}

// A name of the temporary folder that nothing has yet.
os::FileHandle create_fallback(DebugDumpState& dump) {
  const std::string folder = os::temp_directory();
  if (folder.empty()) return {};
  for (int n = 0; n < kFallbackNames; ++n) {
    const std::string candidate = folder + (n == 0 ? std::string("wdx") : "wdx" + std::to_string(n)) + ".dbg";
    // Path and NUL must fit the 260-byte array, so 259 characters is the limit; later names are no
    // shorter, which ends the search.
    if (candidate.size() >= dump.fallback_path.size()) return {};
    const os::FileHandle file = os::create_new_file(candidate.c_str());
    if (file.is_open()) {
      std::memcpy(dump.fallback_path.data(), candidate.c_str(), candidate.size() + 1);
      return file;
    }
  }
  return {};
}

os::FileHandle open_dump() {
  DebugDumpState& dump = window_layer_state().debug_dump;
  if (dump.fallback_path[0] != 0) {
    const os::FileHandle file = open_for_append(dump.fallback_path.data());
    // A remembered file that has since been deleted is made again under the same name.
    return file.is_open() ? file : os::create_new_file(dump.fallback_path.data());
  }
  os::FileHandle file = open_for_append(kDumpName);
  if (!file.is_open()) file = os::create_file(kDumpName);
  if (!file.is_open() && debug_output_asked()) file = create_fallback(dump);
  return file;
}

}  // namespace

int append_debug_dump(const void* buffer, std::size_t length) {
  if (buffer == nullptr) return 0;
  const os::FileHandle file = open_dump();
  if (!file.is_open()) return 0;
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  // 70000 bytes go out as 65535, then 4465; a short write ends the loop and keeps what was
  // written.
  for (std::size_t done = 0; done < length;) {
    const std::size_t piece = std::min(kPieceBytes, length - done);
    if (os::write_file(file, bytes + done, piece) != piece) break;
    done += piece;
  }
  os::close_file(file);
  return 0;
}

}  // namespace wdx
