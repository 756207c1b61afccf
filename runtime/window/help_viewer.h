// Help through the help viewer of the system: the application's help file, HTML help (".chm")
// or the older help engine (".hlp"), found once and then kept; and programs that a help
// command starts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wdx {

namespace help_mode {
inline constexpr int kPanel = 0;     // the current panel's keyword, or the contents
inline constexpr int kContents = 1;
inline constexpr int kTopic = 2;
inline constexpr int kCommand = 3;   // "HELP_CONTENTS", "!program", "@macro" or a keyword
}  // namespace help_mode

inline constexpr std::uint16_t kHelpNotKnown = 65535, kHelpAvailable = 0, kHelpUnavailable = 1;
inline constexpr std::uint16_t kEngineUndecided = 65535, kEngineOlder = 0, kEngineHtml = 1;

struct HelpState {
  std::uint16_t availability = kHelpNotKnown;
  std::uint16_t kept_availability = kHelpNotKnown;
  std::uint16_t engine = kEngineUndecided;
  std::array<char, 260> last_file{};  // full path, NUL ended
  bool html_loaded = false;
  std::uint64_t html_entry = 0;  // "HtmlHelpA", 0 when it or its library is missing
  bool operator==(const HelpState&) const = default;
};

HelpState& help_state();

enum class HelpAction { contents, topic, keyword, macro, program };

struct HelpCall {
  HelpAction action = HelpAction::contents;
  std::string file;  // empty for a program
  std::string text;  // topic, keyword, macro or command line
  bool operator==(const HelpCall&) const = default;
};

// The full path of a help file name, empty when it is not found.
using HelpFileLocator = std::function<std::string(const std::string& name)>;

// What a request asks of the viewer, the help file located and the state brought up to date;
// none when no help file can be used (the answer 0).
std::optional<HelpCall> plan_help_request(HelpState& state, int mode, std::string_view text,
                                          std::string_view panel_description, const std::string& default_base,
                                          const HelpFileLocator& locate);

// The command line of a "!" command: the program quoted, so that a path with blanks names one
// program only; empty when it names none.
std::string help_program_command_line(std::string_view command);

// 1 when a help request was made, 0 when no help file could be used.
int show_help(int mode, const char* text, std::size_t length);

// -1: the availability. 1: it is kept and help becomes unavailable; 0: the kept one is put
// back (both answer 0).
int help_disabled_state(int operation);

// The window system's side (help_viewer_windows.cpp): the file as the system finds it; the
// HTML help entry (0 when missing); the request; a program started and not waited for.
std::string help_file_on_disk(const std::string& name);
std::uint64_t load_html_help_entry();
void request_help(const HelpCall& call, std::uint16_t engine, std::uint64_t html_entry);
bool start_help_program(const std::string& command_line);

}  // namespace wdx
