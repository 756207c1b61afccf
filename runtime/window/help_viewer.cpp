// Settled here where the text leaves it open: an undecided engine that misses the ".chm" file
// is decided as the older one even when the ".hlp" file is missing too.
#include "runtime/window/help_viewer.h"

#include <cstring>

#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/os/platform.h"
#include "runtime/panelfile/panel_library.h"
#include "runtime/window/file_request_hook.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

constexpr std::size_t kFileNameMost = 8;
constexpr std::size_t kCommandMost = 80;
// Two less than kCommandMost, for the two slashes around a file name: "/abc/" leaves 78 - 3 = 75
// characters for the command, 80 in all.
constexpr std::size_t kNamedCommandRoom = 78;
constexpr std::string_view kContentsCommand = "HELP_CONTENTS";

// Removes blanks and NULs at the end only; leading blanks stay.
std::string_view trimmed(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == 0)) --end;
  return text.substr(0, end);
}

// Finds a help file and brings the state up to date. The first lookup also settles the engine, and
// from then on only that engine's extension is tried. Availability changes only for the default
// base, so a named file that is missing does not turn help off.
std::string located(HelpState& state, std::string base, bool default_base, const HelpFileLocator& locate) {
  if (base.empty() || base.back() != '.') base += '.';
  std::string found;
  if (state.engine == kEngineUndecided || state.engine == kEngineHtml) {
    found = locate(base + "chm");
    if (!found.empty() && state.engine == kEngineUndecided) state.engine = kEngineHtml;
    if (found.empty() && state.engine == kEngineUndecided) {
      state.engine = kEngineOlder;
      found = locate(base + "hlp");
    }
  } else {
    found = locate(base + "hlp");
  }
  if (found.empty()) {
    if (default_base) state.availability = kHelpUnavailable;
    return found;
  }
  // A path the kept copy cannot hold is no file the viewer could open.
  if (found.size() >= state.last_file.size()) {
    if (default_base) state.availability = kHelpUnavailable;
    return {};
  }
  if (default_base) state.availability = kHelpAvailable;
  // Clearing first supplies that NUL and removes the rest of a longer earlier path.
  state.last_file.fill(0);
  found.copy(state.last_file.data(), found.size());
  return found;
}

// Sorts a command by its first character, after cutting it to room and trimming its end: "@Jump()"
// becomes the macro "Jump()", "!calc" a program without a help file. HELP_CONTENTS must match
// exactly, in upper case. Everything else is a keyword, even an empty text.
HelpCall command_call(std::string file, std::string_view text, std::size_t room) {
  const std::string_view command = trimmed(text.substr(0, text.size() < room ? text.size() : room));
  if (command == kContentsCommand) return {HelpAction::contents, std::move(file), {}};
  if (!command.empty() && command[0] == '!') {
    return {HelpAction::program, {}, help_program_command_line(command.substr(1))};
  }
  if (!command.empty() && command[0] == '@') return {HelpAction::macro, std::move(file), std::string(command.substr(1))};
  return {HelpAction::keyword, std::move(file), std::string(command)};
}

std::string panel_description() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return {};
  const PanelRecordView view = view_panel_record(panel.block + panel.record);
  const std::size_t length = view.text_length(kPanelDescriptionText);
  // A length reaching past the stored texts is treated as no description, so nothing is read
  // beyond them.
  if (length > view.texts_length) return {};
  return std::string(reinterpret_cast<const char*>(view.texts), length);
}

// Looks on disk first and then asks the file request hook. The buffer is passed to the hook and
// read back as the answer, with a NUL forced at its end; a nonzero result means not found. A name
// that would leave no room for its NUL is refused before the copy.
std::string find_help_file(const std::string& name) {
  std::string found = help_file_on_disk(name);
  if (!found.empty()) return found;
  char searched[os::kMaxPathLength] = {};
  if (name.size() >= sizeof searched) return {};
  std::memcpy(searched, name.data(), name.size());
  if (open_file_with_request_hook(searched, sizeof searched, kCheckFileNameMode) != 0) return {};
  searched[sizeof searched - 1] = 0;
  return searched;
}

}  // namespace

HelpState& help_state() { return window_layer_state().help; }

std::string help_program_command_line(std::string_view command) {
  std::size_t start = 0;
  while (start < command.size() && command[start] == ' ') ++start;
  command = trimmed(command.substr(start));
  if (command.empty()) return {};
  if (command[0] == '"') {
    // Quoted by the help text: kept when the quote is closed.
    if (command.find('"', 1) != std::string_view::npos) return std::string(command);
    return std::string(command) + '"';
  }
  // The program ends at the first blank: calc /s becomes "calc" /s, with the arguments left
  // outside the quotes.
  const std::size_t blank = command.find(' ');
  std::string line = "\"" + std::string(command.substr(0, blank)) + "\"";
  if (blank != std::string_view::npos) line += command.substr(blank);
  return line;
}

// Settles the file first and the action second. A "/name/" prefix wins over everything, then a "!"
// program, and only then does availability count; so both still work while help is unavailable.
std::optional<HelpCall> plan_help_request(HelpState& state, int mode, std::string_view text,
                                          std::string_view description, const std::string& default_base,
                                          const HelpFileLocator& locate) {
  std::string file;
  std::size_t command_room = kCommandMost;
  const bool may_name_file = mode == help_mode::kTopic || mode == help_mode::kCommand;
  if (may_name_file && !text.empty() && text[0] == '/') {
    std::size_t end = 1;
    while (end < text.size() && text[end] != '/' && text[end] != 0) ++end;
    // Names are cut to eight characters: "/inventory/Totals" looks for "inventor", leaves "Totals"
    // as the text and 78 - 8 = 70 characters of room. Without a closing slash no text remains.
    const std::string base(text.substr(1, (end - 1) < kFileNameMost ? end - 1 : kFileNameMost));
    text = end < text.size() && text[end] == '/' ? text.substr(end + 1) : std::string_view();
    file = located(state, base + ".", false, locate);
    if (file.empty()) return std::nullopt;
    command_room = kNamedCommandRoom > base.size() ? kNamedCommandRoom - base.size() : 0;
  } else if (mode == help_mode::kCommand && !text.empty() && text[0] == '!') {
    return command_call({}, text, command_room);
  } else if (state.availability == kHelpUnavailable) {
    return std::nullopt;
  } else if (state.availability == kHelpNotKnown) {
    // Runs while availability is not yet known. A failure is stored as kHelpUnavailable, so later
    // requests do not search again.
    file = located(state, default_base, true, locate);
    if (file.empty()) return std::nullopt;
  } else {
    // This is the file located last, which may be one that a "/name/" request named.
    file = state.last_file.data();
  }

  switch (mode) {
    case help_mode::kPanel: {
      const std::string_view keyword = trimmed(description);
      // A panel with a blank description has no keyword to look up and opens the contents.
      if (keyword.find_first_not_of(' ') == std::string_view::npos) return HelpCall{HelpAction::contents, file, {}};
      return HelpCall{HelpAction::keyword, file, std::string(keyword)};
    }
    case help_mode::kTopic:
      return HelpCall{HelpAction::topic, file, std::string(trimmed(text))};
    case help_mode::kCommand:
      return command_call(file, text, command_room);
    default:
      return HelpCall{HelpAction::contents, file, {}};
  }
}

int show_help(int mode, const char* text, std::size_t length) {
  HelpState& state = help_state();
  const std::string_view given = text != nullptr ? std::string_view(text, length) : std::string_view();
  const std::optional<HelpCall> call =
      plan_help_request(state, mode, given, panel_description(), library_companion_path(""), find_help_file);
  if (!call) return 0;
  if (call->action == HelpAction::program) {
    // A "!" with nothing behind it starts no program but still answers 1.
    if (!call->text.empty()) start_help_program(call->text);
    return 1;
  }
  if (state.engine == kEngineHtml && !state.html_loaded) {
    // Set before the attempt, so a missing library is tried once only and the entry stays 0.
    state.html_loaded = true;
    state.html_entry = load_html_help_entry();
  }
  request_help(*call, state.engine, state.html_entry);
  return 1;
}

// There is one slot for the kept value, so each 1 has to be followed by its 0 before the next 1; a
// second 1 in a row would keep kHelpUnavailable. For -1 the answer is 65535 as long as no default
// file has been looked for.
int help_disabled_state(int operation) {
  HelpState& state = help_state();
  switch (operation) {
    case -1:
      return state.availability;
    case 1:
      state.kept_availability = state.availability;
      state.availability = kHelpUnavailable;
      return 0;
    case 0:
      state.availability = state.kept_availability;
      return 0;
    default:
      return 0;
  }
}

}  // namespace wdx
