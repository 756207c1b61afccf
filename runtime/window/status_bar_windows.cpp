// The status line of a panel window: the parts of the native status bar (child 16000) with
// their live parts kept up to date by timer 2, or a line drawn along the bottom of the client
// area.
//
// Decisions where the text leaves room:
// - Without a current panel no status text is shown.
// - The drawn line's default colours (status colour 0) are the system's button text on button
//   face, as the native bar's.
// - The application converse layer's dynamic mode sits above this layer; the line is drawn on
//   the current window (as in the library build, where that mode is always off).
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "runtime/model/builtin_colours.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/font_fitting.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/status_line.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/status_bar.h"
#include "runtime/window/status_parts.h"
#include "runtime/window/window_event_hooks.h"
#include "runtime/window/window_later_messages.h"
#include "runtime/window/window_layer_parts.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_message_handlers.h"

namespace wdx {

namespace {

namespace fx = window_fixed;
namespace op = window_options;
namespace po = panel_options;

constexpr int kStatusBarId = 16000;
constexpr UINT_PTR kStatusTimer = 2;
constexpr UINT kStatusPeriodMs = 200;
constexpr std::int16_t kOwnersStatusBar = -2;  // panel message length
// In pixels; a smaller font still gets a strip this high.
constexpr int kLeastLineHeight = 19;
constexpr int kTextLeft = 8;
constexpr int kHighlightColour = 9;
constexpr std::uint8_t kTabPage = 't';
constexpr std::size_t kSimpleTextId = SB_SIMPLEID;  // a part index that names the simple text

StatusBarState& state() { return window_layer_state().status_bar; }

// The record keeps the window handle as two halves, joined here with the high one shifted up by 32
// bits.
HWND handle_of(const std::uint8_t* record) {
  const std::uint8_t* fixed = record + window_record::kFixedOffset;
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(fx::HandleLow::get(fixed)) |
                                (static_cast<std::uintptr_t>(fx::HandleHigh::get(fixed)) << 32));
}

// The topmost owner of a window record; a loop of owners ends at the pool's size.
const std::uint8_t* topmost_owner(const std::uint8_t* record) {
  // An owner id of 0 or less, or one without a record, ends the climb; the count of records bounds
  // it.
  for (std::size_t left = window_record_count(); left > 0; --left) {
    const std::int16_t owner = fx::Owner::get(record + window_record::kFixedOffset);
    const std::uint8_t* above = owner > 0 ? window_record_by_id(owner) : nullptr;
    if (above == nullptr) break;
    record = above;
  }
  return record;
}

// For the owner's bar the topmost owner holds it. Otherwise it is the parent of a child window, or
// the window itself; the style is tested because GetParent would also return the owner of an owned
// popup.
HWND window_holding_bar(bool owners_bar) {
  const CurrentWindow& window = runtime_context().window;
  if (owners_bar) return handle_of(topmost_owner(window.record));
  HWND handle = handle_of(window.record);
  // The parent of a child window; an owned window's owner is no parent.
  HWND parent = (GetWindowLongPtrA(handle, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(handle) : nullptr;
  return parent != nullptr ? parent : handle;
}

void set_part_text(HWND bar, std::size_t index, std::string_view text, bool no_border) {
  // The low byte of the message's part parameter holds the index and the bits above it the drawing
  // style, so 255 and up cannot be used as parts. Index 2 without borders is sent as 0x0102.
  if (index >= kSimpleTextId) return;
  // A string view need not end in a zero, which the message requires; SendMessageA returns only
  // after the bar has handled the text, so the copy lives long enough.
  const std::string terminated(text);
  WPARAM part = static_cast<WPARAM>(index);
  if (no_border) part |= SBT_NOBORDERS;
  SendMessageA(bar, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(terminated.c_str()));
}

// The first live part of a status text moves timer 2 to the bar's window.
void start_live_parts(HWND bar) {
  ConverseWaitState& cells = converse_wait_state();
  if (cells.status_timer_window != 0) {
    KillTimer(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(cells.status_timer_window)), kStatusTimer);
  }
  // The timer sits on the bar's parent because refresh_status_parts finds the bar again as a child
  // of that window.
  HWND owner = GetParent(bar);
  cells.status_timer_window = window_value(owner);
  SetTimer(owner, kStatusTimer, kStatusPeriodMs, nullptr);
  state().live_parts.fill(-1);
}

// Column width in eighths of a pixel: the stored finer width if there is one, else the whole width
// times 8, so 7 pixels give 56.
std::int32_t cell_eighths() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  const std::int16_t eighths = fx::CellSubWidth::get(fixed);
  return eighths != 0 ? eighths : 8 * fx::CellWidth::get(fixed);
}

void show_in_status_bar(HWND bar, const char* text, std::size_t length) {
  StatusPartsText parsed;
  parse_status_parts(text, length, parsed);
  // Text in the other forms fills parts from index 0 and leaves the bar's division as it is.
  if (parsed.form != StatusForm::part_groups) {
    for (std::size_t i = 0; i < parsed.part_count; ++i) set_part_text(bar, i, parsed.part_text(i), false);
    return;
  }
  std::array<int, kMostStatusParts> edges{};
  status_part_edges(parsed, cell_eighths(), edges);
  // The parts are set up before any text is sent, since a text can only go to a part that exists.
  // Each edge is the right end of a part.
  SendMessageA(bar, SB_SETPARTS, parsed.part_count, reinterpret_cast<LPARAM>(edges.data()));
  bool live_started = false;
  for (std::size_t i = 0; i < parsed.part_count; ++i) {
    const StatusPart& part = parsed.parts[i];
    if (part.live == LivePart::none) {
      set_part_text(bar, i, parsed.part_text(i), part.no_border);
      continue;
    }
    // Done once per status text, at its first live part; a second call would wipe the indexes
    // already stored.
    if (!live_started) {
      start_live_parts(bar);
      live_started = true;
    }
    state().live_parts[static_cast<std::size_t>(part.live)] = static_cast<std::int16_t>(i);
  }
  // Fills the live parts at once instead of leaving them until the first timer tick 200 ms later.
  if (live_started) refresh_status_parts();
}

struct LineColours {
  COLORREF text;
  COLORREF back;
};

COLORREF colour_of(int id, char side, COLORREF otherwise) {
  // Ids 1 to 10 are looked up among the built-in colours and others among the colour
  // specifications; an id without a record takes the colour passed as fallback.
  const std::uint8_t* record = id >= 1 && id <= 10 ? builtin_colour_record(id, side) : find_colour_spec(id, side);
  return record != nullptr ? static_cast<COLORREF>(colour_record_rgb(record)) : otherwise;
}

LineColours status_colours(int id) {
  const COLORREF text = GetSysColor(COLOR_BTNTEXT), back = GetSysColor(COLOR_BTNFACE);
  if (id == 0) return {text, back};
  return {colour_of(id, 'f', text), colour_of(id, 'b', back)};
}

// All panel rows are visible (a tab page asks its owner window).
bool all_rows_visible() {
  const CurrentWindow& window = runtime_context().window;
  const std::uint8_t* fixed = window.fixed;
  // For a tab page the row counts come from its owner's record, if there is one, and otherwise
  // from its own.
  if (op::WindowType::get(window.options) == kTabPage) {
    if (const std::uint8_t* owner = window_record_by_id(fx::Owner::get(fixed)); owner != nullptr) {
      fixed = owner + window_record::kFixedOffset;
    }
  }
  return fx::VisibleRows::get(fixed) >= fx::PanelRows::get(fixed);
}

void draw_line(HDC dc, COLORREF colour, int y, int width) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, 0, y, nullptr);
  LineTo(dc, width, y);
  // The pen has to leave the device context before it is deleted, as GDI does not delete a
  // selected pen.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void draw_status_line(int mode, const char* text, std::size_t length) {
  // The line covers the bottom of the client area, so it is drawn only when no panel rows are cut
  // off.
  if (!all_rows_visible()) return;
  HWND window = handle_of(runtime_context().window.record);
  if (window == nullptr) return;
  HDC dc = GetDC(window);
  if (dc == nullptr) return;
  HFONT font = reinterpret_cast<HFONT>(static_cast<std::uintptr_t>(current_font().handle));
  // Without a current font the stock GUI font is used, which needs no deleting.
  HGDIOBJ old_font = SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  // With a client bottom of 300 and a 16-pixel font the height is 19: the strip runs from 281 to
  // 300, the separator is at 280 and a second one, if drawn, at 279.
  const int h = std::max<int>(metrics.tmHeight, kLeastLineHeight);
  RECT client;
  GetClientRect(window, &client);

  const CurrentPanel& panel = runtime_context().panel;
  const int colour_id = po::MessageLineColour::get(panel.block + panel.options);
  const LineColours colours = status_colours(colour_id);
  // A nonzero mode asks for a separator above the strip. At 3D level 2 with the default colour it
  // is a highlight line with a shadow line above it, else a single line in the text colour.
  if (mode != 0) {
    const int y = client.bottom - h - 1;
    if (get_3d_level() == 2 && colour_id == 0) {
      draw_line(dc, colour_of(kHighlightColour, 'f', GetSysColor(COLOR_BTNHIGHLIGHT)), y, client.right);
      draw_line(dc, colour_of(kHighlightColour, 'b', GetSysColor(COLOR_BTNSHADOW)), y - 1, client.right);
    } else {
      draw_line(dc, colours.text, y, client.right);
    }
  }
  RECT line = {0, client.bottom - h, client.right, client.bottom};
  HBRUSH brush = CreateSolidBrush(colours.back);
  FillRect(dc, &line, brush);
  DeleteObject(brush);
  // A null text becomes an empty one, so the strip is still cleared; a longer text is cut to the
  // limit.
  const std::string copy(text != nullptr ? text : "", text != nullptr ? std::min(length, kMostStatusText) : 0);
  SetTextColor(dc, colours.text);
  SetBkMode(dc, TRANSPARENT);
  // Measured up to the first zero, so padding after a zero inside the given length is not drawn.
  TextOutA(dc, kTextLeft, client.bottom - h, copy.c_str(), static_cast<int>(std::strlen(copy.c_str())));
  // The earlier font goes back in before the device context is released.
  SelectObject(dc, old_font);
  ReleaseDC(window, dc);
}

class OsStatusLine final : public StatusLine {
 public:
  // Picks between the native bar and the drawn line from the panel's settings. The mode matters
  // only to the drawn line, and the result is 0 on every path.
  int status_bar_text(int mode, const char* text, std::size_t length) override {
    const CurrentPanel& panel = runtime_context().panel;
    const CurrentWindow& window = runtime_context().window;
    if (panel.block == nullptr || !panel.has_image || window.record == nullptr) return 0;
    const bool owners_bar = panel_fixed::MessageLength::get(panel.block + panel.fixed) == kOwnersStatusBar;
    // The owner's bar implies a native bar whatever the option flag says.
    const bool native = owners_bar || (po::Flags67::get(panel.block + panel.options) & po::kMessageInStatusBar) != 0;
    if (!native) {
      draw_status_line(mode, text, length);
      return 0;
    }
    HWND holder = window_holding_bar(owners_bar);
    // When the holder has no bar the text is dropped; there is no fallback to the drawn line.
    HWND bar = holder != nullptr ? GetDlgItem(holder, kStatusBarId) : nullptr;
    if (bar != nullptr) show_in_status_bar(bar, text, length);
    return 0;
  }
};

std::string locale_text(bool date) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // Zeroed so that a failing format call yields an empty text. With no format string given,
  // Windows uses the system locale's own date or time format.
  char text[128] = {};
  if (date) {
    GetDateFormatA(LOCALE_SYSTEM_DEFAULT, 0, &now, nullptr, text, sizeof text);
  } else {
    GetTimeFormatA(LOCALE_SYSTEM_DEFAULT, 0, &now, nullptr, text, sizeof text);
  }
  return text;
}

std::string live_text(LivePart part) {
  switch (part) {
    // The low bit of GetKeyState is the toggle state, not whether the key is down. An empty text
    // blanks the part when the lock is off.
    case LivePart::caps_lock: return (GetKeyState(VK_CAPITAL) & 1) != 0 ? "CAP" : "";
    case LivePart::num_lock: return (GetKeyState(VK_NUMLOCK) & 1) != 0 ? "NUM" : "";
    case LivePart::date: return locale_text(true);
    case LivePart::time: return locale_text(false);
    case LivePart::insert_mode: return converse_insert_mode() != 0 ? "INS" : "OVR";
    case LivePart::none: break;
  }
  return "";
}

}  // namespace

// Runs on each tick of timer 2 and directly after a new status text. The position in the index
// array is the LivePart value itself, so the order of that enumeration and the array must agree.
int refresh_status_parts() {
  const std::uint64_t owner = converse_wait_state().status_timer_window;
  if (owner == 0) return 0;
  HWND bar = GetDlgItem(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(owner)), kStatusBarId);
  if (bar == nullptr) return 0;
  const auto& parts = state().live_parts;
  for (std::size_t kind = 0; kind < parts.size(); ++kind) {
    // -1 marks a live part that the status text does not show.
    if (parts[kind] < 0) continue;
    set_part_text(bar, static_cast<std::size_t>(parts[kind]), live_text(static_cast<LivePart>(kind)), false);
  }
  return 0;
}

bool on_status_timer(HWND window, UINT, WPARAM wparam, LPARAM, LRESULT& answer) {
  // Both the timer id and the window have to match; other timers are left unanswered with false,
  // and the answer is written only for a tick handled here.
  if (wparam != kStatusTimer || converse_wait_state().status_timer_window != window_value(window)) return false;
  refresh_status_parts();
  answer = 0;
  return true;
}

void install_status_line() {
  // A static object, so it outlives this call and stays valid as the installed status line.
  static OsStatusLine status_line;
  install<StatusLine>(status_line);
}

}  // namespace wdx
