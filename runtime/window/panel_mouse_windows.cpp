// Left and right clicks on a panel window's own surface and its wheel. A click becomes a next
// field and a pending key for the conversation (-10 a click, -12 a double click standing for
// Enter, -11 and -13 right clicks, an icon's own key); the wheel scrolls through the scroll
// handling. Settled here: a click on an icon that has no key of its own gives the click key,
// so that the field it moved to is taken up; the first enterable member of a group is the
// first in field order; with ?NOJ bit value 4 the window's other panels are looked at under a
// button-up on no field, and only the panel loaded last that has a field there counts: its
// field sends its help key when the rule for it holds, and otherwise the click stays a click on
// no field (a field number of another panel would name a field of the conversing one).
#include <windows.h>
#include <shellapi.h>
#include <windowsx.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/installed.h"
#include "runtime/config/option_cache.h"
#include "runtime/common/converse_block.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/click_conversation.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/edit_popup_menu.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_text.h"
#include "runtime/window/field_text_device.h"
#include "runtime/window/field_text_state.h"
#include "runtime/window/field_drag.h"
#include "runtime/window/item_drag_hook.h"
#include "runtime/window/mouse_capture_messages.h"
#include "runtime/window/panel_mouse.h"
#include "runtime/window/shell_open.h"
#include "runtime/window/panel_window_frames.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/window_event_hooks.h"
#include "runtime/window/window_later_messages.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_message_handlers.h"
#include "runtime/window/window_panel_search.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace fx = window_fixed;
namespace ck = converse_key;

enum ClickMode : int { kDown = 0, kUp = 1, kDoubleClick = 2, kChildDown = 3 };

constexpr std::uint8_t kNoFieldWhenGroupHasNone = 0x02;  // attributes 38
constexpr std::uint8_t kReturnOnRightClick = 0x02;       // attributes 48
constexpr std::uint8_t kHelpAsIconLink = 0x04;           // attributes 52
constexpr int kMarkedByControl = 0x800;
constexpr std::size_t kMostWideCharacters = 500;
constexpr std::int16_t kClickOtherPanels = 0x04;  // ?NOJ

PanelMouseState& mouse() { return window_layer_state().panel_mouse; }
ClickConversation& conversation() { return *installed<ClickConversation>(); }

bool has_panel() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel.has_image;
}

// Clicks are placed only on a window that shows a row of a panel.
bool shows_panel() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  return fixed != nullptr && fx::VisibleRows::get(fixed) >= 1 && has_panel();
}

std::int16_t panel_word(std::int16_t (*read)(const std::uint8_t*)) {
  const CurrentPanel& panel = runtime_context().panel;
  return has_panel() ? read(panel.block + panel.fixed) : 0;
}

bool no_field_mode() {
  const std::uint8_t* options = runtime_context().window.options;
  return options != nullptr && window_options::NoField::get(options) != 0;
}

std::int16_t current_number() {
  const FieldPlace place = current_field_place();
  return place.own.at != 0 ? get<fb::Number>(place.own.s1) : 0;
}

// The current field's facts a click reads; an occurrence takes its member's.
struct ClickedField {
  std::int16_t number = 0;
  std::uint8_t kind = 0;
  std::int16_t key = 0;  // base word 17: an icon's or button's key
  std::int16_t group = 0, repeat_group = 0;
  std::int16_t row = 0, column = 0;
  std::uint8_t flags38 = 0, flags48 = 0, flags52 = 0;
};

ClickedField clicked_field() {
  const FieldPlace place = current_field_place();
  ClickedField field;
  if (place.own.at == 0) return field;
  field.number = get<fb::Number>(place.own.s1);
  field.key = get<fb::HelpKey>(place.definition.s1);
  field.group = get<fb::GroupId>(place.definition.s1);
  field.repeat_group = get<fb::RepeatGroupId>(place.definition.s1);
  field.row = get<fb::Row>(place.own.s1);
  field.column = get<fb::Column>(place.own.s1);
  field.kind = get<fa::ControlKind>(place.definition.s2);
  field.flags38 = get<fa::Flags38>(place.definition.s2);
  field.flags48 = get<fa::Flags48>(place.definition.s2);
  field.flags52 = get<fa::Flags52>(place.definition.s2);
  return field;
}

bool display_only() { return get_entry_protection() == static_cast<char>(fa::kDisplayOnly); }

// An icon's key that the panel or its keys take stands for an override move to it.
bool key_moves_with_override(std::int16_t key, std::int16_t previous_key) {
  if (key == 0) return false;
  return key == panel_word(panel_fixed::OverrideKey::get) || key == panel_word(panel_fixed::HelpKey::get) ||
         key == previous_key || (map_key_to_control(key) & kMarkedByControl) != 0;
}

// Step 7: where a click on another field sends the conversation; false when the field counts
// as none.
bool choose_next_field(const ClickedField& field, bool other_window, std::int16_t previous_key) {
  ConverseWaitState& cells = converse_wait_state();
  std::int16_t next = 0;
  if (display_only()) {
    if (field.group != 0) {
      next = first_enterable_group_member(field.group);
      if (next == 0 && (field.flags38 & kNoFieldWhenGroupHasNone) != 0) return false;
    }
  } else {
    next = field.number;
  }
  if (next == 0) return true;
  if (!other_window && field.kind == field_kind::kPicture && key_moves_with_override(field.key, previous_key)) {
    next = static_cast<std::int16_t>(-next);
  }
  cells.next_field = next;
  return true;
}

// Step 8: an icon presses and releases as a button does.
void click_icon(const ClickedField& field, int mode) {
  PanelMouseState& state = mouse();
  ConverseWaitState& cells = converse_wait_state();
  if (mode == kDoubleClick) {
    state.double_click = true;
    return;
  }
  if (mode == kDown) conversation().show_icon_picture(1);
  if (mode != kUp) return;
  const bool keyed_display_only = field.key != 0 && display_only();
  if (state.double_click) {
    state.double_click = false;
    if (!keyed_display_only) cells.key = ck::kDoubleClick;
    return;
  }
  conversation().show_icon_picture(0);
  if (keyed_display_only) {
    cells.key = ck::kProtectedButton;
    cells.event_value = field.key;
    cells.event_field = field.number;
  } else {
    cells.key = field.key != 0 ? field.key : ck::kNextField;
  }
  if ((field.flags52 & kHelpAsIconLink) != 0) open_icon_link();
}

void click_surface(int mode) {
  PanelMouseState& state = mouse();
  if (mode == kDoubleClick) {
    state.double_click = true;
  } else if (mode == kUp) {
    converse_wait_state().key = state.double_click ? ck::kDoubleClick : ck::kNextField;
    tell_item_drag(state.double_click ? item_drag::kDoubleClickRelease : item_drag::kRelease);
    state.double_click = false;
  }
}

// A button-up on no field of the conversing panel: the field under the mouse on the window's
// panel loaded last that has one there. A custom entry field that is display-only, has program
// control 's' and a help key sends that key at once; true when it did. The panel and field
// current before are current again.
bool send_other_panel_help_key(ContentPoint point) {
  const CurrentPanel kept = runtime_context().panel;
  const CurrentField kept_field = runtime_context().field;
  bool sent = false;
  for (const PanelName& name : window_panels_last_loaded_first()) {
    if (kept.block != nullptr && std::memcmp(name.data(), kept.block + panel_block::Name::offset, name.size()) == 0) {
      continue;
    }
    if (select_panel_by_name(name.data()) != 0 || !has_panel() || field_under_mouse(point) == 0) continue;
    const ClickedField found = clicked_field();
    const bool selects = get<fa::ProgramControl>(current_field_place().definition.s2) == 's';
    if (found.kind == field_kind::kNone && display_only() && selects && found.key != 0) {
      converse_wait_state().key = found.key;
      sent = true;
    }
    break;
  }
  runtime_context().panel = kept;
  runtime_context().field = kept_field;
  return sent;
}

// The window of the message may take over the conversation: its panel becomes current.
bool enter_window_for_click(HWND window) {
  if (enter_event_window(window_value(window)) == 0) return false;
  converse_wait_state().panel_switch = current_window_id();
  std::uint8_t panel_name[kWindowNameSize];
  std::memcpy(panel_name, runtime_context().window.options + window_options::PanelName::offset, kWindowNameSize);
  if (select_panel_by_name(panel_name) != 0) runtime_context().panel = CurrentPanel{};
  return true;
}

// Pops what was pushed for another window, or makes the remembered field current again.
class ClickContext {
 public:
  explicit ClickContext(bool pushed) : pushed_(pushed) {}
  ~ClickContext() {
    if (pushed_) {
      pop_runtime_context();
    } else if (previous_ > 0) {
      select_field(previous_);
    } else {
      clear_current_field();
    }
  }
  ClickContext(const ClickContext&) = delete;
  ClickContext& operator=(const ClickContext&) = delete;
  void remember(std::int16_t previous) { previous_ = previous; }

 private:
  bool pushed_;
  std::int16_t previous_ = 0;
};

void on_panel_click(HWND window, LPARAM position, int mode) {
  PanelMouseState& state = mouse();
  if (mode == kDown && GetParent(window) != nullptr) child_activated(window, window);
  if (mode == kUp && !state.button_down) return;
  POINT point{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  if (!route_click_under_capture(window, point, mode == kUp)) return;
  // Under a capture that holds the pointer the click is the capture's, not a field's.
  const bool finds_field = !capture_holds_pointer();
  const bool other_window = window_value(window) != current_record_window();
  if (other_window && !enter_window_for_click(window)) return;
  ClickContext context(other_window);
  if (!other_window) close_combo_dropdown();
  const ClickedField before = clicked_field();
  context.remember(before.number);
  const std::int16_t previous_key = no_field_mode() ? 0 : before.key;
  state.button_down = mode != kUp;

  std::int16_t field = 0;
  if (shows_panel()) {
    const ContentPoint at = mouse_to_panel_pixels(point.x, point.y);
    if (finds_field) field = field_under_mouse(at);
    if (finds_field && field == 0 && mode == kUp && (option_noj() & kClickOtherPanels) != 0 &&
        send_other_panel_help_key(at)) {
      return;
    }
  }
  const ClickedField clicked = field != 0 ? clicked_field() : ClickedField{};
  const bool moves = field != 0 && (field != before.number || other_window) && !no_field_mode();
  if (moves && mode != kDown && !choose_next_field(clicked, other_window, previous_key)) field = 0;
  if (field != 0 && clicked.kind == field_kind::kPicture && get_display_protection() != static_cast<char>(fa::kGreyed)) {
    click_icon(clicked, mode);
    return;
  }
  click_surface(mode);
}

// The menu handle kept in the current window's record, 0 none.
std::uint64_t window_menu_handle() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  if (fixed == nullptr) return 0;
  return static_cast<std::uint64_t>(fx::MenuHandleLow::get(fixed)) |
         (static_cast<std::uint64_t>(fx::MenuHandleHigh::get(fixed)) << 32);
}

// The window's own menu (level 1) or its parent's (level 2) shown where the user clicked.
void show_window_menu_at(HWND window, int level, POINT client_point) {
  std::uint64_t menu = 0;
  if (level == 1) {
    menu = window_menu_handle();
  } else if (push_runtime_context(window_value(GetParent(window))) == 0) {
    menu = window_menu_handle();
    pop_runtime_context();
  }
  if (menu == 0) return;
  ClientToScreen(window, &client_point);
  TrackPopupMenu(reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(menu)), TPM_RIGHTBUTTON, client_point.x,
                 client_point.y, 0, window, nullptr);
}

char process_right_click_mode() {
  PanelMouseState& state = mouse();
  if (state.right_click_mode == 0) state.right_click_mode = right_click_mode(charset_mode(), option_cus());
  return state.right_click_mode;
}

// 0: the conversation takes right clicks itself; 1 and 2: the window's parent or grandparent
// is the foreign parent window; -1: the click is not the runtime's.
int right_click_level(HWND window, std::uint8_t click_ends, char mode) {
  if (click_ends == 'r' || click_ends == 'o' || mode == 'y') return 0;
  HWND foreign = static_cast<HWND>(window_layer_state().panel_windows.foreign_parent);
  if (foreign == nullptr) return -1;
  HWND parent = GetParent(window);
  if (parent == nullptr) return -1;
  if (parent == foreign) return 1;
  return GetParent(parent) == foreign ? 2 : -1;
}

namespace {

// The panel column under a content point, counted from the current panel's origin.
int panel_column_at(ContentPoint at) {
  const CurrentPanel& panel = runtime_context().panel;
  const std::int16_t origin = panel_fixed::OriginColumn::get(panel.block + panel.fixed);
  return cell_of(at, current_click_scale()).column - origin;
}

// A split capture ignores right clicks outside its zone.
bool outside_split_capture_zone(POINT point) {
  const MouseCaptureState& capture = window_layer_state().mouse_capture;
  if (capture.mode != capture_mode::kSplit) return false;
  return point.x < 0 || point.x >= capture.zone.width || point.y < 0 || point.y >= capture.zone.height;
}

// A right click on none of the conversing panel's fields may fall on a field the runtime draws
// on another of the window's panels, the last loaded first: that field gets the edit menu, with
// no current field since it is not the conversing panel's.
void popup_on_other_panel(HWND window, POINT point, ContentPoint at) {
  const CurrentPanel kept = runtime_context().panel;
  const CurrentField kept_field = runtime_context().field;
  for (const PanelName& name : window_panels_last_loaded_first()) {
    if (kept.block != nullptr && std::memcmp(name.data(), kept.block + panel_block::Name::offset, name.size()) == 0) {
      continue;
    }
    if (select_panel_by_name(name.data()) != 0 || !has_panel() || field_under_mouse(at) == 0) continue;
    if (clicked_field().kind == field_kind::kNone) edit_popup_menu(window, point.x, point.y, 0, panel_column_at(at));
    break;
  }
  runtime_context().panel = kept;
  runtime_context().field = kept_field;
}

}  // namespace

int on_panel_right_click(HWND window, LPARAM position, int mode) {
  const ConverseArea names = runtime_context().converse.names_area();
  if (names.at == nullptr) return 0;
  const std::uint8_t click_ends = names.get<converse_names::ClickEnds>();
  const char letter = conversation_right_click_mode(process_right_click_mode(), click_ends);
  const int level = right_click_level(window, click_ends, letter);
  if (level < 0 || window_value(window) != current_record_window()) return 0;
  PanelMouseState& state = mouse();
  const POINT point{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  if (outside_split_capture_zone(point)) return 0;
  ClickContext context(false);
  context.remember(current_number());
  std::int16_t field = 0;
  ContentPoint at;
  if (shows_panel()) {
    at = mouse_to_panel_pixels(point.x, point.y);
    // Under a capture that holds the pointer the click is the capture's, not a field's.
    if (!capture_holds_pointer()) field = field_under_mouse(at);
  }
  conversation().set_right_click_field(field);
  ConverseWaitState& cells = converse_wait_state();
  if (mode == kChildDown) {
    if (field == 0 || (clicked_field().flags48 & kReturnOnRightClick) == 0) return 0;
    cells.key = ck::kRightClick;
    return 1;
  }
  if (mode == kDoubleClick) {
    state.right_double_click = true;
    return 1;
  }
  if (letter == 'y') {
    // The edit menu of a field the runtime draws, with the panel column under the mouse.
    if (mode == kUp && field != 0 && clicked_field().kind == field_kind::kNone) {
      edit_popup_menu(window, point.x, point.y, field, panel_column_at(at));
    } else if (mode == kUp && field == 0 && shows_panel() && !capture_holds_pointer()) {
      popup_on_other_panel(window, point, at);
    }
    return 0;
  }
  if (level == 0) {
    cells.key = state.right_double_click ? ck::kRightButtonUp : ck::kRightClick;
    state.right_double_click = false;
  } else if (!state.right_double_click && field == 0) {
    show_window_menu_at(window, level, point);
  }
  return 1;
}

// The vertical bar a wheel turn moves for the current field: its own, its repeat group's, or
// that of the first repeat group whose frame holds it; 0 the window's own bar.
std::int16_t repeat_group_bar_over(const ClickedField& field) {
  const std::uint32_t start = area_start(ImageArea::repeat_groups);
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::repeat_groups, offset)) != 0;
       offset += length) {
    const RecordPlace group = record_place(start + offset);
    const int row = get<repeat_fixed::Row>(group.s1), column = get<repeat_fixed::Column>(group.s1);
    const int rows = get<repeat_fixed::Height>(group.s1) / 10, columns = get<repeat_fixed::Width>(group.s1) / 10;
    if (field.row >= row && field.row < row + rows && field.column >= column && field.column < column + columns) {
      return get<repeat_fixed::VerticalBar>(group.s1);
    }
  }
  return 0;
}

std::uint64_t wheel_target_control() {
  if (no_field_mode() || !has_panel()) return 0;
  const ClickedField field = clicked_field();
  if (field.number == 0) return 0;
  if (field.kind == field_kind::kVerticalBar) return current_control_handle();
  std::int16_t bar = 0;
  if (field.repeat_group != 0) {
    const CurrentRecord kept = runtime_context().repeat_group;
    if (select_repeat_group(field.repeat_group) == 0) {
      bar = get<repeat_fixed::VerticalBar>(record_place(runtime_context().repeat_group.record).s1);
    }
    runtime_context().repeat_group = kept;
  } else {
    bar = repeat_group_bar_over(field);
  }
  if (bar == 0) return 0;
  const CurrentField kept = runtime_context().field;
  const std::uint64_t control = select_field(bar) == 0 ? current_control_handle() : 0;
  runtime_context().field = kept;
  return control;
}

void scroll_once(HWND window, WPARAM code, std::uint64_t control) {
  LRESULT ignored = 0;
  on_scroll_bar(window, WM_VSCROLL, code, static_cast<LPARAM>(control), ignored);
}

void on_mouse_wheel(HWND window, WPARAM wparam) {
  const int steps = wheel_steps(mouse().wheel_remainder, static_cast<std::int16_t>(HIWORD(wparam)));
  if (steps == 0) return;
  const std::uint64_t control = wheel_target_control();
  const WPARAM code = steps > 0 ? SB_LINEUP : SB_LINEDOWN;
  for (int i = 0; i < (steps > 0 ? steps : -steps); ++i) scroll_once(window, code, control);
  scroll_once(window, SB_ENDSCROLL, control);
}

struct MouseRoute {
  UINT message;
  bool (*handle)(const MSG&, LRESULT&);
};

std::int32_t visible_pixel_rows() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  return fixed != nullptr ? cell_conversions().rows(window_fixed::VisibleRows::get(fixed)) : 0;
}

// Under a capture a press past the visible rows may grab the split line; a press on a shown
// frame is the drag layer's alone.
void on_panel_mouse_down(HWND window, LPARAM position) {
  const int x = GET_X_LPARAM(position), y = GET_Y_LPARAM(position);
  note_capture_press(x, y);
  if (capture_holds_pointer() && (y < 0 || y >= visible_pixel_rows())) {
    split_mouse_down(y);
  } else {
    const bool frame_before = drag_frame_shown();
    drag_mouse_down(x, y);
    if (frame_before && drag_frame_shown()) return;
  }
  on_panel_click(window, position, kDown);
}

bool mouse_move(const MSG& m, LRESULT& answer) {
  answer = 0;
  return on_panel_mouse_move(m.hwnd, m.wParam, GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)) != 0;
}
bool left_down(const MSG& m, LRESULT& answer) {
  on_panel_mouse_down(m.hwnd, m.lParam);
  answer = 0;
  return true;
}
bool left_up(const MSG& m, LRESULT& answer) {
  on_panel_click(m.hwnd, m.lParam, kUp);
  answer = 0;
  return true;
}
bool left_double(const MSG& m, LRESULT& answer) {
  on_panel_click(m.hwnd, m.lParam, kDoubleClick);
  answer = 0;
  return true;
}
bool right_up(const MSG& m, LRESULT& answer) {
  answer = 0;
  return on_panel_right_click(m.hwnd, m.lParam, kUp) != 0;
}
bool right_double(const MSG& m, LRESULT& answer) {
  answer = 0;
  return on_panel_right_click(m.hwnd, m.lParam, kDoubleClick) != 0;
}
bool parent_notify(const MSG& m, LRESULT& answer) {
  answer = 0;
  return LOWORD(m.wParam) == WM_RBUTTONDOWN && on_panel_right_click(m.hwnd, m.lParam, kChildDown) != 0;
}
bool wheel(const MSG& m, LRESULT& answer) {
  on_mouse_wheel(m.hwnd, m.wParam);
  answer = 0;
  return true;
}

constexpr std::array kMouseRoutes = std::to_array<MouseRoute>({
    {WM_MOUSEMOVE, mouse_move},
    {WM_LBUTTONDOWN, left_down},
    {WM_LBUTTONUP, left_up},
    {WM_LBUTTONDBLCLK, left_double},
    {WM_RBUTTONUP, right_up},
    {WM_RBUTTONDBLCLK, right_double},
    {WM_PARENTNOTIFY, parent_notify},
    {WM_MOUSEWHEEL, wheel},
});

// The prefix extents of a wide run in the shared device context with the current font.
std::vector<std::int32_t> prefix_extents(const wchar_t* text, std::size_t length) {
  std::vector<std::int32_t> extents(length, 0);
  if (length == 0) return extents;
  SharedDcHold shared;
  HDC dc = static_cast<HDC>(shared.get());
  if (dc == nullptr) return extents;
  const int saved = SaveDC(dc);
  select_current_font(dc);
  std::vector<INT> partial(length, 0);
  SIZE total{};
  if (GetTextExtentExPointW(dc, text, static_cast<int>(length), 0, nullptr, partial.data(), &total) != 0) {
    for (std::size_t i = 0; i < length; ++i) extents[i] = partial[i];
  }
  RestoreDC(dc, saved);
  return extents;
}

}  // namespace

std::size_t char_index_at_mouse(std::int16_t mouse_x, std::int16_t column, const char* text, std::size_t start,
                                std::size_t length, std::int16_t width) {
  if (text == nullptr || length == 0) return start;
  const std::wstring wide = widen_text(text + start, length, kMostWideCharacters);
  const wchar_t* run = wide.data();
  std::size_t run_length = wide.size();
  std::int32_t offset = 0;
  if (text_alignment() != 0) {
    offset = alignment_offset(&run, &run_length, cell_conversions().tenth_columns(width));
    start += static_cast<std::size_t>(run - wide.data());
  }
  return char_index_at(mouse_x, column, offset, start, prefix_extents(run, run_length));
}

std::int16_t first_enterable_group_member(std::int16_t group) {
  const CurrentField kept = runtime_context().field;
  const std::int16_t count = current_field_count();
  std::int16_t found = 0;
  for (std::int16_t n = 1; n <= count && found == 0; ++n) {
    if (select_field(n) != 0) continue;
    if (get<fb::GroupId>(current_field_place().definition.s1) == group && !display_only()) found = n;
  }
  runtime_context().field = kept;
  return found;
}

int open_icon_link() {
  if (current_field_place().definition.header_length < field_header::header_reaching_text(field_text::kHelpKeyword)) {
    return 0;
  }
  const std::string_view keyword = current_field_text(field_text::kHelpKeyword);
  return shell_open_and_wait(keyword);
}

bool on_panel_mouse(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer) {
  for (const MouseRoute& route : kMouseRoutes) {
    if (route.message == message) {
      MSG m{};
      m.hwnd = window;
      m.message = message;
      m.wParam = wparam;
      m.lParam = lparam;
      return route.handle(m, answer);
    }
  }
  return false;
}

}  // namespace wdx
