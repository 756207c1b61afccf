// The neighbours of the file layer for its test program, linked in place of the runtime's
// own: options straight from the environment (as when there is no configuration file), and
// a trace and message boxes that only record. Not part of any product.
#include "tests/runtime/panelfile/os_files_test_links.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "runtime/common/build_config.h"
#include "runtime/config/options.h"
#include "runtime/config/trace.h"
#include "runtime/memory/user_alerts.h"
#include "runtime/panelfile/os_files.h"

namespace wdx {
namespace test {

std::vector<std::string>& traced_paths() {
  static std::vector<std::string> paths;
  return paths;
}

std::string& trace_lines() {
  static std::string lines;
  return lines;
}

std::vector<RecordedBox>& recorded_boxes() {
  static std::vector<RecordedBox> boxes;
  return boxes;
}

}  // namespace test

// "?DIR" is the environment variable WDXDIR (HDVDIR in the static build).
const char* get_option(const char* name) {
  if (name == nullptr) return nullptr;
  if (name[0] != '?') return get_environment_value(name);
  if (std::strlen(name) < 4) return nullptr;
  const std::string key = std::string(kLibraryBuild ? "WDX" : "HDV") + std::string(name + 1, 3);
  return get_environment_value(key.c_str());
}

void trace_opened_path(const char* path) { test::traced_paths().emplace_back(path ? path : "(kept)"); }

void write_trace_line(const char* text, std::size_t length) { test::trace_lines().append(text, length); }

void show_message_box(const char* text, const char* caption) {
  test::recorded_boxes().push_back({text ? text : "", caption ? caption : ""});
}

}  // namespace wdx
