// Tab pages: the first 't' window of an owner makes a tab control over the owner's client area,
// and every page is a panel window on its display area with a tab of its own. Choosing a tab
// hands the conversation to that page's panel.
//
// Decisions where the text leaves room:
// - The tab options of "the page's panel" are read from the current panel when it is the one the
//   page names; a page opened before its panel is loaded adds none.
// - A tab index of a page that has no tab is -1 (get-window then reports 0, no tab), never the
//   first tab's 0.
// - The owner's window answers for its tab control in the index lookup: the tabs of a
//   non-manual control are a child of the owner, not the owner itself.
// - A manual tab control at the page's position sits in the owner's client coordinates; the
//   display area of every tab control is taken where the control lies in its parent.
// - A manual tab window carries the tab-control flag itself, so that the 't' windows it owns are
//   added to it as pages; the flag its owner got goes when the manual window closes. Its pages
//   fill the display area as soon as they are made, and again with every new size of the control.
// - In an owner that is no main window the tab control is grown from the first page's size, so
//   that a page of that size fits on it; grown from the owner's whole client area its right and
//   bottom edges would lie outside the owner.
#include "runtime/window/tab_pages_windows.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "runtime/config/options.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/drawing_services.h"
#include "runtime/window/panel_resize.h"
#include "runtime/window/panel_window_geometry.h"
#include "runtime/window/tab_pages.h"
#include "runtime/window/visual_themes.h"
#include "runtime/window/window_classes.h"
#include "runtime/window/window_later_messages.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_services.h"

namespace wdx {

namespace {

namespace fx = window_fixed;
namespace op = window_options;

constexpr DWORD kPageStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr DWORD kTabControlStyle = WS_CHILD | WS_CLIPSIBLINGS;
constexpr int kThemeOff = 3;

TabPageState& state() { return window_layer_state().tab_pages; }

HWND record_window(const std::uint8_t* record) {
  const std::uint8_t* fixed = record + window_record::kFixedOffset;
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(fx::HandleLow::get(fixed)) |
                                (static_cast<std::uintptr_t>(fx::HandleHigh::get(fixed)) << 32));
}

void store_record_window(std::uint8_t* record, HWND handle) {
  std::uint8_t* fixed = record + window_record::kFixedOffset;
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  fx::HandleLow::put(fixed, static_cast<std::uint32_t>(value));
  fx::HandleHigh::put(fixed, static_cast<std::uint32_t>(value >> 32));
}

HWND current_window() {
  const CurrentWindow& window = runtime_context().window;
  if (window.record == nullptr || window.fixed_length < fx::HandleHigh::end) return nullptr;
  return record_window(window.record);
}

std::uint8_t* record_with_window(HWND handle) {
  if (handle == nullptr) return nullptr;
  const RuntimeContext saved = runtime_context();
  std::uint8_t* found = nullptr;
  std::uint32_t left = 0;
  for (std::uint8_t* record = next_window_record(nullptr, left); record != nullptr;
       record = next_window_record(record, left)) {
    if (record_window(record) == handle) {
      found = record;
      break;
    }
  }
  runtime_context() = saved;
  return found;
}

bool is_tab_control(HWND window) {
  char name[32] = {};
  return window != nullptr && GetClassNameA(window, name, sizeof name) > 0 && lstrcmpiA(name, WC_TABCONTROLA) == 0;
}

int tab_count(HWND tabs) { return static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)); }

HWND page_of_tab(HWND tabs, int index) {
  TCITEMA item{};
  item.mask = TCIF_PARAM;
  if (SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) == FALSE) {
    return nullptr;
  }
  return reinterpret_cast<HWND>(item.lParam);
}

int index_of_page(HWND tabs, HWND page) {
  if (tabs == nullptr || page == nullptr) return -1;
  const int count = tab_count(tabs);
  for (int index = 0; index < count; ++index) {
    if (page_of_tab(tabs, index) == page) return index;
  }
  return -1;
}

// The tabs a window stands for: itself when it is a tab control, else its tab control child.
HWND tabs_of(HWND window) { return is_tab_control(window) ? window : find_tab_control(window, false); }

// The title without trailing blanks and control characters.
std::string current_title() {
  const CurrentWindow& window = runtime_context().window;
  std::size_t length = std::min<std::size_t>(window_record::TitleLength::get(window.record), window.title_area_length);
  while (length > 0 && window.title[length - 1] <= ' ') --length;
  return std::string(reinterpret_cast<const char*>(window.title), length);
}

// The tab options of the page's panel: the current panel's, when it is the one the page names.
std::uint8_t page_panel_tab_options() {
  const CurrentPanel& panel = runtime_context().panel;
  const CurrentWindow& window = runtime_context().window;
  if (panel.block == nullptr || window.options == nullptr) return 0;
  const std::uint8_t* options = panel.block + panel.options;
  if (std::memcmp(options + panel_options::PanelName::offset, window.options + op::PanelName::offset,
                  kWindowNameSize) != 0) {
    return 0;
  }
  return panel_options::TabOptions::get(options);
}

std::uint8_t tab_flags_with(std::uint8_t page_options) {
  TabPageState& tabs = state();
  if (!tabs.option_read) {
    tabs.option_read = true;
    const char* value = get_option("?TAB");
    if (value != nullptr && value[0] >= '0' && value[0] <= '9') tabs.flags = static_cast<std::uint8_t>(value[0] - '0');
  }
  tabs.flags |= page_options;
  return tabs.flags;
}

// The display area of a tab control in the client coordinates of a page's parent: the control's
// own parent, or the control itself for the pages of a manual tab window.
RECT display_area(HWND tabs, HWND page_parent) {
  RECT area;
  GetWindowRect(tabs, &area);
  MapWindowPoints(nullptr, page_parent, reinterpret_cast<POINT*>(&area), 2);
  SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  return area;
}

// A manual tab control is the window of the 't' window that made it; the tab control of an owner
// is nobody's window.
bool is_window_of_a_record(HWND tabs) { return record_with_window(tabs) != nullptr; }

// The pages of a manual tab control fill its display area whenever the control is laid out.
void lay_out_pages(HWND tabs) {
  const int count = tab_count(tabs);
  for (int index = 0; index < count; ++index) {
    HWND page = page_of_tab(tabs, index);
    if (page == nullptr || IsWindow(page) == FALSE) continue;
    const RECT area = display_area(tabs, GetParent(page));
    MoveWindow(page, area.left, area.top, std::max<int>(0, area.right - area.left),
               std::max<int>(0, area.bottom - area.top), TRUE);
  }
}

LRESULT CALLBACK tab_subclass_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto kept = reinterpret_cast<WNDPROC>(static_cast<std::uintptr_t>(state().kept_procedure));
  if (message == WM_PAINT) {
    // Only the tabs are painted: the pages own the display area.
    RECT area;
    GetWindowRect(window, &area);
    OffsetRect(&area, -area.left, -area.top);
    SendMessageA(window, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    ValidateRect(window, &area);
  }
  const LRESULT answer = kept == nullptr ? DefWindowProcA(window, message, wparam, lparam)
                                         : CallWindowProcA(kept, window, message, wparam, lparam);
  if (message == WM_SIZE) lay_out_pages(window);
  return answer;
}

struct NewTabs {
  HWND control = nullptr;
  bool manual = false;
};

// The first page of an owner: its tab control, the owner being current.
NewTabs make_tab_control(HWND parent, std::uint8_t page_options, std::uint8_t flags, const RECT& page_place,
                         bool hidden, bool clip_children) {
  NewTabs made;
  made.manual = (page_options & tab_flag::kManualTabs) != 0;
  RECT place = page_place;
  if (!made.manual) GetClientRect(parent, &place);
  DWORD style = kTabControlStyle;
  if (!(made.manual && hidden)) style |= WS_VISIBLE;
  if ((page_options & tab_flag::kVertical) != 0) style |= TCS_VERTICAL;
  if ((page_options & tab_flag::kBottomOrRight) != 0) style |= TCS_BOTTOM;
  if (clip_children) style |= WS_CLIPCHILDREN;
  if ((flags & tab_flag::kFocusToTabs) == 0) style |= TCS_FOCUSNEVER;
  if ((flags & tab_flag::kMultiLine) != 0) style |= TCS_MULTILINE;
  made.control = CreateWindowExA(0, WC_TABCONTROLA, "", style, place.left, place.top, place.right - place.left,
                                 place.bottom - place.top, parent, nullptr,
                                 static_cast<HINSTANCE>(runtime_module_instance()), nullptr);
  if (made.control == nullptr) return made;
  if (!made.manual) {
    if (static_cast<DWORD>(GetWindowLongPtrA(parent, GWL_STYLE) & kOverlappedStyle) != kOverlappedStyle) {
      RECT grown{0, 0, page_place.right - page_place.left, page_place.bottom - page_place.top};
      SendMessageA(made.control, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&grown));
      MoveWindow(made.control, place.left, place.top, grown.right - grown.left, grown.bottom - grown.top, TRUE);
    }
  } else {
    const auto before = static_cast<std::uint64_t>(SetWindowLongPtrA(
        made.control, GWLP_WNDPROC, static_cast<LONG_PTR>(reinterpret_cast<std::uintptr_t>(&tab_subclass_proc))));
    if (state().kept_procedure == 0) state().kept_procedure = before;
  }
  if ((page_options & (tab_flag::kVertical | tab_flag::kBottomOrRight | tab_flag::kOldStyle)) != 0) {
    theme_services(made.control, nullptr, 0, 0, 0, 0, kThemeOff, 0);
  }
  op::Flags32::put(runtime_context().window.options,
                   static_cast<std::uint8_t>(op::Flags32::get(runtime_context().window.options) | op::kOwnsTabControl));
  if (runtime_context().panel.block != nullptr) {
    apply_font(0);
    SendMessageA(made.control, WM_SETFONT, static_cast<WPARAM>(current_font().handle), FALSE);
  }
  return made;
}

void select_record(const std::uint8_t* name) { select_window_record(window_record_by_name(name)); }

// The pages of the parent other than this one are hidden; true when one was showing.
bool hide_other_pages(HWND parent, HWND page) {
  const std::string page_class = window_class_name(WindowClass::Panel);
  bool hid = false;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    if (child == page || page_class != name || !IsWindowVisible(child)) continue;
    const std::uint8_t* record = record_with_window(child);
    if (record == nullptr || op::WindowType::get(record + window_record::kOptionsOffset) != op::kTabPageType) continue;
    ShowWindow(child, SW_HIDE);
    hid = true;
  }
  return hid;
}

void forget_owners_tab_control() {
  if (std::uint8_t* owner = window_record_by_id(fx::Owner::get(runtime_context().window.fixed)); owner != nullptr) {
    std::uint8_t* options = owner + window_record::kOptionsOffset;
    op::Flags32::put(options, static_cast<std::uint8_t>(op::Flags32::get(options) & ~op::kOwnsTabControl));
  }
}

}  // namespace

HWND find_tab_control(HWND parent, bool hide_pages) {
  if (parent == nullptr) return nullptr;
  const std::string page_class = window_class_name(WindowClass::Panel);
  HWND found = nullptr;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    if (found == nullptr && lstrcmpiA(name, WC_TABCONTROLA) == 0) found = child;
    if (hide_pages && page_class == name) ShowWindow(child, SW_HIDE);
  }
  return found;
}

bool current_is_tab_page() {
  const CurrentWindow& window = runtime_context().window;
  return window.options != nullptr && op::WindowType::get(window.options) == op::kTabPageType &&
         fx::Owner::get(window.fixed) != 0 && (op::Flags32::get(window.options) & op::kOwnsTabControl) == 0;
}

int create_tab_page(HWND parent) {
  CurrentWindow& window = runtime_context().window;
  std::uint8_t page_name[kWindowNameSize];
  std::memcpy(page_name, window.options + op::Name::offset, kWindowNameSize);
  prepare_cell_metrics();
  const CellConversionSlots& slots = cell_conversions();
  const std::int32_t page_width = slots.columns(fx::VisibleColumns::get(window.fixed));
  const std::int32_t page_height = slots.rows(fx::VisibleRows::get(window.fixed));
  const std::int32_t page_left = design_scaled_x(fx::Column::get(window.fixed) * window_pos_unit_x());
  const std::int32_t page_top = design_scaled_y(fx::Row::get(window.fixed) * window_pos_unit_y());
  const std::uint8_t page_options = page_panel_tab_options();
  const std::uint8_t flags = tab_flags_with(page_options);
  const bool hidden = op::ShowMode::get(window.options) == op::kHiddenShow;
  const bool clip_children = (op::Flags36::get(window.options) & op::kClipChildren) != 0;
  const std::string title = current_title();

  std::uint8_t* owner = window_record_by_id(fx::Owner::get(window.fixed));
  if (owner == nullptr) return 0;
  select_window_record(owner);
  HWND tabs = nullptr;
  bool manual = false;
  if ((op::Flags32::get(runtime_context().window.options) & op::kOwnsTabControl) == 0) {
    const RECT page_place{page_left, page_top, page_left + page_width, page_top + page_height};
    const NewTabs made = make_tab_control(parent, page_options, flags, page_place, hidden, clip_children);
    tabs = made.control;
    manual = made.manual;
    if (tabs != nullptr && manual) {
      // The window that made a manual tab control is that control; its pages are laid out with
      // the control's window.
      select_record(page_name);
      store_record_window(runtime_context().window.record, tabs);
      // The window owns the control its pages are added to; it is no page itself.
      std::uint8_t* options = runtime_context().window.options;
      op::Flags32::put(options, static_cast<std::uint8_t>(op::Flags32::get(options) | op::kOwnsTabControl));
      state().children_unclipped = true;
      panel_windows().refresh_current_hwnd();
      BringWindowToTop(tabs);
      return 0;
    }
  } else {
    tabs = find_tab_control(parent, true);
    manual = tabs == nullptr && is_tab_control(record_window(owner));
    if (manual) tabs = record_window(owner);
  }
  select_record(page_name);
  if (tabs == nullptr) return 0;

  const int index = tab_count(tabs);
  TCITEMA item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = const_cast<char*>(title.c_str());
  item.iImage = -1;
  SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));

  const RECT area = display_area(tabs, parent);
  DWORD style = kPageStyle;
  if (clip_children) style |= WS_CLIPCHILDREN;
  const int width = manual ? 0 : std::max<int>(0, area.right - area.left);
  const int height = manual ? 0 : std::max<int>(0, area.bottom - area.top);
  HWND page = CreateWindowExA(0, window_class_name(WindowClass::Panel).c_str(), "", style, area.left, area.top, width,
                              height, parent, nullptr, static_cast<HINSTANCE>(runtime_module_instance()), nullptr);
  store_record_window(runtime_context().window.record, page);
  panel_windows().refresh_current_hwnd();
  if (page == nullptr) {
    SendMessageA(tabs, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
    return 0;
  }
  if ((flags & tab_flag::kMultiLine) != 0 && !manual) {
    move_tab_pages(reinterpret_cast<std::uintptr_t>(parent), area.left, area.top, area.right, area.bottom);
  }
  item.mask = TCIF_PARAM;
  item.lParam = reinterpret_cast<LPARAM>(page);
  SendMessageA(tabs, TCM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  // A manual page is made empty at the corner and takes the display area with the control's layout.
  if (manual) lay_out_pages(tabs);
  BringWindowToTop(manual ? tabs : page);
  return 0;
}

void select_tab_of_window(HWND tabs) {
  HWND page = current_window();
  if (tabs == nullptr || page == nullptr) return;
  const int selected = static_cast<int>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
  if (selected >= 0 && page_of_tab(tabs, selected) == page) return;
  const bool manual = (tab_flags_with(0) & tab_flag::kManualTabs) != 0;
  if (!manual) hide_other_pages(GetParent(page), page);
  const int index = index_of_page(tabs, page);
  if (index >= 0) SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void show_tab_page() {
  if (!current_is_tab_page()) return;
  HWND page = current_window();
  HWND parent = GetParent(page);
  HWND tabs = tabs_of(parent);
  if (page == nullptr || tabs == nullptr) return;
  select_tab_of_window(tabs);
  if ((tab_flags_with(0) & tab_flag::kManualTabs) == 0 && hide_other_pages(parent, page)) BringWindowToTop(page);
  if (!IsWindowVisible(page)) {
    ShowWindow(page, SW_SHOWNA);
    BringWindowToTop(page);
  }
}

void remove_tab_page(HWND page) {
  HWND tabs = tabs_of(GetParent(page));
  if (tabs == nullptr) return;
  const int index = index_of_page(tabs, page);
  if (index < 0) return;
  SendMessageA(tabs, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
  // A manual tab control stays with the window it is, pages or none.
  if (tab_count(tabs) > 0 || is_window_of_a_record(tabs)) return;
  DestroyWindow(tabs);
  forget_owners_tab_control();
}

void forget_closed_tab_window() {
  const CurrentWindow& window = runtime_context().window;
  if (window.options == nullptr || op::WindowType::get(window.options) != op::kTabPageType ||
      fx::Owner::get(window.fixed) == 0 || (op::Flags32::get(window.options) & op::kOwnsTabControl) == 0) {
    return;
  }
  // Gone with its window, the manual tab control no longer stands in the owner for a next page.
  const std::uint8_t* owner = window_record_by_id(fx::Owner::get(window.fixed));
  if (owner != nullptr && find_tab_control(record_window(owner), false) == nullptr) forget_owners_tab_control();
}

bool child_windows_clip_siblings() { return !state().children_unclipped; }

void set_tab_label(HWND page, const std::string& title) {
  HWND tabs = tabs_of(GetParent(page));
  const int index = index_of_page(tabs, page);
  if (index < 0) return;
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(title.c_str());
  SendMessageA(tabs, TCM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

int tab_index_of_page(void* tab_control, void* page) {
  HWND tabs = static_cast<HWND>(tab_control);
  HWND window = static_cast<HWND>(page);
  if (tabs == nullptr && window == nullptr) {
    window = current_window();
    tabs = static_cast<HWND>(owner_window_handle(0));
  }
  return index_of_page(tabs_of(tabs), window);
}

void tab_page_window_name(int index, std::uint8_t* name8) {
  HWND tabs = tabs_of(current_window());
  if (tabs == nullptr || index < 0 || index >= tab_count(tabs)) return;
  const std::uint8_t* record = record_with_window(page_of_tab(tabs, index));
  if (record == nullptr) return;
  std::memcpy(name8, record + window_record::kOptionsOffset + op::Name::offset, kWindowNameSize);
}

int tab_page_focus_state(int entering) {
  const CurrentWindow& window = runtime_context().window;
  if (window.options == nullptr || op::WindowType::get(window.options) != op::kTabPageType ||
      fx::Owner::get(window.fixed) == 0 || (tab_flags_with(0) & tab_flag::kFocusToTabs) == 0) {
    return 0;
  }
  HWND tabs = tabs_of(GetParent(current_window()));
  const bool holds_focus = tabs != nullptr && GetFocus() == tabs;
  const TabFocusStep step = tab_focus_step(state().focus, entering != 0, holds_focus);
  state().focus = step.state;
  return step.answer;
}

int focus_tab_control_first() {
  const CurrentWindow& window = runtime_context().window;
  const bool page = window.options != nullptr && op::WindowType::get(window.options) == op::kTabPageType &&
                    fx::Owner::get(window.fixed) != 0;
  HWND tabs = page ? tabs_of(GetParent(current_window())) : nullptr;
  const TabControlTake take = take_focus_for_tabs(state().focus, tabs != nullptr, tabs != nullptr && GetFocus() == tabs);
  state().focus = take.state;
  if (take.focus_tabs) SetFocus(tabs);
  return take.handled ? 1 : 0;
}

// Only a change of the chosen tab counts; the page chosen takes the conversation over.
bool on_tab_notification(HWND, UINT, WPARAM, LPARAM lparam, LRESULT&) {
  const auto* header = reinterpret_cast<const NMHDR*>(lparam);
  if (header == nullptr || header->code != static_cast<UINT>(TCN_SELCHANGE) || !is_tab_control(header->hwndFrom)) {
    return false;
  }
  const int selected = static_cast<int>(SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0));
  if (selected < 0) return false;
  HWND page = page_of_tab(header->hwndFrom, selected);
  if (page == nullptr || page == static_cast<HWND>(window_layer_state().panel_windows.panel_window)) return false;
  const std::uint8_t* record = record_with_window(page);
  if (record == nullptr) return false;
  ConverseWaitState& cells = converse_wait_state();
  cells.last_event_window = reinterpret_cast<std::uintptr_t>(page);
  cells.panel_switch = window_record_id(record);
  return false;
}

}  // namespace wdx
