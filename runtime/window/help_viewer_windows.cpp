/*
 * Sends help requests to one of two help engines and answers the help message that comes for a
 * panel's controls. request_help chooses the engine: the HTML path calls an entry address that
 * load_html_help_entry looked up and that travels as a plain integer, while the other path calls
 * WinHelpA. on_control_help shows no help itself; it leaves a help key, and sometimes a field to
 * go to, in the shared converse wait state.
 */
#include <windows.h>

#include <string>

#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_control_ids.h"
#include "runtime/window/help_viewer.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/system_library.h"
#include "runtime/window/window_later_messages.h"

namespace wdx {

namespace {

// The HTML help viewer's requests and its keyword block.
constexpr UINT kDisplayTopic = 0x0000, kDisplayContents = 0x0001, kKeywordLookup = 0x000D;
// Passed by address to the HTML help entry, so the layout must match what that library expects.
// The asserted size holds for 64-bit builds: 4 + 4 bytes, five pointers of 8, then 4 bytes and 4
// of padding give 56.
struct HtmlKeywordLink {
  int size;
  BOOL reserved;
  const char* keywords;
  const char* url;
  const char* message_text;
  const char* message_title;
  const char* window;
  BOOL index_on_fail;
};
static_assert(sizeof(HtmlKeywordLink) == 56);

using HtmlHelpEntry = HWND(WINAPI*)(HWND, const char*, UINT, DWORD_PTR);

void html_request(HtmlHelpEntry entry, const HelpCall& call) {
  HWND owner = GetDesktopWindow();
  const char* file = call.file.c_str();
  switch (call.action) {
    case HelpAction::topic:
      entry(owner, file, kDisplayTopic, reinterpret_cast<DWORD_PTR>(call.text.c_str()));
      break;
    case HelpAction::keyword: {
      // A keyword lookup needs a help window that is already open, so the file is displayed first,
      // without a topic.
      entry(owner, file, kDisplayTopic, 0);
      HtmlKeywordLink link{};
      link.size = sizeof link;
      link.keywords = call.text.c_str();
      // A keyword that is not found brings up the index instead of no answer at all.
      link.index_on_fail = TRUE;
      entry(owner, file, kKeywordLookup, reinterpret_cast<DWORD_PTR>(&link));
      break;
    }
    case HelpAction::contents:
      entry(owner, file, kDisplayContents, 0);
      break;
    default:  // macros belong to the older engine
      break;
  }
}

// This engine gets topics and keywords alike as a key search. Unlike the HTML path, it runs
// macros, and its default case opens the contents.
void older_request(const HelpCall& call) {
  HWND owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(current_record_window()));
  const char* file = call.file.c_str();
  const auto text = reinterpret_cast<ULONG_PTR>(call.text.c_str());
  switch (call.action) {
    case HelpAction::topic:
    case HelpAction::keyword:
      WinHelpA(owner, file, HELP_KEY, text);
      break;
    case HelpAction::macro:
      WinHelpA(owner, file, HELP_COMMAND, text);
      break;
    default:
      WinHelpA(owner, file, HELP_CONTENTS, 0);
      break;
  }
}

}  // namespace

std::string help_file_on_disk(const std::string& name) {
  OFSTRUCT found{};
  found.cBytes = sizeof found;
  // The structure's path buffer has 128 bytes, so a name of 127 characters still passes and one of
  // 128 is refused before the call.
  if (name.size() >= sizeof found.szPathName) return {};
  // OF_EXIST opens the file and closes it again, so there is no handle to close here; the full
  // path found is left in the structure.
  if (OpenFile(name.c_str(), &found, OF_EXIST) == HFILE_ERROR) return {};
  return std::string(found.szPathName, strnlen(found.szPathName, sizeof found.szPathName));
}

// The library stays loaded, because the returned address is valid only as long as it is. 0 stands
// for a missing library as well as a missing entry.
std::uint64_t load_html_help_entry() {
  auto* library = static_cast<HMODULE>(load_system_folder_library("hhctrl.ocx"));
  if (library == nullptr) return 0;
  return reinterpret_cast<std::uintptr_t>(GetProcAddress(library, "HtmlHelpA"));
}

void request_help(const HelpCall& call, std::uint16_t engine, std::uint64_t html_entry) {
  if (engine == kEngineHtml) {
    // Without an entry the request is dropped; it does not fall back to the older engine.
    if (html_entry != 0) html_request(reinterpret_cast<HtmlHelpEntry>(static_cast<std::uintptr_t>(html_entry)), call);
    return;
  }
  older_request(call);
}

bool start_help_program(const std::string& command_line) {
  // CreateProcess may write into the command line: it gets a copy of its own. The program
  // inherits none of the runtime's handles (panel files, the trace, events).
  std::string line(command_line);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_FORCEOFFFEEDBACK;
  PROCESS_INFORMATION process{};
  // With no application name given, the program is taken from the first token of the command line,
  // so a path with blanks needs quotes there.
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  // Closing both handles does not end the program. True means only that it was started.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool on_control_help(HWND window, UINT, WPARAM, LPARAM lparam, LRESULT& answer) {
  answer = 0;
  ConverseWaitState& cells = converse_wait_state();
  // After F1 the key itself is the help request.
  if (cells.help_key) {
    cells.help_key = false;
    return true;
  }
  RuntimeContext& context = runtime_context();
  const CurrentPanel& panel = context.panel;
  if (reinterpret_cast<std::uintptr_t>(window) != current_record_window() || panel.block == nullptr ||
      !panel.has_image) {
    return true;
  }
  // The panel's help key is the default; the field's own key may replace it below.
  cells.key = panel_fixed::HelpKey::get(panel.block + panel.fixed);
  const auto* info = reinterpret_cast<const HELPINFO*>(lparam);
  if (info == nullptr || info->iCtrlId == 0) return true;
  const std::int16_t field = field_number_of_control_id(static_cast<unsigned>(info->iCtrlId));
  // select_field changes the current field in the shared context, so a copy is kept and put back
  // before returning. The results survive this because they are stored in the wait state, not in
  // the context.
  const RuntimeContext remembered = context;
  const std::int16_t current =
      remembered.field.record != 0 ? get<field_base::Number>(current_field_place().own.s1) : std::int16_t{0};
  if (field != 0 && select_field(field) == 0) {
    // Help on the field that is already current asks for no field change.
    if (field != current) cells.next_field = field;
    const std::int16_t help_key = get<field_base::HelpKey>(current_field_place().definition.s1);
    if (help_key != 0) cells.key = help_key;
  }
  context = remembered;
  return true;
}

}  // namespace wdx
