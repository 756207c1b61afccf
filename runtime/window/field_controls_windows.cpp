// The core of the native field controls: the handle kept in the field record, the one place
// every control window is made, the control made by the field's kind, and what every kind
// shares (refresh, repaint, move, destroy and the way back from a control to its field).
// Left out: the 3-D controls library's own subclassing (it is never loaded on the window
// systems the runtime runs on).
#include <windows.h>
#include <commctrl.h>

#include <cstring>

#include "runtime/model/field_colours.h"
#include "runtime/model/field_record.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/font_item.h"
#include "runtime/model/font_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/combo_height_probe.h"
#include "runtime/window/field_control_ids.h"
#include "runtime/window/field_control_state.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/window_classes.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace fa = field_attributes;
namespace fb = field_base;

namespace {

// Makes, repaints, moves and destroys the control window of the current field. make_field_control
// picks a maker by the field's kind, and create_control_window makes the window and gives it its
// font. The shared state is the current-control cell, which field_has_control copies to and from
// the field record. An operation therefore loads the cell first, and one that makes or destroys a
// window stores it back.
constexpr std::uint8_t kCustomControlType = 5;
constexpr LONG_PTR kOwnerDrawBits = 0x0B;  // BS_OWNERDRAW's bits: owner-drawn and automatic buttons
constexpr int kPasswordFontVersion = 5;
constexpr int kClientEdgeVersion = 4;

FieldControlState& state() { return field_control_state(); }

bool class_is(const char* class_name, const char* name) { return lstrcmpiA(class_name, name) == 0; }

// A sunken edge for framed fields of the classes that draw no frame of their own.
DWORD extended_style(const char* class_name, std::uint8_t border) {
  // The first letter alone decides, in either case: B as in BUTTON and S as in SCROLLBAR get no
  // extended edge. The name must not be null; create_control_window checks that before it calls.
  const char first = class_name[0];
  if (window_system_major_version() < kClientEdgeVersion || current_3d_level() == 0) return 0;
  if (first == 'B' || first == 'b' || first == 'S' || first == 's') return 0;
  return border == 'l' || border == 'f' ? WS_EX_CLIENTEDGE : 0;
}

// Makes nothing; for the kinds that have no control of their own.
int make_nothing(const char*, std::size_t) { return 0; }

int make_edit(const char* value, std::size_t length) {
  create_edit_control();
  // create_edit_control answers no failure that is looked at here, so the handle loaded from the
  // record tells whether there is an edit box to fill.
  if (load_current_control() == nullptr) return 0;
  // Negative lengths have meanings of their own in put_edit_text, so a huge length is capped at
  // the largest int rather than turned negative by the cast.
  const int shown = length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(length);
  return put_edit_text(value, shown);
}
int make_push_button(const char* value, std::size_t length) { return create_push_button(value, length); }
int make_check_radio(const char* value, std::size_t) { return create_check_radio_button(value); }
int make_list(const char* value, std::size_t length) { return create_list_control(value, length); }
int make_combo(const char* value, std::size_t length) { return create_combo_control(value, length); }
int make_scroll_bar(const char* value, std::size_t length) { return create_scrollbar_control(value, length); }

using ControlMaker = int (*)(const char*, std::size_t);
struct KindMaker {
  std::uint8_t kind;
  ControlMaker make;
};
// A sub-window field ('w') is the child panel's; pictures are drawn by the picture code.
constexpr KindMaker kMakers[] = {
    {field_kind::kSystemEntry, make_edit},      {field_kind::kPushButton, make_push_button},
    {field_kind::kCheckBox, make_check_radio},  {field_kind::kRadioButton, make_check_radio},
    {field_kind::kListBox, make_list},          {field_kind::kComboBox, make_combo},
    {field_kind::kVerticalBar, make_scroll_bar}, {field_kind::kHorizontalBar, make_scroll_bar},
};

// A linear search of the table. A kind without an entry gets make_nothing, so the caller can
// always call the result without a null check.
ControlMaker maker_of(std::uint8_t kind) {
  for (const KindMaker& entry : kMakers) {
    if (entry.kind == kind) return entry.make;
  }
  return make_nothing;
}

// Carries the wanted buddy into the enumeration callback and the match back out; found stays null
// when no child fits.
struct SpinSearch {
  HWND buddy;
  HWND found;
};

// TRUE goes on to the next child and FALSE stops the enumeration. The class is checked first
// because UDM_GETBUDDY is a message number that has this meaning only for an up-down control.
BOOL CALLBACK match_spin(HWND child, LPARAM search_address) {
  auto& search = *reinterpret_cast<SpinSearch*>(search_address);
  char name[32];
  if (GetClassNameA(child, name, sizeof name) == 0 || !class_is(name, "msctls_updown32")) return TRUE;
  if (reinterpret_cast<HWND>(SendMessageA(child, UDM_GETBUDDY, 0, 0)) != search.buddy) return TRUE;
  search.found = child;
  return FALSE;
}

// A spin entry's up-down control, found by its buddy: its id alone may be another window's on a
// panel of many fields (11000 + 5000 is the status bar).
HWND spin_of(HWND parent, HWND edit) {
  SpinSearch search{edit, nullptr};
  if (parent != nullptr) EnumChildWindows(parent, match_spin, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

bool window_clips_children() {
  const std::uint8_t* options = runtime_context().window.options;
  return options != nullptr && (window_options::Flags36::get(options) & window_options::kClipChildren) != 0;
}

// ---- Shared with the kinds ---------------------------------------------------------------

HWND load_current_control() {
  field_has_control(0);
  return as_window(state().current_control);
}

HWND current_panel_window() { return static_cast<HWND>(current_window_handle()); }

// Reads one byte of the current field's attributes from its definition; 0 when there is no current
// field, which then matches none of the letters tested here.
std::uint8_t current_field_letter(std::size_t offset) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  return section_byte(place.definition.s2, offset);
}

RECT control_rect_on_parent(HWND control) {
  RECT rect{};
  if (control == nullptr) return rect;
  GetWindowRect(control, &rect);
  // GetWindowRect gives screen pixels. The RECT is passed as two points, its top left and bottom
  // right corners, to turn both into client pixels of the parent.
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::uint64_t field_background_brush() { return colour_brush(field_colour(1), 'b'); }

// Other functions here compare this brush with field_background_brush: equal brushes mark a
// control that shows the panel's own background.
std::uint64_t default_background_brush() { return colour_brush(font_index_of(0), 'b'); }

// ---- The declared operations -------------------------------------------------------------

int create_control_window(const char* class_name, const char* text, std::uint32_t style, int x, int y, int width,
                          int height, int id) {
  HWND parent = current_panel_window();
  const FieldPlace place = current_field_place();
  if (parent == nullptr || place.own.at == 0 || class_name == nullptr) return 0;
  const std::uint8_t border = section_byte(place.definition.s2, fa::BorderType::offset);
  const DWORD extended = extended_style(class_name, border);
  const bool edit = class_is(class_name, "EDIT");
  // Only an edit box with border 'l' that got the sunken edge is shifted; other classes and
  // borders keep the place they were given.
  if (extended != 0 && edit && border == 'l') {
    const ControlShift shift = framed_edit_shift(combo_height() != 0);
    x += shift.dx;
    y += shift.dy;
  }
  HWND control = CreateWindowExA(extended, class_name, text != nullptr ? text : "", style, x, y, width, height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 static_cast<HINSTANCE>(runtime_module_instance()), nullptr);
  // A failed creation is kept as it came: a null handle is a field without control.
  state().current_control = as_value(control);
  // Stored before the null test below, so a failed creation also replaces an older handle in the
  // record.
  field_has_control(1);
  if (control == nullptr) return 0;
  const CurrentFont& font = current_font();
  // The password font is taken only when the field has no font record or one whose id is below 1,
  // so a font chosen for the field is kept.
  if (edit && window_system_major_version() >= kPasswordFontVersion &&
      section_byte(place.definition.s2, fa::Protection::offset) == 's' &&
      (font.record == nullptr || font_record_word(font.record, font_fixed::Id::offset) < 1)) {
    select_password_font();
  }
  // The current font is asked for again here, because select_password_font may have changed it
  // since the reference above was taken. FALSE leaves out an immediate redraw.
  SendMessageA(control, WM_SETFONT, static_cast<WPARAM>(current_font().handle), FALSE);
  if (edit) SendMessageA(control, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  return 0;
}

int make_field_control(const char* value, std::size_t length) {
  const FieldPlace place = current_field_place();
  if (runtime_context().panel.block == nullptr || place.own.at == 0) return 0;
  // A control made again replaces the one the field has, so no window is left without field.
  if (HWND old = load_current_control(); old != nullptr && IsWindow(old)) destroy_current_field_control();
  // The font must be current before the maker runs, since create_control_window sends the current
  // font to the new window.
  apply_font(get<fb::FontId>(place.definition.s1));
  // A null value becomes an empty text of length 0, so the makers never receive a null pointer
  // from here.
  return maker_of(section_byte(place.definition.s2, fa::ControlKind::offset))(value != nullptr ? value : "",
                                                                               value != nullptr ? length : 0);
}

int refresh_control() {
  HWND control = load_current_control();
  if (control == nullptr) return 0;
  const std::uint8_t kind = current_field_letter(fa::ControlKind::offset);
  // The mask drops the top bit, which is not part of the type: 0x85 and 0x05 both give 5. Such a
  // control gets a message of its own and none of the steps below.
  if ((current_field_letter(fa::DataType::offset) & 0x7F) == kCustomControlType) {
    SendMessageA(control, WM_USER, 1, 0);
    return 0;
  }
  // One common bit is enough: an automatic check box, style 3, passes, while a plain radio button,
  // style 4, gives 0 and is left alone.
  if ((kind == field_kind::kRadioButton || kind == field_kind::kCheckBox) &&
      (GetWindowLongPtrA(control, GWL_STYLE) & kOwnerDrawBits) != 0) {
    if (field_background_brush() == default_background_brush()) return refresh_transparent_control();
    InvalidateRect(control, nullptr, TRUE);
  }
  return 0;
}

int repaint_control() {
  HWND control = load_current_control();
  if (control == nullptr) return 0;
  refresh_current_hwnd();
  HWND panel = current_panel_window();
  const std::uint8_t border = current_field_letter(fa::BorderType::offset);
  // A picture that lets the panel show through cannot be repainted alone. Where the panel does not
  // clip its children, the panel area under the control is invalidated with its background erased
  // instead.
  if (current_field_letter(fa::ControlKind::offset) == field_kind::kPicture && !window_clips_children() &&
      (field_background_brush() == default_background_brush() || border == 'm' || border == 'k')) {
    const RECT rect = control_rect_on_parent(control);
    if (panel != nullptr) InvalidateRect(panel, &rect, TRUE);
    return 0;
  }
  // For WM_NCPAINT a region value of 1 means the whole frame. The client area is then invalidated,
  // and UpdateWindow paints it at once instead of waiting for the message loop.
  SendMessageA(control, WM_NCPAINT, 1, 0);
  InvalidateRect(control, nullptr, TRUE);
  UpdateWindow(control);
  return 0;
}

int redraw_control() {
  HWND control = load_current_control();
  if (control == nullptr || current_field_letter(fa::ControlKind::offset) != field_kind::kSystemEntry) return 0;
  const std::uint8_t usage = current_field_letter(fa::Usage::offset);
  const std::uint8_t justify = current_field_letter(fa::Justify::offset);
  // UpdateWindow only paints what is already invalid, so this brings a pending paint forward and
  // does nothing when none is due.
  if (usage == 'm' || usage == 's' || usage == 'h' || justify == 'r' || justify == 'c') UpdateWindow(control);
  return 0;
}

int move_current_field_control(std::int16_t previous_row, std::int16_t previous_column) {
  HWND control = load_current_control();
  const FieldPlace place = current_field_place();
  if (control == nullptr || place.own.at == 0) return 0;
  const CellConversionSlots& slots = cell_conversions();
  const RECT old = control_rect_on_parent(control);
  // The new place is the old pixel place plus the difference of two converted columns, so an
  // offset given at creation, such as that of a framed edit box, survives. With 8-pixel columns a
  // move from column 10 to 12 adds 96 - 80 = 16.
  const int x = old.left + slots.columns(get<fb::Column>(place.own.s1)) - slots.columns(previous_column);
  const int y = old.top + slots.rows(get<fb::Row>(place.own.s1)) - slots.rows(previous_row);
  const std::int16_t height = get<fb::Height>(place.definition.s1);
  // A stored height of 0 keeps the height the window has now. The final FALSE suppresses
  // repainting, which the invalidations below take over.
  MoveWindow(control, x, y, slots.tenth_columns(get<fb::Width>(place.definition.s1)),
             height != 0 ? slots.tenth_rows(height) : old.bottom - old.top, FALSE);
  if (HWND panel = current_panel_window(); panel != nullptr) InvalidateRect(panel, nullptr, FALSE);
  // A panel that clips its children does not paint over the control's area, so the control has to
  // be invalidated on its own.
  if (window_clips_children()) InvalidateRect(control, nullptr, FALSE);
  return 0;
}

int destroy_current_field_control() {
  HWND control = load_current_control();
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  if (control == nullptr) return 0;
  // The parent is asked for while the control still exists; it is needed again after the window is
  // gone.
  HWND panel = GetParent(control);
  const std::uint8_t kind = current_field_letter(fa::ControlKind::offset);
  const std::uint8_t type = current_field_letter(fa::DataType::offset);
  if (kind == field_kind::kComboBox && (type & 0x7F) == 0 && window_layer_state().panel_windows.system_library != nullptr &&
      current_3d_level() != 0 && panel != nullptr) {
    RECT rect = control_rect_on_parent(control);
    // The area is grown by one pixel on each side, so what was drawn just around the combo box is
    // repainted as well.
    InflateRect(&rect, 1, 1);
    InvalidateRect(panel, &rect, TRUE);
  }
  // The up-down control must be found before the edit box is destroyed, because the search
  // compares its buddy with the edit box's handle.
  if (kind == field_kind::kSystemEntry && current_field_letter(fa::Usage::offset) == 'b') {
    if (HWND spin = spin_of(panel, control); spin != nullptr) DestroyWindow(spin);
  }
  if (IsWindow(control)) DestroyWindow(control);
  // Clearing the cell and storing it empties the handle in the record, so later operations see a
  // field without a control rather than a dead window.
  state().current_control = 0;
  field_has_control(1);
  if ((type & fa::kHiddenForRepaint) != 0 && field_background_brush() == default_background_brush() &&
      panel != nullptr) {
    UpdateWindow(panel);
  }
  return 0;
}

}  // namespace wdx
