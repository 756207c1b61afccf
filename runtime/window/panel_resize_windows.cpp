// Decisions where the text leaves room:
// - The scroll bars that a resize shows or hides change the client area; the visible cells are
//   taken again from the area they leave, and the bars are not tested a second time, so that
//   a size on the edge of needing a bar cannot make them come and go for ever.
// - A client area of 0 x 0 counts as minimized for the anchored items: they are not squeezed
//   to one cell and then grown past their design when the window comes back.
// - While a menu bar is put on, the sizes are the menu's: the bars that the window was sized
//   with stay, as do the anchored items.
// - A size type other than maximized takes back only the letters a size can make untrue
//   ('a' maximized, 'i' minimized); 'g', 'q' and the others stay.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "runtime/common/converse_block.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/drawing_services.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/mouse_capture_messages.h"
#include "runtime/window/field_drag.h"
#include "runtime/window/panel_resize.h"
#include "runtime/window/panel_resize_plan.h"
#include "runtime/window/panel_thread_handoff.h"
#include "runtime/window/panel_window_geometry.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/window_later_messages.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_message_handlers.h"

namespace wdx {

namespace {

namespace fx = window_fixed;
namespace op = window_options;

constexpr std::uint8_t kHoldsPanes = 0x04;            // options byte 32
constexpr std::uint8_t kScrollsWithSiblings = 0x40;   // options byte 32
constexpr std::uint8_t kHorizontalBarShown = 0x08;    // options byte 36
constexpr std::uint8_t kVerticalBarShown = 0x10;
constexpr std::uint8_t kShownState = 2;               // display state
constexpr std::uint8_t kMaximized = 'a', kMinimized = 'i';
constexpr std::uint8_t kNoBars = 'n', kPagedBars = 'm', kNoVerticalBar = 'r';
constexpr std::uint8_t kVerticalSplitter = 'v', kHorizontalSplitter = 'h';
constexpr std::uint8_t kTabPage = 't';
constexpr std::uint8_t kTransparentColour = 10;
constexpr int kSizeMinimized = 1, kSizeMaximized = 2;

PanelWindowState& windows_state() { return window_layer_state().panel_windows; }

std::uint8_t* fixed() { return runtime_context().window.fixed; }
std::uint8_t* options() { return runtime_context().window.options; }

HWND record_window(const std::uint8_t* record) {
  const std::uint8_t* part = record + window_record::kFixedOffset;
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(fx::HandleLow::get(part)) |
                                (static_cast<std::uintptr_t>(fx::HandleHigh::get(part)) << 32));
}

// The window of a message made current for the work: entered (it may take over the
// conversation) or only pushed; popped at the end either way.
class EventWindow {
 public:
  explicit EventWindow(HWND window) {
    if (window_value(window) == current_record_window()) {
      ok_ = runtime_context().window.fixed != nullptr;
      return;
    }
    if (enter_event_window(window_value(window)) != 0) {
      entered_ = pushed_ = ok_ = true;
      return;
    }
    pushed_ = ok_ = push_runtime_context(window_value(window)) == 0;
  }
  ~EventWindow() {
    if (pushed_) pop_runtime_context();
  }
  EventWindow(const EventWindow&) = delete;
  EventWindow& operator=(const EventWindow&) = delete;
  bool ok() const { return ok_; }
  bool entered() const { return entered_; }
  bool pushed() const { return pushed_; }

 private:
  bool ok_ = false, entered_ = false, pushed_ = false;
};

bool holds_panes() { return (op::Flags32::get(options()) & kHoldsPanes) != 0; }
bool owns_tabs() { return (op::Flags32::get(options()) & op::kOwnsTabControl) != 0; }

// An owned panel window is a child of its owner's window, a top window may have an owner.
HWND owner_of(HWND window) {
  return (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(window) : GetWindow(window, GW_OWNER);
}

// The topmost window up the owner chain that has a minimize box.
HWND topmost_owner_with_minimize_box(HWND window) {
  HWND found = nullptr;
  for (HWND up = owner_of(window); up != nullptr; up = owner_of(up)) {
    if ((GetWindowLongPtrA(up, GWL_STYLE) & WS_MINIMIZEBOX) != 0) found = up;
  }
  return found;
}

bool resizable_now() {
  WindowShape shape;
  shape.type = op::WindowType::get(options());
  shape.menu_rows = fx::MenuRows::get(fixed());
  shape.title_rows = fx::TitleRows::get(fixed());
  shape.parent_frame = fx::ParentFrame::get(fixed()) != 0;
  shape.flags36 = op::Flags36::get(options());
  return is_resizable_style(window_style_for_type(shape), shape);
}

ShownCells cells_of(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return shown_cells(client.right, client.bottom, fx::CellSubWidth::get(fixed()), fx::CellSubHeight::get(fixed()));
}

// Shows or hides the bars the panel needs with the handle cell emptied, so that the size
// messages of the bars are not taken for the user's. True when a bar came or went.
bool fit_scroll_bars(HWND window, const ShownCells& cells) {
  const std::uint8_t mode = op::ScrollMode::get(options());
  const bool horizontal = cells.columns_with_part < fx::PanelColumns::get(fixed());
  bool vertical = cells.rows_with_part < fx::PanelRows::get(fixed());
  if (mode == kPagedBars) vertical = true;
  if (mode == kNoVerticalBar) vertical = false;
  const std::uint8_t before = op::Flags36::get(options());
  const std::uint8_t after = static_cast<std::uint8_t>((before & ~(kHorizontalBarShown | kVerticalBarShown)) |
                                                       (horizontal ? kHorizontalBarShown : 0) |
                                                       (vertical ? kVerticalBarShown : 0));
  if (after == before) return false;
  void* kept = windows_state().panel_window;
  windows_state().panel_window = nullptr;
  ShowScrollBar(window, SB_HORZ, horizontal ? TRUE : FALSE);
  ShowScrollBar(window, SB_VERT, vertical ? TRUE : FALSE);
  windows_state().panel_window = kept;
  op::Flags36::put(options(), after);
  return true;
}

bool gradient_background() { return colour_background_style(op::ColourId::get(options()), 'b') == 'g'; }

bool whole_window_redraws() {
  const CurrentPanel& panel = runtime_context().panel;
  const bool message_in_bar = panel.block != nullptr && panel.has_image &&
                              panel_fixed::MessageLength::get(panel.block + panel.fixed) < 0;
  return message_in_bar || design_scaling_on() || gradient_background();
}

// The steps a move and a resize end with: the capture zone armed again, the application told
// of the change, a transparent window hidden until the pump shows it again.
void finish_change(HWND window, bool conversing) {
  rearm_capture_zone();
  ConverseWaitState& cells = converse_wait_state();
  const ConverseArea names = runtime_context().converse.names_area();
  const bool asked = names.get<converse_names::ResizeEnds>() != 0;
  if ((conversing || cells.panel_switch != 0) && fx::VisibleColumns::get(fixed()) > 0 && !holds_panes() && asked) {
    cells.key = converse_key::kResized;
  }
  if (op::ColourId::get(options()) == kTransparentColour) {
    ShowWindow(window, SW_HIDE);
    cells.window_to_show = window_value(window);
  }
}

void make_window_panel_current() {
  std::uint8_t name[kWindowNameSize];
  std::memcpy(name, options() + op::PanelName::offset, kWindowNameSize);
  if (!window_name_is_empty(name)) select_panel_by_name(name);
}

// While the contents scroll, a shown caret is hidden: scrolled with them it would leave its
// ink behind in the panel.
class HiddenCaret {
 public:
  HiddenCaret() {
    CaretState& caret = converse_wait_state().caret;
    if (caret.phase != CaretPhase::shown) return;
    window_ = window_of(caret.window);
    HideCaret(window_);
    caret.phase = CaretPhase::create;
    hidden_ = true;
  }
  ~HiddenCaret() {
    if (!hidden_) return;
    CaretState& caret = converse_wait_state().caret;
    if (caret.phase != CaretPhase::create) return;
    ShowCaret(window_);
    caret.phase = CaretPhase::shown;
  }
  HiddenCaret(const HiddenCaret&) = delete;
  HiddenCaret& operator=(const HiddenCaret&) = delete;

 private:
  HWND window_ = nullptr;
  bool hidden_ = false;
};

// The anchored items of a shown window follow its size, unless the size is a menu bar's.
bool follows_size() {
  return (op::Flags36::get(options()) & op::kAnchorExisting) != 0 && op::DisplayState::get(options()) == kShownState &&
         !windows_state().menu_changing;
}

// Takes the window through show states; the sizes they bring are followed as any other, but
// start no such round of their own.
void replay_sizes(HWND window, std::initializer_list<int> show_commands) {
  bool& replaying = windows_state().replaying_size;
  if (replaying) return;
  replaying = true;
  for (const int command : show_commands) ShowWindow(window, command);
  replaying = false;
}

// The pool record of a window handle, without selecting it; null when none.
std::uint8_t* record_of(HWND window) {
  const RuntimeContext saved = runtime_context();
  std::uint8_t* found = nullptr;
  std::uint32_t left = 0;
  for (std::uint8_t* record = next_window_record(nullptr, left); record != nullptr;
       record = next_window_record(record, left)) {
    if (record_window(record) == window) {
      found = record;
      break;
    }
  }
  runtime_context() = saved;
  return found;
}

}  // namespace

int on_panel_resize(std::uint64_t handle, int size_type, std::int32_t width, std::int32_t height) {
  if (windows_state().panel_window == nullptr) return 0;
  HWND window = window_of(handle);
  const EventWindow event(window);
  if (!event.ok()) return 0;
  ConverseWaitState& cells = converse_wait_state();
  const std::uint8_t type = op::WindowType::get(options());
  if (event.entered() && type != kTabPage && !holds_panes()) cells.panel_switch = current_window_id();

  const std::int16_t old_columns = fx::VisibleColumns::get(fixed());
  const std::int16_t old_rows = fx::VisibleRows::get(fixed());
  const bool minimized_before = op::ShowMode::get(options()) == kMinimized || (old_columns == 0 && old_rows == 0);
  if (size_type == kSizeMinimized) {
    const bool maximized_before = op::ShowMode::get(options()) == kMaximized;
    fx::VisibleColumns::put(fixed(), 0);
    fx::VisibleRows::put(fixed(), 0);
    op::ShowMode::put(options(), kMinimized);
    if (!(event.entered() && converse_child_mode() != 0)) {
      if (HWND owner = topmost_owner_with_minimize_box(window); owner != nullptr && !IsIconic(owner)) {
        ShowWindow(owner, SW_MINIMIZE);
      }
    }
    if (maximized_before && follows_size()) {
      // Minimized from its maximized size, it is taken back to its restored size first, so
      // that the items follow back to it and a restore finds them laid out for it.
      fx::VisibleColumns::put(fixed(), old_columns);
      fx::VisibleRows::put(fixed(), old_rows);
      op::ShowMode::put(options(), kMaximized);
      replay_sizes(window, {SW_HIDE, SW_MAXIMIZE, SW_RESTORE, SW_MINIMIZE});
    }
    return 0;
  }
  const std::uint8_t show = op::ShowMode::get(options());
  if (size_type == kSizeMaximized) {
    op::ShowMode::put(options(), kMaximized);
  } else if (op::DisplayState::get(options()) == kShownState && (show == kMaximized || show == kMinimized)) {
    op::ShowMode::put(options(), 0);
  }
  if (minimized_before && !event.entered()) {
    if (HWND owner = topmost_owner_with_minimize_box(window); owner != nullptr && IsIconic(owner)) {
      ShowWindow(owner, SW_RESTORE);
    }
  }

  ShownCells shown = shown_cells(width, height, fx::CellSubWidth::get(fixed()), fx::CellSubHeight::get(fixed()));
  if (holds_panes() || owns_tabs()) {
    fx::PanelColumns::put(fixed(), shown.columns);
    fx::PanelRows::put(fixed(), shown.rows);
  } else if (!windows_state().menu_changing && op::ScrollMode::get(options()) != kNoBars && resizable_now() &&
             fit_scroll_bars(window, shown)) {
    shown = cells_of(window);
  }
  fx::VisibleColumns::put(fixed(), shown.columns);
  fx::VisibleRows::put(fixed(), shown.rows);
  // The none a minimized window shows is no size the panel grows from: maximized from there,
  // it would stay as large and bring scroll bars when the window is restored.
  if (!minimized_before && old_columns < fx::PanelColumns::get(fixed()) &&
      shown.columns_with_part >= fx::PanelColumns::get(fixed())) {
    fx::PanelColumns::put(fixed(), std::max(shown.columns, fx::PanelColumns::get(fixed())));
  }
  if (!minimized_before && old_rows < fx::PanelRows::get(fixed()) &&
      shown.rows_with_part >= fx::PanelRows::get(fixed())) {
    fx::PanelRows::put(fixed(), std::max(shown.rows, fx::PanelRows::get(fixed())));
  }

  const std::int16_t old_first_column = fx::FirstColumn::get(fixed());
  const std::int16_t old_first_row = fx::FirstRow::get(fixed());
  const std::int16_t first_column = first_visible_within(old_first_column, shown.columns, fx::PanelColumns::get(fixed()));
  const std::int16_t first_row = first_visible_within(old_first_row, shown.rows, fx::PanelRows::get(fixed()));
  fx::FirstColumn::put(fixed(), first_column);
  fx::FirstRow::put(fixed(), first_row);
  if (first_column != old_first_column || first_row != old_first_row) {
    InvalidateRect(window, nullptr, FALSE);
    scroll_panel(old_first_row, old_first_column);
  } else if (op::DisplayState::get(options()) == kShownState && whole_window_redraws()) {
    InvalidateRect(window, nullptr, FALSE);
  }
  if ((op::Flags36::get(options()) & kHorizontalBarShown) != 0) update_scroll_thumb(-1, 'h');
  if ((op::Flags36::get(options()) & kVerticalBarShown) != 0) update_scroll_thumb(-1, 'v');

  if (gradient_background()) InvalidateRect(window, nullptr, FALSE);
  if (holds_panes()) layout_split_panes(handle, width, height);
  if (owns_tabs() && (GetParent(window) != nullptr || type == kTabPage)) resize_tab_pages(handle, width, height);
  if (HWND status = GetDlgItem(window, kStatusBarId); status != nullptr) SendMessageA(status, WM_SIZE, 0, 0);

  if (follows_size() && !minimized_before && (shown.columns != 0 || shown.rows != 0)) {
    make_window_panel_current();
    adjust_panel_to_window_size(old_columns, old_rows);
    InvalidateRect(window, nullptr, FALSE);
  } else if (follows_size() && minimized_before && size_type == kSizeMaximized) {
    // The items are laid out for the restored size: they follow from it to the maximized one.
    fx::VisibleRows::put(fixed(), 0);
    op::ShowMode::put(options(), kMinimized);
    replay_sizes(window, {SW_RESTORE, SW_MAXIMIZE});
  }
  finish_change(window, !event.pushed());
  return 0;
}

int on_panel_move(std::uint64_t handle, std::int32_t x, std::int32_t y) {
  if (windows_state().panel_window == nullptr) return 0;
  HWND window = window_of(handle);
  const EventWindow event(window);
  if (!event.ok()) return 0;
  bool owner_holds_panes = false;
  if (const std::int16_t owner = fx::Owner::get(fixed()); owner > 0) {
    if (const std::uint8_t* record = window_record_by_id(owner)) {
      owner_holds_panes = (op::Flags32::get(record + window_record::kOptionsOffset) & kHoldsPanes) != 0;
    }
  }
  if (!owner_holds_panes) {
    const DesignScreen& design = design_screen();
    const bool scaled = design_scaling_on();
    fx::Column::put(fixed(), position_from_pixels(x, window_pos_unit_x(), scaled ? design.design_width : 0,
                                                  design.screen_width));
    fx::Row::put(fixed(), position_from_pixels(y, window_pos_unit_y(), scaled ? design.design_height : 0,
                                               design.screen_height));
  }
  finish_change(window, !event.pushed());
  return 0;
}

int relayout_panel() {
  if (hand_off_to_panel_thread([](PanelThreadForwarders& to) { to.relayout_panel_on_panel_thread(); })) return 0;
  HWND window = static_cast<HWND>(windows_state().panel_window);
  if (window == nullptr || !IsWindow(window)) return 0;
  RECT client;
  GetClientRect(window, &client);
  const int type = IsZoomed(window) ? kSizeMaximized : IsIconic(window) ? kSizeMinimized : 0;
  on_panel_resize(window_value(window), type, client.right + 1, client.bottom);
  on_panel_resize(window_value(window), type, client.right, client.bottom);
  return 0;
}

int layout_split_panes(std::uint64_t handle, std::int32_t width, std::int32_t height) {
  HWND window = window_of(handle);
  if (HWND status = GetDlgItem(window, kStatusBarId); status != nullptr) {
    RECT bar;
    GetWindowRect(status, &bar);
    height -= bar.bottom - bar.top;
  }
  const CellConversionSlots& slots = cell_conversions();
  // Positions are in window-position units, thicknesses in cells.
  const std::int32_t unit_x = window_pos_unit_x();
  const std::int32_t unit_y = window_pos_unit_y();
  // The splitter: its type, position and thickness in pixels.
  std::uint8_t splitter = 0;
  std::int32_t position = 0, thickness = 0;
  std::vector<HWND> panes;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::uint8_t* record = record_of(child);
    if (record == nullptr) continue;
    const std::uint8_t* part = record + window_record::kFixedOffset;
    const std::uint8_t type = op::WindowType::get(record + window_record::kOptionsOffset);
    if (type == kVerticalSplitter) {
      splitter = type;
      position = fx::Column::get(part) * unit_x;
      thickness = slots.columns(fx::VisibleColumns::get(part));
    } else if (type == kHorizontalSplitter) {
      splitter = type;
      position = fx::Row::get(part) * unit_y;
      thickness = slots.rows(fx::VisibleRows::get(part));
    } else if (IsWindowVisible(child)) {
      panes.push_back(child);
    }
  }
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    std::uint8_t* record = record_of(child);
    if (record == nullptr || !IsWindowVisible(child)) continue;
    std::uint8_t* part = record + window_record::kFixedOffset;
    const std::uint8_t type = op::WindowType::get(record + window_record::kOptionsOffset);
    RECT place{0, 0, width, height};
    if (splitter == 0) {
      if (type == 'n') {
        place.left = fx::Column::get(part) * unit_x;
        place.top = fx::Row::get(part) * unit_y;
      } else if (type == 's' && GetParent(child) != nullptr) {
        place.top = fx::Row::get(part) * unit_y;
      }
    } else if (type == splitter) {
      if (splitter == kVerticalSplitter) {
        place.left = position;
        place.right = position + thickness;
      } else {
        place.top = position;
        place.bottom = position + thickness;
      }
    } else if (splitter == kVerticalSplitter) {
      if (fx::Column::get(part) * unit_x < thickness) {
        place.right = position;
      } else {
        place.left = position + thickness;
        fx::Column::put(part, static_cast<std::int16_t>(place.left / std::max(1, unit_x)));
      }
    } else {
      if (fx::Row::get(part) * unit_y < thickness) {
        place.bottom = position;
      } else {
        place.top = position + thickness;
        fx::Row::put(part, static_cast<std::int16_t>(place.top / std::max(1, unit_y)));
      }
    }
    MoveWindow(child, place.left, place.top, std::max<LONG>(0, place.right - place.left),
               std::max<LONG>(0, place.bottom - place.top), TRUE);
  }
  return 0;
}

int resize_tab_pages(std::uint64_t handle, std::int32_t width, std::int32_t height) {
  HWND window = window_of(handle);
  HWND tabs = FindWindowExA(window, nullptr, WC_TABCONTROLA, nullptr);
  if (tabs == nullptr) return 0;
  MoveWindow(tabs, 0, 0, width, height, TRUE);
  RECT area{0, 0, width, height};
  SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  return move_tab_pages(handle, area.left, area.top, area.right, area.bottom);
}

int move_tab_pages(std::uint64_t handle, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  HWND window = window_of(handle);
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::uint8_t* record = record_of(child);
    if (record == nullptr || op::WindowType::get(record + window_record::kOptionsOffset) != kTabPage) continue;
    MoveWindow(child, left, top, std::max(0, right - left), std::max(0, bottom - top), TRUE);
  }
  return 0;
}

int scroll_panel_contents(std::int16_t old_row, std::int16_t old_column) {
  if (hand_off_to_panel_thread([&](PanelThreadForwarders& to) { to.scroll_panel_on_panel_thread(old_row, old_column); })) {
    return 0;
  }
  HWND window = static_cast<HWND>(current_window_handle());
  if (window == nullptr || fixed() == nullptr) return 0;
  const HiddenCaret hidden;
  const CellConversionSlots& slots = cell_conversions();
  const std::int16_t first_row = fx::FirstRow::get(fixed());
  const std::int16_t first_column = fx::FirstColumn::get(fixed());
  const int dx = slots.columns(old_column) - slots.columns(first_column);
  const int dy = slots.rows(old_row) - slots.rows(first_row);
  // The frame's ink would scroll with the contents; it is drawn again at its new place.
  const bool framed = drag_scroll_adjust(true) == 0;
  if (dx != 0 || dy != 0) {
    ScrollWindowEx(window, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE);
  }
  if ((op::Flags32::get(options()) & kScrollsWithSiblings) != 0) {
    const std::int16_t owner = fx::Owner::get(fixed());
    const std::int16_t self = fx::Id::get(fixed());
    const std::int16_t cell_width = std::max<std::int16_t>(1, fx::CellWidth::get(fixed()));
    const std::int16_t cell_height = std::max<std::int16_t>(1, fx::CellHeight::get(fixed()));
    const RuntimeContext saved = runtime_context();
    std::uint32_t left = 0;
    for (std::uint8_t* record = next_window_record(nullptr, left); record != nullptr;
         record = next_window_record(record, left)) {
      std::uint8_t* part = record + window_record::kFixedOffset;
      const std::uint8_t* options_part = record + window_record::kOptionsOffset;
      HWND sibling = record_window(record);
      if (fx::Id::get(part) == self || fx::Owner::get(part) != owner || op::ShowMode::get(options_part) != 0 ||
          sibling == nullptr) {
        continue;
      }
      if (fx::VisibleColumns::get(part) <= fx::VisibleRows::get(part)) {
        const std::int16_t its_height = std::max<std::int16_t>(1, fx::CellHeight::get(part));
        fx::FirstRow::put(part, static_cast<std::int16_t>(first_row * cell_height / its_height));
        ScrollWindowEx(sibling, 0, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE);
      } else {
        const std::int16_t its_width = std::max<std::int16_t>(1, fx::CellWidth::get(part));
        fx::FirstColumn::put(part, static_cast<std::int16_t>(first_column * cell_width / its_width));
        ScrollWindowEx(sibling, dx, 0, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE);
      }
    }
    runtime_context() = saved;
  }
  if (whole_window_redraws()) InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  if (framed) drag_scroll_adjust(false);
  return 0;
}

int switch_to_remembered_window() {
  ConverseWaitState& cells = converse_wait_state();
  if (cells.last_event_window == 0 || push_runtime_context(cells.last_event_window) != 0) return 0;
  cells.panel_switch = current_window_id();
  pop_runtime_context();
  return 0;
}

bool on_panel_moved_or_sized(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer) {
  answer = 0;
  const auto low = static_cast<std::int16_t>(LOWORD(lparam));
  const auto high = static_cast<std::int16_t>(HIWORD(lparam));
  if (message == WM_SIZE) {
    on_panel_resize(window_value(window), static_cast<int>(wparam), static_cast<std::uint16_t>(low),
                    static_cast<std::uint16_t>(high));
  } else {
    on_panel_move(window_value(window), low, high);
  }
  return true;
}

}  // namespace wdx
