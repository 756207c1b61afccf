// The trace file, its set-up at the first call (together with the error-report mode), and
// its lines. Written line by line without buffering so that a trace survives a crash.
#include "runtime/config/trace.h"

#include <cstring>
#include <string>

#include "runtime/config/config_state.h"
#include "runtime/config/dispatch_settings.h"
#include "runtime/config/options.h"
#include "runtime/config/product.h"
#include "runtime/config/trace_window_names.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/text/conversions.h"

namespace wdx {
namespace {

constexpr std::int16_t kSetProductPrefix = 86;
constexpr std::int16_t kSetConfiguration = 92;
constexpr std::int16_t kTerminate = 16;
constexpr int kLastTraceNumber = 999;
constexpr std::size_t kPathBuffer = 260;
// Paths tried before the set-up (normally the configuration file's candidates), written
// when the set-up turns level 4 on. The configuration search tries every PATH entry for
// each candidate name, so the bound is far above any real search; it only stops a runaway.
constexpr std::size_t kKeptPathsMax = 4096;

TraceState& trace_state() { return config_state().trace; }

// Levels 0 and 255 (not read yet) both answer false, so nothing is written before the set-up has
// run.
bool tracing() {
  const std::uint8_t level = trace_state().level;
  return level == 2 || level == 4;
}

void write_line(const char* text) {
  write_trace_line(text, std::strlen(text));
  write_trace_line("\n", 1);
}

std::string trace_file_name(int number) {
  char digits[3];
  short_to_digits(static_cast<std::uint16_t>(number), digits, 3);
  return std::string(runtime_prefix()) + "DBG." + std::string(digits, 3);
}

// Takes the first number from 0 to 998 whose file is not found. When all of those exist the loop
// ends at 999, which is then created whether or not it exists.
void create_trace_file() {
  TraceState& state = trace_state();
  int number = 0;
  for (; number < kLastTraceNumber; ++number) {
    std::string name = trace_file_name(number);
    char buffer[kPathBuffer] = {};
    std::strncpy(buffer, name.c_str(), sizeof buffer - 1);
    if (find_file_on_path(buffer, sizeof buffer, -1) != 0) break;
  }
  // Tested before the file is created, since afterwards the name would be found in either case.
  // The search runs only when the number reached 999.
  const bool overwriting = number == kLastTraceNumber && [] {
    char buffer[kPathBuffer] = {};
    std::strncpy(buffer, trace_file_name(kLastTraceNumber).c_str(), sizeof buffer - 1);
    return find_file_on_path(buffer, sizeof buffer, -1) == 0;
  }();
  state.slot = create_file_searched(trace_file_name(number).c_str());
  // Without a file the level drops to 0, which also keeps the set-up from trying again at the next
  // call.
  if (state.slot == kNoFileSlot) {
    state.level = 0;
    return;
  }
  if (overwriting) write_line("Caution: this file overwrote previous VK3DBG.999");
}

// Turns "?DBG" into a level and an error-report mode: "5" gives level 4 plus forwarding, "1" and
// "3" change only the report mode, and an unknown value leaves both off. The level is still 255
// while the option is looked up, so paths tried for the configuration file are kept.
void set_up_trace(DispatcherState& dispatcher) {
  TraceState& state = trace_state();
  dispatcher.error_report_mode = ErrorReportMode::none;
  dispatcher.forward = false;
  const char* value = get_option("?DBG");
  const std::string option = value ? value : "";
  if (value == nullptr) {
    state.level = 0;
    dispatcher.error_report_mode =
        std::strcmp(runtime_prefix(), "QMT") == 0 ? ErrorReportMode::every_failure : ErrorReportMode::open_failures;
  } else if (option == "1") {
    state.level = 0;
    dispatcher.error_report_mode = ErrorReportMode::every_failure;
  } else if (option == "3") {
    state.level = 0;
    dispatcher.error_report_mode = ErrorReportMode::open_failures;
  } else if (option == "2" || option == "4") {
    state.level = static_cast<std::uint8_t>(option[0] - '0');
  } else if (option == "5") {
    state.level = 4;
    dispatcher.forward = true;
  } else {
    state.level = 0;
  }
  if (!tracing()) {
    state.kept_paths.clear();
    return;
  }
  // The level is already set but no slot exists yet, so names tried while the trace file is being
  // found are neither kept nor written. If creation fails the level is 0 and the kept paths are
  // dropped.
  create_trace_file();
  if (state.level == 4) {
    locate_runtime_module(runtime_prefix());
    for (const std::string& path : state.kept_paths) write_line(path.c_str());
  }
  state.kept_paths.clear();
}

void close_trace_file() {
  TraceState& state = trace_state();
  if (state.slot != kNoFileSlot) close_file_handle(state.slot);
  state.slot = kNoFileSlot;
  state.level = kTraceNotRead;
}

}  // namespace

std::uint8_t trace_level() { return trace_state().level; }

void trace_api_call(std::int16_t code, DispatcherState& dispatcher) {
  TraceState& state = trace_state();
  if (state.level == kTraceNotRead) {
    // These two calls can still change the prefix and the option text that the set-up depends on,
    // so it waits for the next other call and they go untraced.
    if (code == kSetProductPrefix || code == kSetConfiguration) return;
    set_up_trace(dispatcher);
  }
  if (tracing()) {
    char line[] = "func=000";
    short_to_digits(static_cast<std::uint16_t>(code), line + 5, 3);
    write_line(line);
  }
  // Closed after its own line is written. The level returns to 255, so terminate has no return
  // line and a later call reads the option afresh.
  if (code == kTerminate) close_trace_file();
}

void trace_api_result(std::int16_t, std::int16_t result) {
  if (!tracing()) return;
  char line[] = "return=00";
  short_to_digits(static_cast<std::uint16_t>(result), line + 7, 2);
  write_line(line);
}

std::uint8_t trace_key(std::int16_t key) {
  TraceState& state = trace_state();
  if (state.level == kTraceNotRead) {
    // A key that comes before the set-up settles the level at 0, without the option being read.
    state.level = 0;
    return 0;
  }
  if (!tracing()) return state.level;
  char line[] = "key=0000 panel=        ";
  line[4] = key < 0 ? '-' : '0';
  // Widened to int before the sign changes, because -32768 has no positive counterpart in 16 bits.
  // Key -3 appears as "key=-003".
  const int magnitude = key < 0 ? -static_cast<int>(key) : key;
  short_to_digits(static_cast<std::uint16_t>(magnitude), line + 5, 3);
  trace_window_names().current_panel_name(line + 15);
  write_line(line);
  if (key == -3) {
    char switch_line[] = "switch=        ";
    trace_window_names().event_panel_name(switch_line + 7);
    write_line(switch_line);
  }
  return state.level;
}

std::uint8_t trace_text(const char* text) {
  if (tracing() && text != nullptr) write_trace_line(text, std::strlen(text));
  return trace_state().level;
}

std::int16_t trace_caller_text(const char* text, std::uint16_t length) {
  if (tracing()) write_trace_line(text, length);
  return 0;
}

// The file layer takes a 16-bit count, so 70000 bytes go out as 65535 and then 4465. Line feeds
// inside the text are passed on unchanged.
void write_trace_line(const char* text, std::size_t length) {
  const int slot = trace_state().slot;
  if (slot == kNoFileSlot || length == 0) return;
  const bool ends_with_line_feed = text[length - 1] == '\n';
  std::size_t body = ends_with_line_feed ? length - 1 : length;
  for (std::size_t done = 0; done < body;) {
    const std::uint16_t chunk = static_cast<std::uint16_t>(std::min<std::size_t>(body - done, 65535));
    write_file_handle(slot, text + done, chunk);
    done += chunk;
  }
  if (ends_with_line_feed) write_file_handle(slot, "\r\n", 2);
}

void trace_opened_path(const char* path) {
  TraceState& state = trace_state();
  if (state.level == kTraceNotRead) {
    if (path == nullptr) return;
    // The oldest path is dropped first, so the latest 4096 remain.
    if (state.kept_paths.size() == kKeptPathsMax) state.kept_paths.pop_front();
    state.kept_paths.emplace_back(path);
    return;
  }
  if (state.level != 4) return;
  if (path != nullptr) {
    write_line(path);
  } else {
    for (const std::string& kept : state.kept_paths) write_line(kept.c_str());
  }
}

}  // namespace wdx
