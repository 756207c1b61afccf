// Combo boxes: COMBOBOX controls made from the current field. A combo value is a run of items
// of the item length; the first is the value shown, the rest make the drop-down list.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/model/field_record.h"
#include "runtime/model/item_text.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_measure.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/choice_control_facts.h"
#include "runtime/window/choice_control_plans.h"
#include "runtime/window/choice_controls_windows.h"
#include "runtime/window/combo_controls_windows.h"
#include "runtime/window/combo_height_probe.h"
#include "runtime/window/field_controls.h"
#include "runtime/model/font_fitting.h"
#include "runtime/window/window_later_messages.h"

namespace wdx {

namespace {

namespace cf = choice_flags;

namespace cs = control_style;
// Each style constant must equal the window system's bit, since plan.style goes to
// create_control_window as it stands; a differing value stops the build.
static_assert(cs::kVerticalScroll == WS_VSCROLL && cs::kComboSimple == CBS_SIMPLE && cs::kComboDropDown == CBS_DROPDOWN &&
              cs::kComboDropDownList == CBS_DROPDOWNLIST && cs::kComboSort == CBS_SORT &&
              cs::kComboNoIntegralHeight == CBS_NOINTEGRALHEIGHT && cs::kComboLowerCase == CBS_LOWERCASE &&
              cs::kComboUpperCase == CBS_UPPERCASE);
// The longest text send_text converts, in UTF-16 units without the closing NUL.
constexpr std::size_t kMostWideItem = 2000;
constexpr char kPreviousProcedure[] = "WDXComboProc";

// Item length of the current combo; a field without one keeps its whole value as one item.
std::size_t item_length_of(const ChoiceFieldFacts& field, std::size_t length) {
  // The result is at least 1, so the loop in fill_combo_list always moves on. With no item length
  // a 12-byte value is one item of 12.
  return field.item_length > 0 ? static_cast<std::size_t>(field.item_length) : std::max<std::size_t>(length, 1);
}

// NULs count as blanks, and a run of no bytes is blank.
bool blank(const char* text, std::size_t length) {
  return std::all_of(text, text + length, [](char c) { return c == ' ' || c == 0; });
}

// The text must end in a NUL. UTF-8 text is converted and sent with the wide call; otherwise the
// bytes go out unchanged.
LRESULT send_text(HWND control, UINT message, WPARAM wparam, const char* text) {
  if (!utf8_controls()) return SendMessageA(control, message, wparam, reinterpret_cast<LPARAM>(text));
  std::wstring wide(kMostWideItem + 1, L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), static_cast<int>(kMostWideItem + 1));
  // The count n includes the closing NUL: "abc" gives 4. A conversion that fails, also because the
  // text is too long, gives 0 and an empty string is sent. The cap keeps the index inside the 2001
  // units.
  wide[n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), kMostWideItem) : 0] = L'\0';
  return SendMessageW(control, message, wparam, reinterpret_cast<LPARAM>(wide.c_str()));
}

// One item as the list shows it: blank-padded to the item length.
std::string prepared_item(const char* source, std::size_t length, std::size_t item_length) {
  std::string item(item_length, ' ');
  // The copy goes over a string already full of blanks, so what it leaves unwritten stays as
  // padding; a source longer than the item is cut.
  copy_item_text(std::min(length, item_length), source, item.data());
  return item;
}

// CBS_DROPDOWNLIST is both low style bits together (3), while CBS_SIMPLE is 1 and CBS_DROPDOWN is
// 2. Comparing with the whole mask keeps those two from passing the test.
bool is_drop_down_list(HWND control) {
  return (GetWindowLongPtrA(control, GWL_STYLE) & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST;
}

// The replaced procedure is kept as a property of the window itself, so combo_colour_proc can find
// it for each control without a table.
void subclass_for_colours(HWND control) {
  const auto previous = SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(combo_colour_proc));
  SetPropA(control, kPreviousProcedure, reinterpret_cast<HANDLE>(previous));
}

}  // namespace

// The edit part and the list ask their parent, the combo box, for colours. This procedure passes
// the question to on_control_colour with the combo's own parent and handle, so the answer is the
// one for the whole control. What it doesn't answer goes on to the replaced procedure.
LRESULT CALLBACK combo_colour_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kPreviousProcedure));
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR: {
      LRESULT brush = 0;
      if (on_control_colour(GetParent(window), message, wparam, reinterpret_cast<LPARAM>(window), brush)) return brush;
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: {
      LRESULT brush = 0;
      // A mouse button message is swallowed when the colour question, asked here without a device
      // context, is answered with a brush; otherwise the combo box handles the click.
      if (on_control_colour(GetParent(window), WM_CTLCOLOREDIT, 0, reinterpret_cast<LPARAM>(window), brush) &&
          brush != 0) {
        return 0;
      }
      break;
    }
    case WM_NCDESTROY:
      // The property goes with the window, but the procedure was read from it at the top, so this
      // last message still reaches it.
      RemovePropA(window, kPreviousProcedure);
      break;
    default:
      break;
  }
  // CallWindowProcA is needed because the stored value may be a handle rather than a plain
  // function address. Without the property, as between the two calls of subclass_for_colours, the
  // default procedure answers.
  return previous != nullptr ? CallWindowProcA(previous, window, message, wparam, lparam)
                             : DefWindowProcA(window, message, wparam, lparam);
}

int add_combo_item(std::size_t length, const char* source) {
  HWND control = current_control_window();
  const ChoiceFieldFacts field = current_choice_field();
  if (control == nullptr || !field.present || source == nullptr) return 0;
  const std::string item = prepared_item(source, length, item_length_of(field, length));
  // CB_ADDSTRING appends, except in a list with CBS_SORT, where the item lands in its sorted
  // place.
  send_text(control, CB_ADDSTRING, 0, item.c_str());
  return 0;
}

int select_combo_item_by_text(const char* text) {
  HWND control = current_control_window();
  if (control == nullptr || text == nullptr) return -1;
  // The start index -1 makes the search begin at the top of the list.
  const LRESULT index = send_text(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), text);
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

int fill_combo_list(const char* value, std::size_t length, std::size_t first_offset) {
  HWND control = current_control_window();
  const ChoiceFieldFacts field = current_choice_field();
  if (control == nullptr || !field.present) return 0;
  // The list is emptied before the value is looked at, so a null value leaves an empty list.
  SendMessageA(control, CB_RESETCONTENT, 0, 0);
  if (value == nullptr) return 0;
  const std::size_t item_length = item_length_of(field, length);
  // With items of 5, a length of 12 and a first offset of 5, the pieces start at 5 and 10; the
  // second has only 2 bytes and is dropped when they are blank.
  for (std::size_t at = first_offset; at < length; at += item_length) {
    const std::size_t n = std::min(item_length, length - at);
    // A short piece at the end is an item only when it holds something.
    if (n < item_length && blank(value + at, n)) break;
    add_combo_item(n, value + at);
  }
  return 0;
}

int refill_combo_control(const char* value, std::size_t length) {
  const ChoiceFieldFacts field = current_choice_field();
  if (!field.present) return 0;
  // The offset skips the shown value. A field without an item length gives the whole length as
  // offset, so its list stays empty.
  return fill_combo_list(value, length, item_length_of(field, length));
}

int create_combo_control(const char* value, std::size_t length) {
  const ChoiceFieldFacts field = current_choice_field();
  if (!field.present) return 0;
  ControlPlace place = field_control_place();
  const ControlShift shift = combo_box_shift(field.border, combo_height() != 0);
  place.x += shift.dx;
  place.y += shift.dy;
  const ControlPlan plan = combo_plan(field);
  // The height is the dropped-down list's; a field of no height drops one row.
  const int height = plan.height != 0 ? cell_conversions().tenth_rows(plan.height) : place.height;
  create_control_window("COMBOBOX", "", plan.style, place.x, place.y, place.width, height, plan.id);
  HWND control = current_control_window();
  if (control == nullptr) return 0;
  // The colour subclass is left out only when the 3D library is loaded, the 3D level is not 0 and
  // the border is 'l'.
  if (!(three_d_library_loaded() && get_3d_level() != 0 && field.border == 'l')) subclass_for_colours(control);
  subclass_current_control(SubclassSlot::combo);
  // Only the drop-down list is filled here; the shown value is set through put_combo_value.
  if (value != nullptr) fill_combo_list(value, length, item_length_of(field, length));
  // The control appears after its list is filled, and SW_SHOWNA shows it without activating it.
  ShowWindow(control, SW_SHOWNA);
  const std::uint8_t* options = runtime_context().window.options;
  if (options != nullptr && window_options::Redisplay::get(options) != 0) UpdateWindow(control);
  return 0;
}

// A control with an edit part gets the text itself; a drop-down list can only select one of its
// items, so the value is looked up there.
int put_combo_value(const char* value, std::size_t length) {
  HWND control = current_control_window();
  const ChoiceFieldFacts field = current_choice_field();
  if (control == nullptr || !field.present) return 0;
  if (value == nullptr) length = 0;
  // The item length is taken before the value is cut to it, because a field without one derives it
  // from the value's length.
  const std::size_t item_length = item_length_of(field, length);
  length = std::min(length, item_length);
  std::string item(length, ' ');
  copy_item_text(length, value, item.data());
  // Whether there is an edit part is the control's own style: the field may have changed its
  // type or protection since the control was made.
  if (!is_drop_down_list(control)) {
    put_edit_text(item.c_str(), static_cast<int>(item.size()));
    return 0;
  }
  // The padding makes the prefix search match whole items: with items of 4, "DE" is sought as "DE
  // " and doesn't select "DEU ".
  const std::string padded = prepared_item(item.c_str(), item.size(), item_length);
  if (select_combo_item_by_text(padded.c_str()) >= 0) return 0;
  if ((field.flags48 & cf::kSingleValueList) != 0) {
    // The value missing from the list becomes its only item, so the offset is 0 here. It fills a
    // whole item, so even a blank one is added and can be selected.
    fill_combo_list(padded.c_str(), padded.size(), 0);
    SendMessageA(control, CB_SETCURSEL, 0, 0);
  } else {
    // Index -1 clears the selection, so the control doesn't go on showing the item before.
    SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
  return 0;
}

int open_combo_dropdown() {
  HWND control = current_control_window();
  if (control != nullptr) SendMessageA(control, CB_SHOWDROPDOWN, TRUE, 0);
  return 0;
}

int close_combo_dropdown() {
  const std::uint8_t* options = runtime_context().window.options;
  // The window's options are checked before the field is read, so a call without a window or a
  // current field does nothing.
  if (options == nullptr || window_options::NoField::get(options) != 0) return 0;
  const ChoiceFieldFacts field = current_choice_field();
  if (!field.present || field.kind != field_kind::kComboBox) return 0;
  HWND control = current_control_window();
  if (control != nullptr) SendMessageA(control, CB_SHOWDROPDOWN, FALSE, 0);
  return 0;
}

}  // namespace wdx
