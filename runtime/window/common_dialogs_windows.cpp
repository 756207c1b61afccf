// The window system's font, colour and file dialogs and its folder browser, each owned by the
// calling thread's foreground window and run under the time-out watchdog. The name buffers are
// the dialogs' own: only the request's store copies an answer into the caller's K bytes.
#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/config/product.h"
#include "runtime/window/common_dialog_requests.h"
#include "runtime/window/message_box_service.h"
#include "runtime/window/print_library.h"

namespace wdx {
namespace {

namespace fd = file_dialog_request;

constexpr COLORREF kWhite = RGB(255, 255, 255);
// ChooseColorA reads and writes sixteen entries through lpCustColors, so the array handed to it
// must not be shorter.
constexpr int kCustomColours = 16;

// Starts the watchdog for one dialog and stops it however the dialog ends.
class WatchedDialog {
 public:
  WatchedDialog() { timeout_watchdog(1, 0); }
  ~WatchedDialog() { timeout_watchdog(0, 0); }
  // A copy would stop the watchdog a second time from its own destructor, so copying is ruled out.
  WatchedDialog(const WatchedDialog&) = delete;
  WatchedDialog& operator=(const WatchedDialog&) = delete;
};

// Takes the sizes from the screen rather than from the request: the font is created, selected into
// the desktop's device context and measured there. If the font or the context can't be had, the
// metrics stay zero, so width and height are 0 and the pitch counts as fixed, because 0 equals 0.
ChosenFont measured_font(const LOGFONTA& chosen, int point_tenths) {
  ChosenFont font;
  HFONT created = CreateFontIndirectA(&chosen);
  HDC desktop = GetDC(nullptr);
  TEXTMETRICA metrics{};
  if (created != nullptr && desktop != nullptr) {
    HGDIOBJ previous = SelectObject(desktop, created);
    GetTextMetricsA(desktop, &metrics);
    // The old font goes back first, since a font must not be deleted while it is selected in a
    // device context.
    SelectObject(desktop, previous);
  }
  if (desktop != nullptr) ReleaseDC(nullptr, desktop);
  if (created != nullptr) DeleteObject(created);
  font.average_width = static_cast<std::int16_t>(metrics.tmAveCharWidth);
  font.height = static_cast<std::int16_t>(metrics.tmHeight);
  font.point_tenths = static_cast<std::int16_t>(point_tenths);
  // The pitch bit set means a variable pitch.
  font.fixed_pitch =
      metrics.tmAveCharWidth == metrics.tmMaxCharWidth || (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
  // Only a weight of exactly 700 counts as bold; 600 or 900 gives false.
  font.bold = chosen.lfWeight == FW_BOLD;
  font.italic = chosen.lfItalic != 0;
  font.strike_out = chosen.lfStrikeOut != 0;
  font.underline = chosen.lfUnderline != 0;
  font.character_set = chosen.lfCharSet;
  font.face.assign(chosen.lfFaceName, strnlen(chosen.lfFaceName, LF_FACESIZE));
  return font;
}

// The browser calls this with the request's lParam as the last argument. The selection can be set
// only once the browser reports itself initialised; TRUE says that the folder is a path string,
// not an item list.
int CALLBACK select_initial_folder(HWND browser, UINT message, LPARAM, LPARAM folder) {
  if (message == BFFM_INITIALIZED) SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, folder);
  return 0;
}

// The selected names up to and with their double NUL.
std::string selection_list(const std::vector<char>& buffer) {
  // For "ab", NUL, "cd", NUL, NUL the pair is found at 5 and 7 bytes are returned, inner NULs
  // included. Without a pair the whole buffer is the answer.
  for (std::size_t at = 0; at + 1 < buffer.size(); ++at) {
    if (buffer[at] == '\0' && buffer[at + 1] == '\0') return std::string(buffer.data(), at + 2);
  }
  return std::string(buffer.data(), buffer.size());
}

// Asks twice: first for the room needed, then for the name itself. Any failure gives the long name
// back, as for a file to be saved that does not exist yet.
std::string short_path_of(const std::string& name) {
  const DWORD needed = GetShortPathNameA(name.c_str(), nullptr, 0);
  if (needed == 0) return name;
  std::vector<char> short_name(needed + 1, '\0');
  const DWORD length = GetShortPathNameA(name.c_str(), short_name.data(), static_cast<DWORD>(short_name.size()));
  // On success the length leaves out the NUL; a value as large as the buffer means that the name
  // did not fit.
  if (length == 0 || length >= short_name.size()) return name;
  return std::string(short_name.data(), length);
}

}  // namespace

std::optional<ChosenFont> show_font_dialog(bool scripts_only) {
  LOGFONTA chosen{};
  CHOOSEFONTA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = own_foreground_window();
  request.lpLogFont = &chosen;
  request.Flags = CF_SCREENFONTS | CF_EFFECTS | (scripts_only ? CF_SCRIPTSONLY : 0);
  request.nFontType = SCREEN_FONTTYPE;
  void* printer = nullptr;
  // Printer fonts are added only under a prefix starting with H and when the print library
  // supplies a device context; otherwise the dialog lists screen fonts alone.
  if (runtime_prefix()[0] == 'H' && print_library_dc(printer) != 0 && printer != nullptr) {
    request.Flags |= CF_PRINTERFONTS;
    request.hDC = static_cast<HDC>(printer);
  }
  BOOL chose = FALSE;
  {
    // The inner block ends the watch as soon as the dialog returns, before the font is measured.
    WatchedDialog watched;
    chose = ChooseFontA(&request);
  }
  if (!chose) return std::nullopt;
  return measured_font(chosen, request.iPointSize);
}

std::optional<ChosenColour> show_colour_dialog() {
  // The array lives for this call only, so custom colours defined by the user are not kept for the
  // next dialog.
  COLORREF custom[kCustomColours];
  for (COLORREF& colour : custom) colour = kWhite;
  CHOOSECOLORA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = own_foreground_window();
  request.lpCustColors = custom;
  BOOL chose = FALSE;
  {
    WatchedDialog watched;
    chose = ChooseColorA(&request);
  }
  if (!chose) return std::nullopt;
  return ChosenColour{GetRValue(request.rgbResult), GetGValue(request.rgbResult), GetBValue(request.rgbResult)};
}

std::optional<std::string> show_file_dialog(const FileDialogPlan& plan) {
  // Room for a name of K bytes and its double NUL; a longer answer is refused by the store.
  std::vector<char> name(std::max(plan.capacity, plan.initial_name.size()) + 2, '\0');
  // The buffer is zero-filled and at least two bytes longer than this name, so the copy stays
  // terminated. With a capacity of 8 and a name of 20 bytes it has 22.
  plan.initial_name.copy(name.data(), plan.initial_name.size());
  OPENFILENAMEA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = own_foreground_window();
  request.lpstrFilter = plan.filter.empty() ? nullptr : plan.filter.c_str();
  request.lpstrFile = name.data();
  request.nMaxFile = static_cast<DWORD>(name.size());
  request.lpstrTitle = plan.title ? plan.title->c_str() : nullptr;
  if (plan.options & fd::kKeepDirectory) request.Flags |= OFN_NOCHANGEDIR;
  const bool multiple = (plan.options & fd::kMultiple) != 0;
  // The Explorer style separates the names by NULs, which is the form selection_list scans for.
  if (multiple) request.Flags |= OFN_ALLOWMULTISELECT | OFN_EXPLORER;
  BOOL chose = FALSE;
  {
    WatchedDialog watched;
    chose = plan.kind == FileDialogKind::save ? GetSaveFileNameA(&request) : GetOpenFileNameA(&request);
  }
  if (!chose) return std::nullopt;
  // Returned before the short-path option is looked at, so that option affects single names only.
  if (multiple) return selection_list(name);
  const std::string chosen(name.data());
  return (plan.options & fd::kShortPath) ? short_path_of(chosen) : chosen;
}

std::optional<std::string> show_folder_browser(const FileDialogPlan& plan) {
  // The browser needs room for MAX_PATH characters here, but the answer is taken from the item
  // list, not from this display name.
  char display[MAX_PATH] = {};
  const std::string title = plan.title.value_or(std::string());
  BROWSEINFOA request{};
  request.hwndOwner = own_foreground_window();
  request.pszDisplayName = display;
  request.lpszTitle = title.c_str();
  request.ulFlags = BIF_RETURNONLYFSDIRS;
  if (!plan.initial_folder.empty()) {
    request.lpfn = select_initial_folder;
    request.lParam = reinterpret_cast<LPARAM>(plan.initial_folder.c_str());
  }
  LPITEMIDLIST chosen = nullptr;
  {
    WatchedDialog watched;
    chosen = SHBrowseForFolderA(&request);
  }
  if (chosen == nullptr) return std::nullopt;
  char path[MAX_PATH] = {};
  const BOOL have_path = SHGetPathFromIDListA(chosen, path);
  // The item list belongs to the caller. Freeing it before the path is checked covers both ways
  // out.
  ILFree(chosen);
  // A choice that has no file system path is answered like a cancelled dialog.
  if (!have_path) return std::nullopt;
  return std::string(path);
}

}  // namespace wdx
