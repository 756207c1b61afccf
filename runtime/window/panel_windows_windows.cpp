// The Windows window of a window record: created from its type, owner and cells, sized and
// placed, titled, shown, trimmed and destroyed.
//
// Decisions where the text leaves room:
// - A block's cell size of 0 counts as 8 by 16 here as everywhere a block is applied (the cell
//   metrics keep that rule).
// - Centring on the screen takes the screen size from the system metrics (no shared DC need
//   be held); centring a child window in its owner works in the owner's client coordinates.
// - The -9999 and -9998 centring rows and columns stay in the record, so a later re-size
//   centres again.
// - owner_window_handle mode 2 (centring in the owner, the focus after a destroy) is the
//   window's owner, or else the first other window: modes 1 and 2 read the same in the text,
//   and mode 1's answer would be the window itself.
// - A negative top or left is moved to 0; the record's row and column are left as asked.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/config/option_cache.h"
#include "runtime/model/menu_bar.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/combo_height_probe.h"
#include "runtime/window/gradient_fill.h"
#include "runtime/window/message_pump.h"
#include "runtime/window/mouse_capture_messages.h"
#include "runtime/window/panel_window_frames.h"
#include "runtime/window/panel_window_geometry.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/print_state.h"
#include "runtime/window/printer_units.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/tab_pages_windows.h"
#include "runtime/window/window_classes.h"
#include "runtime/window/window_layer_parts.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_menu_bar.h"
#include "runtime/window/window_services.h"

namespace wdx {

namespace {

namespace fx = window_fixed;
namespace op = window_options;

// Child id under which the status bar is created and later looked up with GetDlgItem; creation,
// the double-creation check and the sizing must agree on it.
constexpr int kStatusBarId = 16000;
constexpr std::uint8_t kHorizontalBarShown = 0x08;  // options byte 36
constexpr std::uint8_t kVerticalBarShown = 0x10;
// Either of the two bits is enough to refuse the bars: size_panel_window allows them only when the
// masked value is 0.
constexpr std::uint8_t kBarsRefused = 0x0C;  // options byte 32

PanelWindowState& state() { return window_layer_state().panel_windows; }

// The record keeps the handle as two 32-bit halves in its fixed part, which are joined here. The
// handle is returned as stored and may be null or belong to a window already destroyed.
HWND record_window(const std::uint8_t* record) {
  const std::uint8_t* fixed = record + window_record::kFixedOffset;
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(fx::HandleLow::get(fixed)) |
                                (static_cast<std::uintptr_t>(fx::HandleHigh::get(fixed)) << 32));
}

// Null when no record is current or when its fixed part is too short to hold the upper handle
// half, so a short block is not read past its end. The callers take null as nothing to do.
HWND current_window() {
  const CurrentWindow& window = runtime_context().window;
  if (window.record == nullptr || window.fixed_length < fx::HandleHigh::end) return nullptr;
  return record_window(window.record);
}

// Splits the handle into the halves that record_window joins; null clears both. There is no check
// for a current record, so the caller must have one selected.
void store_current_window(HWND handle) {
  std::uint8_t* fixed = runtime_context().window.fixed;
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  fx::HandleLow::put(fixed, static_cast<std::uint32_t>(value));
  fx::HandleHigh::put(fixed, static_cast<std::uint32_t>(value >> 32));
}

// For a window of owner -1 these halves hold the foreign owner's window handle instead of a menu,
// and owner_handle reads them as such. Check the owner before treating the result as a menu.
HMENU current_menu_halves() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(fx::MenuHandleLow::get(fixed)) |
                                 (static_cast<std::uintptr_t>(fx::MenuHandleHigh::get(fixed)) << 32));
}

void store_menu_halves(HMENU menu) {
  std::uint8_t* fixed = runtime_context().window.fixed;
  const auto value = reinterpret_cast<std::uintptr_t>(menu);
  fx::MenuHandleLow::put(fixed, static_cast<std::uint32_t>(value));
  fx::MenuHandleHigh::put(fixed, static_cast<std::uint32_t>(value >> 32));
}

// Copies what the style and class decisions need out of the current record, so a shape stays
// usable after the record moves or another window is selected.
WindowShape current_shape() {
  const CurrentWindow& window = runtime_context().window;
  WindowShape shape;
  shape.type = op::WindowType::get(window.options);
  shape.menu_rows = fx::MenuRows::get(window.fixed);
  shape.title_rows = fx::TitleRows::get(window.fixed);
  shape.parent_frame = fx::ParentFrame::get(window.fixed) != 0;
  shape.flags36 = op::Flags36::get(window.options);
  return shape;
}

// The current window is put back after walking the pool: a pool record by name (records
// move), a caller's block by its address.
struct KeptWindow {
  // Used to select again only when pooled is false; a pool record may have moved by then and is
  // looked up by name.
  std::uint8_t* record = nullptr;
  std::uint8_t name[kWindowNameSize] = {};
  bool pooled = false;
};

// A record counts as pooled only when the lookup of its name gives this very address. A caller's
// block that merely shares its name with a pool record is therefore put back by address and not
// swapped for the pool's record.
KeptWindow keep_current_window() {
  KeptWindow kept;
  const CurrentWindow& window = runtime_context().window;
  kept.record = window.record;
  if (window.record == nullptr) return kept;
  std::memcpy(kept.name, window.options + op::Name::offset, kWindowNameSize);
  kept.pooled = window_record_by_name(kept.name) == window.record;
  return kept;
}

// With no window current at the start, record is null and pooled false, so null is selected again.
void put_back(const KeptWindow& kept) {
  select_window_record(kept.pooled ? window_record_by_name(kept.name) : kept.record);
}

// Types 'm', 'r' and 'o' are preferred as owners, and so is a window without a type that has menu
// rows. select_owner_window falls back on other windows when none of these is found.
bool is_owner_type(const std::uint8_t* record) {
  const std::uint8_t* options = record + window_record::kOptionsOffset;
  const std::uint8_t type = op::WindowType::get(options);
  const std::int16_t menu_rows = fx::MenuRows::get(record + window_record::kFixedOffset);
  return type == 'm' || type == 'r' || type == 'o' || (type == 0 && menu_rows != 0);
}

// The window that owns new windows: with a name only the records behind it count; without
// force ?OWN bit 1 refuses any; skip is left out. Null when none.
HWND select_owner_window(const std::uint8_t* behind_name, bool force, HWND skip = nullptr) {
  if (!force && (option_own() & 1) != 0) return nullptr;
  // With a name the walk passes over records until it meets that name. The named record itself is
  // skipped too, since the continue below also applies to the round that finds it.
  bool counting = behind_name == nullptr;
  HWND other = nullptr;
  std::uint32_t left = 0;
  for (std::uint8_t* record = next_window_record(nullptr, left); record != nullptr;
       record = next_window_record(record, left)) {
    if (!counting) {
      counting = std::memcmp(record + window_record::kOptionsOffset + op::Name::offset, behind_name,
                             kWindowNameSize) == 0;
      continue;
    }
    HWND handle = record_window(record);
    // Records without a window, the window to skip and handles whose window is already gone do not
    // count.
    if (handle == nullptr || handle == skip || !IsWindow(handle)) continue;
    // With force the first live window wins whatever its type. Without it an owner type wins, and
    // the first other live window is the fallback: for a plain A followed by an 'm' window B the
    // answer is B, with force it is A.
    if (force || is_owner_type(record)) return handle;
    if (other == nullptr) other = handle;
  }
  return other;
}

// Mode 0 finds the owner for creating a window, mode 1 any live window of the pool whatever owner
// is recorded, mode 2 the recorded owner or else another live window. The current window is the
// same afterwards.
HWND owner_handle(int mode) {
  const CurrentWindow& window = runtime_context().window;
  // Without a current record modes 1 and 2 can still search the pool; mode 0 has no name to start
  // behind.
  if (window.record == nullptr) return mode == 0 ? nullptr : select_owner_window(nullptr, true);
  const std::int16_t owner = fx::Owner::get(window.fixed);
  if (owner == -1) return reinterpret_cast<HWND>(current_menu_halves());
  const KeptWindow kept = keep_current_window();
  HWND found = nullptr;
  // A positive owner is the id of a window record. When that record is gone the answer is null; no
  // other window is searched for in its place.
  if (mode != 1 && owner > 0) {
    const std::uint8_t* record = window_record_by_id(owner);
    found = record != nullptr ? record_window(record) : nullptr;
  } else if (mode == 0) {
    found = select_owner_window(kept.name, false);
  } else {
    found = select_owner_window(nullptr, true, mode == 2 ? current_window() : nullptr);
  }
  put_back(kept);
  return found;
}

// Windows may refuse SetForegroundWindow to a thread that does not hold the foreground. When
// another window is still in front, this thread's input is joined to that window's thread for a
// second try, and the join must be undone afterwards or the two would go on sharing focus and key
// state.
void bring_to_foreground(HWND window) {
  SetForegroundWindow(window);
  HWND front = GetForegroundWindow();
  if (front != nullptr && front != window) {
    const DWORD front_thread = GetWindowThreadProcessId(front, nullptr);
    AttachThreadInput(GetCurrentThreadId(), front_thread, TRUE);
    SetForegroundWindow(window);
    BringWindowToTop(window);
    AttachThreadInput(GetCurrentThreadId(), front_thread, FALSE);
  } else {
    BringWindowToTop(window);
  }
}

void trim_dialog_system_menu(HWND window) {
  HMENU menu = GetSystemMenu(window, FALSE);
  if (menu == nullptr) return;
  // Goes from the last entry to the first, because deleting by position moves up the entries
  // behind it. By position also reaches the separators, which have no command of their own.
  for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
    const UINT id = GetMenuItemID(menu, position);
    if (id != SC_MOVE && id != SC_CLOSE) DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
  }
}

void repaint_frame(HWND window) {
  // Windows keeps using the old frame after a style change until SWP_FRAMECHANGED makes it work
  // the frame out again. The zeros for place and size are ignored because of the other flags.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Applies to overlapped windows alone. The letter 'q' takes both boxes and their menu entries
// away; the other letter passed here, 'r', brings them back.
void set_minmax_boxes(HWND window, std::uint8_t letter) {
  if (window_style_for_type(current_shape()) != kOverlappedStyle) return;
  LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  if (letter == 'q') {
    HMENU menu = GetSystemMenu(window, FALSE);
    if (menu != nullptr && DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND)) DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    style &= ~static_cast<LONG_PTR>(WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  } else {
    // TRUE puts the whole system menu back to the standard one, so entries that trim_system_menu
    // had deleted return as well.
    GetSystemMenu(window, TRUE);
    style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  }
  SetWindowLongPtrA(window, GWL_STYLE, style);
  repaint_frame(window);
}

// The title without trailing blanks and control characters.
std::string record_title() {
  const CurrentWindow& window = runtime_context().window;
  std::size_t length = window_record::TitleLength::get(window.record);
  // The record's stated length is held to the room the title area has, so the loop and the copy
  // stay inside it. A title of 8 bytes, "Orders" and two blanks, gives 6 characters; one of blanks
  // alone gives an empty string.
  if (length > window.title_area_length) length = window.title_area_length;
  while (length > 0 && window.title[length - 1] <= ' ') --length;
  return std::string(reinterpret_cast<const char*>(window.title), length);
}

// The Windows side of the model's PanelWindows interface. It has no fields: its methods work on
// the window that is current in the runtime context, so the caller must select the right record
// first. They return 0 also when there is no window to work on.
class OsPanelWindows final : public PanelWindows {
 public:
  int create_panel_window() override;
  int size_panel_window(int mode) override;
  int set_panel_icon() override;
  int apply_show_mode(std::uint8_t letter) override;
  int trim_system_menu(std::uint8_t flags) override;
  int create_status_bar() override;
  int destroy_panel_window() override;
  int refresh_current_hwnd() override;
  int activate_window_by_name(const std::uint8_t* name) override { return activate_named_window(name); }
  std::int16_t horizontal_bar_height() override { return static_cast<std::int16_t>(GetSystemMetrics(SM_CYHSCROLL)); }
};

// Settles the parent first, then the styles that depend on it, then creates, sizes and shows the
// window. The steps after creation find the window through the record's handle halves, so the
// handle must be stored before them. The result is 0 also when creation failed; whether a window
// exists is told by the stored handle.
int OsPanelWindows::create_panel_window() {
  CurrentWindow& window = runtime_context().window;
  if (window.record == nullptr) return 0;
  register_window_classes();
  const bool first_window = !state().first_window_made;
  state().first_window_made = true;
  const WindowShape shape = current_shape();
  WindowStyles styles = initial_window_styles(shape);

  std::int16_t owner = fx::Owner::get(window.fixed);
  // Owners -2 and -3 are wishes, not windows: the record gets owner 0 and the wish lives on in
  // special_owner. With -2 the thread's own foreground window may become the parent when nothing
  // else was found; -3 asks for the foreground at the end.
  const std::int16_t special_owner = owner == -2 || owner == -3 ? owner : std::int16_t{0};
  if (special_owner != 0) {
    owner = 0;
    fx::Owner::put(window.fixed, 0);
  }
  HWND parent = nullptr;
  bool replaced_style = false;
  if (owner != 0) {
    parent = owner_handle(0);
    if (owner == -1) deactivate_top_child_caption(parent, nullptr);
  } else {
    HWND foreign = static_cast<HWND>(state().foreign_parent);
    // The foreign parent takes a window only while the pool has no live window at all. That window
    // becomes a plain child in it, and final_window_styles is left out so that the child styles
    // are not replaced.
    if (foreign != nullptr && owner_handle(1) == nullptr) {
      parent = foreign;
      styles.style = kChildStyles;
      replaced_style = true;
    } else if (!(window_style_for_type(shape) == kOverlappedStyle && shape.type != 'r') && shape.type != 'o') {
      parent = owner_handle(0);
      // Climbs the owner chain to its top: when the window found is C, owned by B, owned by A, the
      // parent becomes A.
      for (HWND up = parent; up != nullptr; up = GetWindow(up, GW_OWNER)) parent = up;
    }
    if (parent == nullptr && special_owner == -2) {
      // The foreground window serves only when this thread made it, so a window of another program
      // does not become the parent.
      HWND front = GetForegroundWindow();
      if (front != nullptr && GetWindowThreadProcessId(front, nullptr) == GetCurrentThreadId()) parent = front;
    }
  }
  if (!replaced_style) {
    // The third argument is true only for an owner the record names, not for a parent found by the
    // search above.
    styles = final_window_styles(styles, shape, owner != 0 && parent != nullptr, child_windows_clip_siblings());
  }
  // For a page with a living owner create_tab_page takes over the whole creation, and none of the
  // steps below run. A page without one becomes an ordinary window.
  if (shape.type == op::kTabPageType && owner != 0 && parent != nullptr) return create_tab_page(parent);

  const std::string class_name =
      window_class_name(styles.splitter_class ? WindowClass::Splitter : WindowClass::Panel);
  // The default place and size are provisional; size_panel_window(1) sets the real ones. Messages
  // sent during this call arrive before the record knows the handle.
  HWND handle = CreateWindowExA(styles.ex_style, class_name.c_str(), "", styles.style, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                                static_cast<HINSTANCE>(runtime_module_instance()), nullptr);
  if (handle == nullptr) return 0;
  if (styles.ex_style != 0) trim_dialog_system_menu(handle);
  store_current_window(handle);
  // The user data tells the two splitter types apart, 1 for 'v' and 2 for 'h'. For other types
  // size_panel_window keeps the minimum size there, which is why it leaves these two alone.
  if (shape.type == 'v' || shape.type == 'h') SetWindowLongPtrA(handle, GWLP_USERDATA, shape.type == 'v' ? 1 : 2);
  refresh_current_hwnd();

  if (first_window) probe_combo_height();
  // Before the sizing, which adds the height of an existing bar to the window.
  if ((op::Flags32::get(window.options) & op::kStatusBar) != 0) create_status_bar();
  size_panel_window(1);
  if (fx::TitleRows::get(window.fixed) != 0) set_panel_icon();
  // The trimming byte applies from the start, not only when set-window changes it.
  if (op::SystemMenuTrim::get(window.options) != 0) trim_system_menu(op::SystemMenuTrim::get(window.options));
  // Menu halves copied in from another window's block name that window's menu; a record of
  // owner -1 keeps its foreign owner there.
  if (owner != -1) store_menu_halves(nullptr);
  // The halves were just cleared except for owner -1, where they hold the foreign owner, so a
  // window with such an owner gets no menu here.
  if (fx::MenuRows::get(window.fixed) != 0 && current_menu_halves() == nullptr) create_window_menu();
  const std::uint8_t show = op::ShowMode::get(window.options);
  // The window is created, sized and titled all the same; only showing it and bringing it to the
  // front are left out.
  const bool stays_hidden = show == op::kHiddenShow || show == op::kPopupMenuShow || option_hid() != 0;
  if (!stays_hidden) apply_show_mode(show);
  if (owner == -1) {
    activate_child_caption(handle);
    state().foreign_owned = handle;
  } else if (owner > 0) {
    // The old caption is drawn inactive before the activation and the new one active after it, so
    // two child captions do not look active together.
    set_child_caption_active(nullptr);
    SetActiveWindow(handle);
    BringWindowToTop(handle);
    set_child_caption_active(handle);
  }
  if (stays_hidden) return 0;
  const bool wants_front =
      (charset_mode() & 4) != 0 || special_owner == -3 || (option_own() & (2 | 4)) != 0;
  // Wanting the front is not enough: the window must also be the first or the only one, unless
  // ?OWN has bit 4. With ?OWN 2 the third window of three stays where it is; with ?OWN 4 it comes
  // forward.
  if (wants_front && ((option_own() & 4) != 0 || first_window || window_record_count() == 1)) {
    bring_to_foreground(handle);
  }
  return 0;
}

// Plans the client area in cells, sets the bars, adds the frame, places the window and writes back
// the cells that really fit. Mode 0 is a re-size that neither shifts a negative position nor adds
// the status bar; mode 1 is used for a new window; mode 2 keeps the present top left corner unless
// the plan centres the window.
int OsPanelWindows::size_panel_window(int mode) {
  HWND handle = current_window();
  if (handle == nullptr) return 0;
  CurrentWindow& window = runtime_context().window;
  std::uint8_t* fixed = window.fixed;
  std::uint8_t* options = window.options;
  prepare_cell_metrics();
  const CellMetrics cell = current_cell_metrics();
  const CellConversionSlots& slots = cell_conversions();

  const WindowShape shape = current_shape();
  const std::uint32_t type_style = window_style_for_type(shape);
  SizeRequest request;
  request.visible_columns = fx::VisibleColumns::get(fixed);
  request.visible_rows = fx::VisibleRows::get(fixed);
  request.panel_columns = fx::PanelColumns::get(fixed);
  request.panel_rows = fx::PanelRows::get(fixed);
  request.row = fx::Row::get(fixed);
  request.column = fx::Column::get(fixed);
  request.scroll_mode = op::ScrollMode::get(options);
  request.resizable = is_resizable_style(type_style, shape);
  request.bars_allowed = (op::Flags32::get(options) & kBarsRefused) == 0;
  request.pixel_positions = (op::Flags32::get(options) & op::kPixelPositions) != 0;
  // A re-size of a window without owner whose client width in columns is still its visible
  // columns keeps its width (and gets no horizontal bar for it).
  RECT before;
  GetClientRect(handle, &before);
  const bool same_width = mode == 0 && fx::Owner::get(fixed) == 0 &&
                          visible_columns_of(cell, before.right) == request.visible_columns;
  request.keep_horizontal = same_width && (op::Flags36::get(options) & kHorizontalBarShown) == 0;
  request.bar_height = GetSystemMetrics(SM_CYHSCROLL);
  request.bar_width = GetSystemMetrics(SM_CXVSCROLL);
  ClientPlan plan = plan_client_area(request, cell, slots);
  // Only the position is scaled here; the plan's width and height are used as they come.
  plan.top = design_scaled_y(plan.top);
  plan.left = design_scaled_x(plan.left);

  // The size messages of the bars are not the runtime's while the handle cell is empty.
  void* kept_cell = state().panel_window;
  // Put back from kept_cell at the end. A return added in between would leave the cell empty, and
  // begin_panel_drawing would then take no device context for this window.
  state().panel_window = nullptr;
  std::uint8_t flags36 = op::Flags36::get(options);
  if (request.resizable && request.bars_allowed) {
    ShowScrollBar(handle, SB_HORZ, plan.horizontal_bar ? TRUE : FALSE);
    ShowScrollBar(handle, SB_VERT, plan.vertical_bar ? TRUE : FALSE);
  }
  // Only the two bar bits change: 0x58 with just the horizontal bar planned becomes 0x48. The plan
  // is recorded even where the bars themselves were not touched.
  flags36 = static_cast<std::uint8_t>((flags36 & ~(kHorizontalBarShown | kVerticalBarShown)) |
                                      (plan.horizontal_bar ? kHorizontalBarShown : 0) |
                                      (plan.vertical_bar ? kVerticalBarShown : 0));
  op::Flags36::put(options, flags36);

  // The client rectangle with the bars (the frame adjustment does not count them).
  RECT rect{plan.left, plan.top, plan.left + plan.width, plan.top + plan.height};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE));
  const DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_EXSTYLE));
  // The menu bar counts from the start: a new window gets its menu after it is sized.
  const bool with_menu = fx::MenuRows::get(fixed) != 0 && op::ShowMode::get(options) != op::kPopupMenuShow;
  AdjustWindowRectEx(&rect, style, with_menu ? TRUE : FALSE, ex_style);
  if (mode != 0) {
    // The rectangle has just grown by the frame, so a client area at 0 has a negative top and
    // left. Shifting by that amount, for a top of -31 down by 31, keeps the size and brings the
    // frame into view.
    if (rect.top < 0) OffsetRect(&rect, 0, -rect.top);
    if (rect.left < 0) OffsetRect(&rect, -rect.left, 0);
    if (with_menu) ++rect.bottom;
  }
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  int left = rect.left;
  int top = rect.top;
  HWND parent = GetParent(handle);
  if (parent != nullptr && parent == state().foreign_parent) {
    RECT area;
    // In the foreign parent the window takes the full width and everything below its planned top:
    // in an area of 800 by 600 with top 20 it becomes 800 by 580 at left 0.
    GetClientRect(parent, &area);
    width = area.right;
    height = area.bottom - top;
    left = 0;
  } else {
    HWND status = GetDlgItem(handle, kStatusBarId);
    if (mode != 0 && status != nullptr) {
      RECT bar;
      GetWindowRect(status, &bar);
      // The bar lies inside the client area, so the window grows by its height to leave the
      // planned rows free.
      height += bar.bottom - bar.top;
    }
    RECT now;
    GetWindowRect(handle, &now);
    // MoveWindow takes a child's place relative to its parent's client area, while GetWindowRect
    // answers in screen coordinates. The 2 maps both corners of the rectangle.
    if ((style & WS_CHILD) != 0 && parent != nullptr) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&now), 2);
    if (mode == 2) {
      left = now.left;
      top = now.top;
    }
    if (same_width) width = now.right - now.left;
    if (plan.centre_in_owner) {
      HWND owner = owner_handle(2);
      if (owner != nullptr) {
        RECT area;
        GetClientRect(owner, &area);
        // The owner's area is brought into the coordinates MoveWindow will use: the parent's for a
        // child, the screen's for others. With an area from 100 to 900 and a width of 300, left
        // becomes 100 + (800 - 300) / 2 = 350.
        MapWindowPoints(owner, (style & WS_CHILD) != 0 ? parent : nullptr, reinterpret_cast<POINT*>(&area), 2);
        left = area.left + (area.right - area.left - width) / 2;
        top = area.top + (area.bottom - area.top - height) / 2;
      } else {
        left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
      }
    } else if (plan.centre_on_screen) {
      left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
      top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
  }
  MoveWindow(handle, left, top, width, height, TRUE);
  // A status bar places itself along the bottom edge when it gets WM_SIZE, and needs no values
  // with it.
  if (HWND status = GetDlgItem(handle, kStatusBarId); status != nullptr) SendMessageA(status, WM_SIZE, 0, 0);
  if (mode != 0 && shape.type != 'v' && shape.type != 'h') {
    const bool minimum = (op::Flags32::get(options) & op::kMinimumSize) != 0;
    // Width in the low word, height in the high word: 640 by 480 is stored as 0x01E00280. Without
    // the minimum-size option 0 is stored, which clears an earlier value.
    const LONG_PTR track = minimum ? static_cast<LONG_PTR>((width & 0xFFFF) | ((height & 0xFFFF) << 16)) : 0;
    SetWindowLongPtrA(handle, GWLP_USERDATA, track);
  }
  RECT client;
  // Measured again because Windows may have limited the size asked for; the record then holds the
  // cells that are really visible.
  GetClientRect(handle, &client);
  const std::int16_t old_columns = fx::VisibleColumns::get(fixed);
  const std::int16_t old_rows = fx::VisibleRows::get(fixed);
  const std::int16_t columns = visible_columns_of(cell, client.right);
  const std::int16_t rows = visible_rows_of(cell, client.bottom);
  fx::VisibleColumns::put(fixed, columns);
  fx::VisibleRows::put(fixed, rows);
  // A panel that was exactly as wide as the visible part follows it, a wider one keeps its size.
  // When 80 visible columns become 76, a panel of 80 becomes 76 and one of 120 stays 120. The old
  // values must be read before the new ones are stored.
  if (fx::PanelColumns::get(fixed) == old_columns) fx::PanelColumns::put(fixed, columns);
  if (fx::PanelRows::get(fixed) == old_rows) fx::PanelRows::put(fixed, rows);
  renew_capture_after_size();
  state().panel_window = kept_cell;
  return 0;
}

// Puts the record's title on the window, and on the tab when the window is a tab page; no icon is
// set. With a title length of 0 the present text stays.
int OsPanelWindows::set_panel_icon() {
  HWND handle = current_window();
  if (handle == nullptr) return 0;
  if (window_record::TitleLength::get(runtime_context().window.record) > 0) {
    const std::string title = record_title();
    send_control_message(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
    if (current_is_tab_page()) set_tab_label(handle, title);
  }
  return 0;
}

int OsPanelWindows::apply_show_mode(std::uint8_t letter) {
  HWND handle = current_window();
  if (handle == nullptr) return 0;
  // Returns before EnableWindow, so hiding leaves the enabled state as it was.
  if (letter == op::kHiddenShow) {
    ShowWindow(handle, SW_HIDE);
    return 0;
  }
  if (letter == 'i') {
    ShowWindow(handle, SW_MINIMIZE);
  } else if (letter == 'a') {
    ShowWindow(handle, SW_SHOWMAXIMIZED);
  } else {
    ShowWindow(handle, SW_SHOWNORMAL);
    if ((option_own() & 8) != 0) bring_to_foreground(handle);
  }
  // Letter 'g' shows the window without enabling it; a window disabled before stays disabled.
  if (letter != 'g') EnableWindow(handle, TRUE);
  if (letter == 'q' || letter == 'r') set_minmax_boxes(handle, letter);
  return 0;
}

int OsPanelWindows::trim_system_menu(std::uint8_t flags) {
  HWND handle = current_window();
  if (handle == nullptr) return 0;
  // The menu is first put back to the standard one, so the flags state the whole result and do not
  // add to earlier calls: 0x22 removes Move and Close, and 0x20 afterwards brings Move back. The
  // handle must be fetched after this, as the reset discards the former menu.
  GetSystemMenu(handle, TRUE);
  HMENU menu = GetSystemMenu(handle, FALSE);
  // Bit 0x01 also has a counterpart in the window procedure, which swallows SC_RESTORE while it is
  // set; keep the two in step.
  constexpr struct {
    std::uint8_t bit;
    UINT command;
  } kTrims[] = {{0x01, SC_RESTORE}, {0x02, SC_MOVE},     {0x04, SC_SIZE},
                {0x08, SC_MINIMIZE}, {0x10, SC_MAXIMIZE}, {0x20, SC_CLOSE}};
  for (const auto& trim : kTrims) {
    if ((flags & trim.bit) != 0 && menu != nullptr) DeleteMenu(menu, trim.command, MF_BYCOMMAND);
  }
  if (window_style_for_type(current_shape()) == kOverlappedStyle) {
    // Both boxes are switched on first and then removed by their bits, so a bit that is no longer
    // set gives its box back.
    LONG_PTR style = GetWindowLongPtrA(handle, GWL_STYLE) | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    if ((flags & 0x08) != 0) style &= ~static_cast<LONG_PTR>(WS_MINIMIZEBOX);
    if ((flags & 0x10) != 0) style &= ~static_cast<LONG_PTR>(WS_MAXIMIZEBOX);
    SetWindowLongPtrA(handle, GWL_STYLE, style);
  }
  repaint_frame(handle);
  return 0;
}

int OsPanelWindows::create_status_bar() {
  HWND handle = current_window();
  // A second call finds the bar by its id and leaves it, so the window has at most one from here.
  if (handle == nullptr || GetDlgItem(handle, kStatusBarId) != nullptr) return 0;
  DWORD style = WS_CHILD | WS_VISIBLE;
  if (window_style_for_type(current_shape()) == kOverlappedStyle) style |= SBARS_SIZEGRIP;
  // For a child window the menu argument carries the child id. The zero size is enough because
  // size_panel_window sends the bar WM_SIZE.
  CreateWindowExA(0, STATUSCLASSNAMEA, "", style, 0, 0, 0, 0, handle,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBarId)),
                  static_cast<HINSTANCE>(runtime_module_instance()), nullptr);
  return 0;
}

// Takes care of the menu, the tab page, the focus and the process-wide handle cells before the
// window goes, and clears the record's handle last. Calling it again does nothing, since the
// handle is then null.
int OsPanelWindows::destroy_panel_window() {
  HWND handle = current_window();
  if (handle == nullptr) return 0;
  const CurrentWindow& window = runtime_context().window;
  // With owner -1 the halves are a window handle of another program and must not reach
  // DestroyMenu.
  if (fx::MenuRows::get(window.fixed) != 0 && fx::Owner::get(window.fixed) != -1) {
    HMENU menu = current_menu_halves();
    // Detached first because DestroyWindow would destroy a menu still attached, which is dealt
    // with here.
    if (GetMenu(handle) == menu) SetMenu(handle, nullptr);
    destroy_panel_menu();
    // Destroyed here only when destroy_panel_menu left the same handle in the record, so a handle
    // it already cleared is not destroyed twice.
    if (current_menu_halves() == menu && menu != nullptr) {
      DestroyMenu(menu);
      store_menu_halves(nullptr);
    }
  }
  HWND foreign = static_cast<HWND>(state().foreign_parent);
  // When the host owns the windows, one inside its parent is only forgotten by the record; the
  // window itself stays for the host to destroy.
  if (foreign != nullptr && state().host_owns_windows && IsChild(foreign, handle)) {
    store_current_window(nullptr);
    return 0;
  }
  if (current_is_tab_page()) remove_tab_page(handle);
  if (fx::Owner::get(window.fixed) == 0 && IsWindowVisible(handle)) {
    HWND owner = owner_handle(2);
    if (owner == nullptr) owner = GetWindow(handle, GW_OWNER);
    // The focus is handed on while the window still exists, and only when it sits in one of its
    // children; a focus elsewhere is not disturbed.
    if (owner != nullptr && GetFocus() != nullptr && IsChild(handle, GetFocus())) SetFocus(owner);
  }
  // The cells are emptied before the destruction, so that handlers running during it do not find
  // the dying window there. The record names it until DestroyWindow returns.
  if (state().panel_window == handle) state().panel_window = nullptr;
  if (state().caption_active == handle) state().caption_active = nullptr;
  if (state().foreign_owned == handle) state().foreign_owned = nullptr;
  DestroyWindow(handle);
  store_current_window(nullptr);
  forget_closed_tab_window();
  return 0;
}

// Brings the handle cell in line with the current record. Must follow when a record gets its
// window, as begin_panel_drawing compares the two.
int OsPanelWindows::refresh_current_hwnd() {
  const bool none = runtime_context().window.record == nullptr || current_show_mode() == op::kNoOsWindow;
  state().panel_window = none ? nullptr : current_window();
  return 0;
}

}  // namespace

void* owner_window_handle(int mode) { return owner_handle(mode); }

void* current_window_handle() { return current_window(); }

void reveal_panel_window() {
  HWND handle = current_window();
  if (handle == nullptr) return;
  const std::uint8_t show = op::ShowMode::get(runtime_context().window.options);
  // A window already visible is left alone, so one the user minimised or maximised does not jump
  // back to its first state.
  if (show != op::kHiddenShow && !IsWindowVisible(handle)) panel_windows().apply_show_mode(show);
}

void redraw_window_menu() {
  HWND handle = current_window();
  if (handle == nullptr || GetMenu(handle) == nullptr) return;
  state().menu_changing = true;
  DrawMenuBar(handle);
  state().menu_changing = false;
}

bool track_window_popup_menu(std::int32_t x, std::int32_t y) {
  HWND handle = current_window();
  HMENU menu = current_menu_halves();
  if (handle == nullptr || IsMenu(menu) == FALSE) return false;
  POINT at{x, y};
  // The point counts from the owner's client area and is turned into screen coordinates for
  // TrackPopupMenu; without an owner it is taken as a screen point.
  if (HWND owner = owner_handle(0); owner != nullptr) ClientToScreen(owner, &at);
  // Without TPM_RETURNCMD the choice arrives as a WM_COMMAND posted to the window.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, handle, nullptr);
  MSG waiting;
  // Only looks: the WM_COMMAND stays queued for the window procedure to handle. Closing the menu
  // without a choice posts none, which gives false.
  return PeekMessageA(&waiting, handle, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) != FALSE;
}

bool window_under_foreign_parent() {
  HWND handle = current_window();
  return handle != nullptr && state().foreign_parent != nullptr && GetParent(handle) == state().foreign_parent;
}

void update_panel_window(bool first_show) {
  HWND handle = current_window();
  if (handle == nullptr) return;
  // A page conversed is the page on the screen, whichever tab was chosen before.
  show_tab_page();
  update_window(handle);
  // The low byte of the version is the major number. Clearing the two flags makes focus frames and
  // underlined access keys show at once instead of after the first key press.
  if (first_show && LOBYTE(LOWORD(GetVersion())) >= 5) {
    SendMessageA(handle, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
  }
}

int activate_panel_window() {
  HWND handle = current_window();
  if (handle == nullptr || current_show_mode() == op::kNoOsWindow) return 0;
  // Another child's caption is drawn inactive before this window is activated; its own is drawn
  // active below only when it has an owner.
  if (state().caption_active != nullptr && state().caption_active != handle) set_child_caption_active(nullptr);
  SetActiveWindow(handle);
  show_tab_page();
  if (fx::Owner::get(runtime_context().window.fixed) != 0) {
    BringWindowToTop(handle);
    set_child_caption_active(handle);
  }
  return 0;
}

int bring_panel_to_front() {
  HWND handle = current_window();
  if (handle == nullptr || current_show_mode() == op::kNoOsWindow) return 0;
  // A plain request without the joined input of bring_to_foreground, so Windows may refuse it
  // while another program is in front.
  SetForegroundWindow(handle);
  BringWindowToTop(handle);
  return 0;
}

int fill_panel_background() {
  HWND handle = current_window();
  if (handle == nullptr || current_show_mode() == op::kNoOsWindow) return 0;
  if (current_print_mode() == print_mode::kPrintingPanel) return 0;
  // Through the shared context: inside a paint it is the paint's, clipped to what was
  // uncovered, so the panels drawn after it are not wiped outside that.
  HDC own = nullptr;
  SharedDcSwap held;
  // A device context is taken here only when none is shared yet, and own remembers that. At the
  // end the former shared context is put back before this one is released, so the shared cell does
  // not name a released one.
  if (shared_window_dc() == nullptr) {
    own = GetDC(handle);
    if (own == nullptr) return 0;
    held = hold_shared_dc(own);
  }
  HDC dc = static_cast<HDC>(shared_window_dc());
  RECT client;
  GetClientRect(handle, &client);
  const std::uint8_t colour = op::ColourId::get(runtime_context().window.options);
  if (colour_background_style(colour, 'b') == 'g') {
    fill_gradient_in(dc, FrameRect{client.left, client.top, client.right, client.bottom}, colour, 0);
  } else {
    const GdiHandle brush = colour_brush(colour, 'b');
    // The null brush means no background of its own, and what is on the window stays.
    if (brush != null_brush()) FillRect(dc, &client, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(brush)));
  }
  if (own != nullptr) {
    restore_shared_dc(held);
    ReleaseDC(handle, own);
  }
  return 0;
}

// Taking a window's device context costs more than drawing a text in it.
int begin_panel_drawing() {
  HWND handle = current_window();
  // While size_panel_window has emptied the handle cell the comparison fails, so no context is
  // taken in that time.
  if (handle == nullptr || current_show_mode() == op::kNoOsWindow || state().panel_window != handle) return 0;
  return acquire_window_dc();
}

void end_panel_drawing(int took) { release_window_dc(took); }

bool window_classes_registered() { return state().classes_registered; }

// The windows still open are destroyed (the classes cannot go while they exist), and what
// their destruction posted is served before the classes go.
void destroy_remaining_windows() {
  // The handles are taken first: a window's own procedure may change the pool as it goes.
  std::vector<HWND> handles;
  std::uint32_t left = 0;
  for (std::uint8_t* record = next_window_record(nullptr, left); record != nullptr;
       record = next_window_record(record, left)) {
    if (HWND handle = record_window(record); handle != nullptr) handles.push_back(handle);
  }
  for (HWND handle : handles) {
    // Destroying a window takes its children and the windows it owns with it, so a handle
    // collected earlier may already be gone.
    if (IsWindow(handle)) DestroyWindow(handle);
  }
  MSG message;
  // The limit of 1000 rounds ends the loop even when handlers keep posting new messages.
  for (int round = 0; round < 1000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++round) {
    if (message.message == WM_QUIT) break;
    DispatchMessageA(&message);
  }
  state().panel_window = nullptr;
  // The next window created counts as the first again and measures the combo-box height anew.
  state().first_window_made = false;
}

void install_panel_windows() {
  // Static so that the installed object outlives this call.
  static OsPanelWindows windows;
  install<PanelWindows>(windows);
}

}  // namespace wdx
