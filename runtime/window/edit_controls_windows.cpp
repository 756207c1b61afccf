// The EDIT controls of system entries: made from the field's letters (with the up-down control
// of a spin entry, or a static window for a windowed static), a value shown and read back,
// the selection and the horizontal scroll position, and case conversion of field buffers.
// A value is always copied before it is cut, converted or ended with a NUL: the caller's data
// area is never written. An entry of no height of its own stands as high as the combo box
// ?ALN measured; ?OSB widens an entry with a vertical bar by its own formula.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/config/option_cache.h"
#include "runtime/config/options.h"
#include "runtime/model/field_colours.h"
#include "runtime/model/field_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/text/codepage.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/combo_height_probe.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/edit_control_rules.h"
#include "runtime/window/field_control_ids.h"
#include "runtime/window/field_control_state.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/window_classes.h"

namespace wdx {

namespace fa = field_attributes;
namespace fb = field_base;
namespace es = edit_style;

// The style word goes to the window system without translation, so each bit must equal the
// system's own; a difference stops the build here.
static_assert(es::kChild == WS_CHILD && es::kVisible == WS_VISIBLE && es::kBorder == WS_BORDER &&
              es::kVerticalScroll == WS_VSCROLL && es::kHorizontalScroll == WS_HSCROLL &&
              es::kClipSiblings == WS_CLIPSIBLINGS);
static_assert(es::kCentre == ES_CENTER && es::kRight == ES_RIGHT && es::kMultiLine == ES_MULTILINE &&
              es::kUpperCase == ES_UPPERCASE && es::kLowerCase == ES_LOWERCASE && es::kPassword == ES_PASSWORD &&
              es::kAutoVerticalScroll == ES_AUTOVSCROLL && es::kAutoHorizontalScroll == ES_AUTOHSCROLL &&
              es::kWantReturn == ES_WANTRETURN);

namespace {

constexpr std::uint8_t kEdtRuntimeColours = 8;
constexpr std::int16_t kUtf8Mode = 32;
// The smallest field limit for reading a single-line entry, and the whole limit for a combo box.
constexpr std::size_t kSingleLineCapacity = 500;
constexpr int kWideTextLimit = 32000;
constexpr int kEntryMargin = 2;
constexpr int kFrameRedrawVersion = 5;
// UDS_SETBUDDYINT lets the up-down control write its number into the entry, and UDS_NOTHOUSANDS
// keeps separators out of it, so the text read back is plain digits.
constexpr DWORD kSpinStyle = WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
static_assert(kSpinStyle == 0x500000B2);

FieldControlState& state() { return field_control_state(); }

bool utf8_mode() { return (charset_mode() & kUtf8Mode) != 0; }

// Whether the field is a member of a repeat group whose rows flow sideways (step -1): such
// members scroll horizontally on their own.
bool in_flowing_repeat_group(const FieldPlace& place) {
  const std::int16_t id = get<fb::RepeatGroupId>(place.definition.s1);
  if (id == 0) return false;
  RuntimeContext& context = runtime_context();
  // Selecting a group replaces the context's current one. The old selection is put back on success
  // and on failure alike, so asking this question has no effect on the caller.
  const CurrentRecord saved = context.repeat_group;
  bool flowing = false;
  if (select_repeat_group(id) == 0) {
    flowing = get<repeat_fixed::HorizontalStep>(record_place(context.repeat_group.record).s1) == -1;
  }
  context.repeat_group = saved;
  return flowing;
}

bool panel_has_data_record() {
  const CurrentPanel& panel = runtime_context().panel;
  // Without a runtime area there is no pointer slot to read, so this check has to come before the
  // access below.
  if (panel.block == nullptr || panel.runtime_end == 0) return false;
  return get_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(1)) != 0;
}

// The field's own 'u' or 'l' wins over the option. When neither holds one of these letters the
// result is 0, and no case style is set.
char case_letter(const SectionPlace& attributes) {
  const std::uint8_t letter = get<fa::Case>(attributes);
  if (letter == 'u' || letter == 'l') return static_cast<char>(letter);
  const char option = option_case_letter();
  return option == 'u' || option == 'l' ? option : 0;
}

EditFieldLetters letters_of(const FieldPlace& place) {
  const SectionPlace& a = place.definition.s2;
  EditFieldLetters letters;
  letters.usage = get<fa::Usage>(a);
  letters.protection = get<fa::Protection>(a);
  letters.justify = get<fa::Justify>(a);
  letters.case_letter = static_cast<std::uint8_t>(case_letter(a));
  letters.border = get<fa::BorderType>(a);
  letters.no_return = (get<fa::Flags51>(a) & fa::kNoReturnInMultiLine) != 0;
  letters.flowing_member = in_flowing_repeat_group(place);
  // With no current window record the control counts as not being in a child window, and the
  // clipping style stays off.
  const std::uint8_t* fixed = runtime_context().window.fixed;
  letters.child_window = fixed != nullptr && window_fixed::Owner::get(fixed) != 0;
  return letters;
}

bool windowed_static(const FieldPlace& place) {
  return (get<fa::Flags52>(place.definition.s2) & fa::kWindowedStatic) != 0;
}

bool runtime_coloured(const FieldPlace& place) {
  const SectionPlace& a = place.definition.s2;
  // One of the four sources is enough. The answer goes into the control's id when it is created,
  // so a later change here does not alter an existing control's id.
  return field_colour(0) > 0 || get_focus_colour(get<fa::CurrentColour>(a)) != 0 ||
         (get_edit_option_flags() & kEdtRuntimeColours) != 0 || (get<fa::Flags48>(a) & fa::kAllowColourChange) != 0;
}

// Whole pixels, rounded down: height16 of 250 gives 15. A result of 0 is caught in
// edit_height_tenths.
std::int32_t cell_height_pixels() { return current_cell_metrics().height16 / 16; }
std::int32_t cell_width_pixels() { return current_cell_metrics().width8 / 8; }

bool option_scroll_bar_width() {
  FieldControlState& cells = state();
  // The option is looked up once and the answer kept in the shared state, so a later change of
  // ?OSB goes unnoticed while scroll_bar_width_read stays set.
  if (!cells.scroll_bar_width_read) {
    const char* osb = get_option("?OSB");
    cells.scroll_bar_width = osb != nullptr && osb[0] == '1';
    cells.scroll_bar_width_read = true;
  }
  return cells.scroll_bar_width;
}

// The control's pixel height: the measured combo-box height stands for the field's own where
// the field has none.
int entry_height(const FieldPlace& place, const EditFieldLetters& letters, std::int32_t tenths) {
  // A stored height skips the probe altogether. Without one, a missing probe result falls back to
  // the tenths that edit_height_tenths worked out from the border.
  if (get<fb::Height>(place.definition.s1) == 0) {
    if (const auto probed = probed_entry_height(letters.border, combo_height(), current_3d_level())) return *probed;
  }
  return cell_conversions().tenth_rows(tenths);
}

void make_spin_control(HWND edit, const FieldPlace& place, const ControlPlace& at, int height) {
  HWND panel = GetParent(edit);
  // The up-down control stands directly right of the entry, as wide as the entry is high. With 3D
  // drawing on system version 4 or later it is 2 pixels shorter than the entry.
  const int spin_height = window_system_major_version() >= 4 && current_3d_level() != 0 ? height - 2 : height;
  HWND spin = CreateUpDownControl(kSpinStyle, at.x + at.width, at.y, height, spin_height, panel,
                                  spin_control_id(get<fb::Number>(place.own.s1)),
                                  static_cast<HINSTANCE>(runtime_module_instance()), edit, 0, 0, 0);
  if (spin == nullptr) return;
  // The 32-bit range: the 16-bit one overflows from five digits on.
  const SpinRange range = spin_range(get<fb::ProgramLength>(place.definition.s1));
  SendMessageA(spin, UDM_SETRANGE32, static_cast<WPARAM>(range.low), static_cast<LPARAM>(range.high));
  SendMessageA(spin, UDM_SETPOS32, 0, 0);
}

// The text into the control: wide in UTF-8 mode, else the 8-bit bytes as they are.
void send_text(HWND control, const std::string& text) {
  // The 8-bit path passes a C string, so the control takes the text up to its first NUL.
  if (!utf8_mode()) {
    SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return;
  }
  std::vector<wchar_t> wide(static_cast<std::size_t>(kWideTextLimit) + 1, L'\0');
  // A UTF-8 byte yields at most one UTF-16 unit, so 32000 bytes always fit the buffer and leave
  // room for the NUL. A failed conversion returns 0 and the control is emptied.
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(std::min<std::size_t>(text.size(), kWideTextLimit)),
                                    wide.data(), kWideTextLimit);
  wide[static_cast<std::size_t>(std::max(n, 0))] = L'\0';
  // SendMessageW returns after the control has handled the text, so the mark covers exactly that
  // handling and must be lowered right after it.
  state().wide_text = true;
  SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.data()));
  state().wide_text = false;
}

// The bytes a system entry is read into: the caller's capacity, and no more than the field holds.
std::size_t entry_capacity(const FieldPlace& place, bool multi_line, std::size_t caller) {
  // A single-line entry is read up to 500 bytes or its maximum length, whichever is larger:
  // maximum 80 gives 500, 800 gives 800. A multi-line entry has no such floor; it uses the program
  // length with a data record and the maximum length without one. The caller's capacity caps the
  // result in both cases.
  std::size_t field = kSingleLineCapacity;
  const std::int16_t maximum = get<fb::MaximumLength>(place.definition.s1);
  if (multi_line) {
    const std::int16_t program = get<fb::ProgramLength>(place.definition.s1);
    field = static_cast<std::size_t>(std::max<std::int16_t>(panel_has_data_record() ? program : maximum, 0));
  } else if (maximum > 0) {
    field = std::max<std::size_t>(field, static_cast<std::size_t>(maximum));
  }
  return std::min(field, caller);
}

}  // namespace

// Makes the control for the current field in a fixed order: size and style, the window, the
// subclass, then the additions that need its handle. The return is 0 on each path, so a caller
// learns of a failed creation by loading the control.
int create_edit_control() {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0 || current_panel_window() == nullptr) return 0;
  const CellConversionSlots& slots = cell_conversions();
  const EditFieldLetters letters = letters_of(place);
  const std::int32_t tenths =
      edit_height_tenths(get<fb::Height>(place.definition.s1), letters.border, cell_height_pixels());
  const int id = field_control_id(get<fb::Number>(place.own.s1), runtime_coloured(place));
  ControlPlace at = field_control_place();
  int height = slots.tenth_rows(tenths);
  std::uint32_t style = es::kChild | es::kVisible;
  // A windowed static gets plain child styles and an empty caption; put_edit_text fills it later.
  // Its height comes from the tenths alone, without the measured combo height.
  if (windowed_static(place)) {
    create_control_window(window_class_name(WindowClass::Static).c_str(), "", style, at.x, at.y, at.width, height, id);
  } else {
    style = edit_control_style(letters);
    height = entry_height(place, letters, tenths);
    // Must come before creation, and it changes at.width in place. Spin entries are not affected,
    // as their usage 'b' never sets the vertical scroll bit.
    if ((style & es::kVerticalScroll) != 0 && option_scroll_bar_width()) {
      at.width = scroll_bar_entry_width(get<fb::Width>(place.definition.s1), cell_width_pixels(),
                                        GetSystemMetrics(SM_CXVSCROLL), slots.tenth_columns);
    }
    create_control_window("EDIT", "", style, at.x, at.y, at.width, height, id);
  }
  HWND control = load_current_control();
  if (control == nullptr) return 0;
  subclass_current_control(SubclassSlot::edit);
  // Receives the same rectangle and final height the entry was created with, so that both line up.
  if (letters.usage == 'b') make_spin_control(control, place, at, height);
  const CurrentPanel& panel = runtime_context().panel;
  if ((panel_options::Flags71::get(panel.block + panel.options) & panel_options::kEntryMargins) != 0) {
    SendMessageA(control, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(kEntryMargin, kEntryMargin));
  }
  // The control takes no more than the field holds.
  const std::int16_t maximum = get<fb::MaximumLength>(place.definition.s1);
  // The limit is sent just for a positive maximum, since EM_LIMITTEXT reads 0 as a request for the
  // default limit and not as no text.
  if (!windowed_static(place) && maximum > 0) SendMessageA(control, EM_LIMITTEXT, static_cast<WPARAM>(maximum), 0);
  // Paints a control without the multi-line style at once instead of waiting for its next
  // WM_PAINT; a windowed static is included.
  if ((style & es::kMultiLine) == 0) UpdateWindow(control);
  return 0;
}

// Builds the text in a local string first and then sends it with the view preserved around it. A
// null value leaves that string empty, which clears the control.
int put_edit_text(const char* value, int length) {
  HWND control = load_current_control();
  const FieldPlace place = current_field_place();
  if (control == nullptr || place.own.at == 0) return 0;
  const EditFieldLetters letters = letters_of(place);
  const bool is_static = windowed_static(place);
  const bool aligned = letters.justify == 'r' || letters.justify == 'c';
  std::string text;
  if (value != nullptr && edit_is_multi_line(letters) && !is_static) {
    // Here -1 means a NUL-ended value, shown as it stands: no cut to the program length, no
    // trimming and no code page conversion. In the single-line branch a negative length is a count
    // of characters instead.
    if (length == -1) {
      text = value;
    } else {
      const bool with_data = panel_has_data_record();
      const ShownPart part = multi_line_shown_part(value, length, get<fb::ProgramLength>(place.definition.s1),
                                                   with_data, aligned);
      text.assign(value + part.first, part.length);
      // The program's code page becomes the display's in the copy.
      if (with_data) oem_to_ansi(text.size(), text.data(), text.data());
    }
  } else if (value != nullptr) {
    // The control recorded as synchronised keeps its text. The return comes before setting_text is
    // raised, so there is nothing to undo.
    if (letters.flowing_member && as_value(control) == state().synchronised_control) return 0;
    const ShownPart part = single_line_shown_part(value, length, aligned, letters.flowing_member);
    text.assign(value + part.first, part.length);
  }

  FieldControlState& cells = state();
  // Raised around all the messages below, so that handlers they reach can tell the program's text
  // from typing. A return added before the matching reset would leave it set.
  cells.setting_text = true;
  const bool pending_next = converse_wait_state().next_field == get<fb::Number>(place.own.s1);
  DWORD selection_start = 0, selection_end = 0;
  LRESULT first_line = 0;
  const bool hold_line = letters.usage == 's' && (get<fa::Flags48>(place.definition.s2) & fa::kHoldMultiScroll) != 0;
  if (!is_static) {
    // WM_SETTEXT discards the selection and goes back to the first line, so both are read
    // beforehand. The selection matters just for the field the converse goes to next, the line
    // just for a usage 's' entry that holds its scroll.
    if (pending_next) SendMessageA(control, EM_GETSEL, reinterpret_cast<WPARAM>(&selection_start),
                                   reinterpret_cast<LPARAM>(&selection_end));
    if (hold_line) first_line = SendMessageA(control, EM_GETFIRSTVISIBLELINE, 0, 0);
  }
  send_text(control, text);
  if (is_static) {
    refresh_transparent_control();
  } else {
    if (hold_line && first_line > 0) SendMessageA(control, EM_LINESCROLL, 0, first_line);
    if (pending_next) SendMessageA(control, EM_SETSEL, selection_start, static_cast<LPARAM>(selection_end));
    if (window_system_major_version() >= kFrameRedrawVersion &&
        (get<fa::Flags48>(place.definition.s2) & fa::kAllowColourChange) != 0) {
      // A wParam of 1 asks for the whole frame to be painted, not just a region of it.
      SendMessageA(control, WM_NCPAINT, 1, 0);
    }
  }
  cells.setting_text = false;
  return 0;
}

// Returns the number of bytes copied and writes no NUL, so the caller must use the count. Text
// beyond the capacity is dropped.
std::size_t read_control_text(char* buffer, std::size_t capacity) {
  HWND control = load_current_control();
  if (control == nullptr || buffer == nullptr || capacity == 0) return 0;
  if (utf8_mode()) {
    std::vector<wchar_t> wide(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    const int count = static_cast<int>(SendMessageW(control, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data())));
    // A UTF-16 unit takes at most 3 bytes in UTF-8, so 4 for each is enough and the conversion
    // can't run out of room.
    std::vector<char> bytes(static_cast<std::size_t>(count) * 4 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), count, bytes.data(), static_cast<int>(bytes.size()),
                                      nullptr, nullptr);
    const std::size_t taken = std::min(static_cast<std::size_t>(std::max(n, 0)), capacity);
    std::memcpy(buffer, bytes.data(), taken);
    return taken;
  }
  // One byte more for the NUL the window system ends with, kept out of the caller's buffer.
  const std::size_t room = std::min(capacity, static_cast<std::size_t>(std::max(GetWindowTextLengthA(control), 0)));
  std::vector<char> text(room + 1, '\0');
  // The size passed includes the NUL while the result does not: with a capacity of 10 and longer
  // text, the local buffer has 11 bytes and up to 10 are copied.
  const LRESULT n = SendMessageA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  const std::size_t taken = std::min(static_cast<std::size_t>(std::max<LRESULT>(n, 0)), capacity);
  std::memcpy(buffer, text.data(), taken);
  return taken;
}

int get_edit_text(char* buffer, std::size_t capacity) {
  HWND control = load_current_control();
  const FieldPlace place = current_field_place();
  if (control == nullptr || place.own.at == 0 || buffer == nullptr) return 0;
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  const bool entry = kind == field_kind::kSystemEntry;
  const EditFieldLetters letters = letters_of(place);
  const bool multi_line = entry && edit_is_multi_line(letters);
  int modified = 0;
  if (entry) {
    modified = SendMessageA(control, EM_GETMODIFY, 0, 0) != 0 ? 1 : 0;
    // An entry the user has not changed leaves the buffer untouched, so the caller's earlier value
    // stands.
    if (modified == 0) return 0;
    // EM_FMTLINES makes the control include its soft line breaks in the text it returns, so it has
    // to be sent before the length and text are read.
    if (multi_line && get<fa::SpecialFormat>(place.definition.s2) == 'e') SendMessageA(control, EM_FMTLINES, TRUE, 0);
  } else if (kind != field_kind::kComboBox) {
    return 0;
  }
  const std::size_t room = entry ? entry_capacity(place, multi_line, capacity) : std::min(kSingleLineCapacity, capacity);
  if (room > 0) {
    const std::size_t n = read_control_text(buffer, room);
    // The reverse of the conversion in put_edit_text, under the same condition of a data record,
    // so a value keeps its code page over a round trip.
    if (multi_line && panel_has_data_record()) ansi_to_oem(n, buffer, buffer);
    // Blanks fill up to room, not to capacity: "abc" with room 10 and capacity 20 gets 7 blanks,
    // and the last 10 bytes stay as they were.
    std::memset(buffer + n, ' ', room - n);
  }
  // Clearing the mark makes the next call return 0 unless the text changes again. A combo box
  // skips this and returns 0 even though its text was read.
  if (entry) SendMessageA(control, EM_SETMODIFY, FALSE, 0);
  return modified;
}

int set_edit_selection(std::int16_t start, std::int16_t length) {
  HWND control = load_current_control();
  if (control == nullptr) return 0;
  const EditSelection selection = edit_selection_for(start, length);
  // The button-up ends a mouse selection still in progress, which could otherwise alter the new
  // one, so it goes first.
  if (selection.release_button) SendMessageA(control, WM_LBUTTONUP, 0, 0);
  SendMessageA(control, EM_SETSEL, static_cast<WPARAM>(selection.start), static_cast<LPARAM>(selection.end));
  return 0;
}

int get_edit_selection(std::int16_t& start, std::int16_t& length) {
  start = 0;
  length = 0;
  HWND control = load_current_control();
  if (control == nullptr) return 0;
  // EM_GETSEL packs the start in the low word and the position after the last selected character
  // in the high word: 3 and 8 give start 3, length 5. Without a control both outputs stay 0.
  const DWORD words = static_cast<DWORD>(SendMessageA(control, EM_GETSEL, 0, 0));
  start = static_cast<std::int16_t>(LOWORD(words));
  length = static_cast<std::int16_t>(HIWORD(words) - LOWORD(words));
  return 0;
}

int scroll_edit_to_char(std::int16_t position) {
  HWND control = load_current_control();
  if (control == nullptr || as_value(control) == state().synchronised_control) return 0;
  const LRESULT corner = SendMessageA(control, EM_CHARFROMPOS, 0, MAKELPARAM(0, 0));
  // The low word is the index of the character at the top left corner. Position 12 with 5 in the
  // corner scrolls 7 to the right; a smaller position gives a negative shift, to the left.
  const int shift = position - static_cast<int>(LOWORD(corner));
  if (shift == 0) return 0;
  // Marks the scroll as the program's own while the message is handled, so that code reached from
  // it can tell it from the user's.
  state().scrolling = true;
  SendMessageA(control, EM_LINESCROLL, static_cast<WPARAM>(shift), 0);
  state().scrolling = false;
  return 0;
}

int uppercase_field_buffer(char* buffer, std::size_t length) {
  // Works in place on a counted buffer, so no NUL is needed at its end; a null or empty one is
  // left alone.
  if (buffer != nullptr && length > 0) CharUpperBuffA(buffer, static_cast<DWORD>(length));
  return 0;
}

int lowercase_field_buffer(char* buffer, std::size_t length) {
  if (buffer != nullptr && length > 0) CharLowerBuffA(buffer, static_cast<DWORD>(length));
  return 0;
}

}  // namespace wdx
