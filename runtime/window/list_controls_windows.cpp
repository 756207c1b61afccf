// List box fields: the LISTBOX of a field of control kind 'l', its items from the field's value
// or from a named source (files, directories, drives, fonts, registered controls), and the
// selection going between the control and the field's fixed-width value. Item texts are read
// with their length asked first, so no item is cut short or copied past a buffer.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/config/option_cache.h"
#include "runtime/config/product.h"
#include "runtime/model/field_lookups.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_text.h"
#include "runtime/model/property_access.h"
#include "runtime/text/codepage.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/combo_height_probe.h"
#include "runtime/window/drawing_services.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_request_display.h"
#include "runtime/window/list_controls.h"
#include "runtime/window/list_items.h"
#include "runtime/window/print_library.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;

// Room for one added item in UTF-16 units, not bytes; it is the size widened allocates before it
// converts.
constexpr std::size_t kMostWideItem = 500;
constexpr std::size_t kMostWideSearch = 512;
constexpr char kPrintPrefixLetter = 'H';

// What a list item's form depends on: the current field's item length and formats.
struct ListField {
  // Null when there is no current field or its record holds no handle; the operations below test
  // it before they send a message.
  HWND list = nullptr;
  std::size_t item_length = 0;  // 0: the field has none
  bool tabs = false;            // special format 't' or 'h'
  bool combo = false;
};

// The control's handle from the halves kept in the field record, which are what the current
// control is joined from.
HWND control_of(const FieldPlace& place) {
  // The two halves lie in different records: the low one in the field's own, the high one in its
  // definition. With low 0x00010ABC and high 0 the handle is 0x00010ABC.
  const std::uint64_t low = get<fb::HandleLow>(place.own.s1);
  const std::uint64_t high = get<fa::HandleHigh>(place.definition.s2);
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(low | (high << 32)));
}

// Reads the records afresh on every call, so a handle stored by a control just made is seen by the
// next call. No current field (place 0) gives the empty ListField with its null list.
ListField current_list_field() {
  ListField field;
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return field;
  field.list = control_of(place);
  const std::int16_t item = get<fb::ItemLength>(place.definition.s1);
  // A zero or negative length becomes 0, which the callers read as "no item length"; casting a
  // negative one to size_t would give a huge length instead.
  field.item_length = item > 0 ? static_cast<std::size_t>(item) : 0;
  const std::uint8_t special = get<fa::SpecialFormat>(place.definition.s2);
  field.tabs = special == 't' || special == 'h';
  field.combo = get<fa::ControlKind>(place.definition.s2) == field_kind::kComboBox;
  return field;
}

// Chooses between the W and A messages. Adding, reading and searching items all have to ask it, so
// that a text is sent and read back in the same encoding.
bool utf8_mode() { return (charset_mode() & 32) != 0; }

// Allocates most units, converts, then cuts the string to the units really made.
// MultiByteToWideChar answers 0 on failure, and the result is then empty.
std::wstring widened(const std::string& text, std::size_t most) {
  std::wstring wide(most, L'\0');
  const int made = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                       static_cast<int>(most));
  wide.resize(made > 0 ? static_cast<std::size_t>(made) : 0);
  return wide;
}

// An item as the list holds it: taken at the item length, blank-padded, converted like the
// field's items and in TAB form.
std::string item_form(const ListField& field, const char* source, std::size_t length) {
  // Without an item length the text keeps its own length and gets no padding. With item length 10,
  // "abc" becomes "abc" and seven blanks, and a text of 14 bytes is cut to its first 10.
  const std::size_t item_length = field.item_length != 0 ? field.item_length : length;
  std::string text(item_length, ' ');
  const std::size_t taken = std::min(length, item_length);
  if (taken != 0) copy_item_text(taken, source, text.data());
  // Comes after the padding, so the trailing blanks are turned into TABs too. Searches build their
  // text through this same method and therefore match what was added.
  if (field.tabs) tabs_from_blanks(text.data(), text.size());
  return text;
}

// The item's text as the control holds it (UTF-8 in the UTF-8 mode), its length asked first;
// false when there is no such item.
bool read_item(HWND list, bool combo, int index, std::string& text) {
  const UINT length_message = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
  const UINT text_message = combo ? CB_GETLBTEXT : LB_GETTEXT;
  // A combo box is read through the A messages even in the UTF-8 mode; only a list box takes the
  // wide path.
  const bool wide = utf8_mode() && !combo;
  const LRESULT length = wide ? SendMessageW(list, length_message, static_cast<WPARAM>(index), 0)
                              : SendMessageA(list, length_message, static_cast<WPARAM>(index), 0);
  // The window system answers a negative value (LB_ERR or CB_ERR) for an index past the last item.
  // get_control_items relies on this to find the end of the list.
  if (length < 0) return false;
  if (!wide) {
    // One more than the length, because the control writes a closing NUL behind the text.
    std::string read(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT got = SendMessageA(list, text_message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(read.data()));
    if (got < 0) return false;
    // The length asked first may be larger than the text that is then copied, so the string is cut
    // to what was really read, which also drops the NUL.
    read.resize(std::min(static_cast<std::size_t>(got), static_cast<std::size_t>(length)));
    text = std::move(read);
    return true;
  }
  std::wstring read(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(list, text_message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(read.data()));
  if (got < 0) return false;
  read.resize(std::min(static_cast<std::size_t>(got), static_cast<std::size_t>(length)));
  const int size = static_cast<int>(read.size());
  // The first call only measures the UTF-8 bytes and the second writes them. An empty item
  // measures 0, leaves text empty and still counts as read.
  const int needed = WideCharToMultiByte(CP_UTF8, 0, read.data(), size, nullptr, 0, nullptr, nullptr);
  text.assign(static_cast<std::size_t>(std::max(needed, 0)), '\0');
  if (needed > 0) WideCharToMultiByte(CP_UTF8, 0, read.data(), size, text.data(), needed, nullptr, nullptr);
  return true;
}

// LB_ADDSTRING places the item by sort order when the list has LBS_SORT and at the end otherwise.
// The text goes over as a C string, so it ends at its first NUL.
void add_item_text(HWND list, const std::string& text) {
  if (utf8_mode()) {
    const std::wstring wide = widened(text, kMostWideItem);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  } else {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

// A value handed over as a long-value token stands for the text of its side block, which is
// let go once the list is filled.
class ResolvedValue {
 public:
  // Tries to decode the value as a token; only an answer of 0 marks it as resolved. A null value
  // is not tried, and text() then stays null.
  ResolvedValue(const char* value, std::size_t length) : value_(reinterpret_cast<const std::uint8_t*>(value)) {
    length_ = static_cast<std::uint32_t>(length);
    resolved_ = value != nullptr && store_variable_value(value_, kTokenDecode, length_) == 0;
  }
  ~ResolvedValue() {
    // Only a decode that succeeded is released. The object has to outlive every use of text(), so
    // callers keep it as a local until the list is filled.
    if (!resolved_) return;
    const std::uint8_t* none = nullptr;
    std::uint32_t zero = 0;
    store_variable_value(none, kTokenRelease, zero);
  }
  // A copy would release the same side block a second time.
  ResolvedValue(const ResolvedValue&) = delete;
  ResolvedValue& operator=(const ResolvedValue&) = delete;
  const char* text() const { return reinterpret_cast<const char*>(value_); }
  std::size_t length() const { return length_; }

 private:
  const std::uint8_t* value_;
  std::uint32_t length_ = 0;
  bool resolved_ = false;
};

// Cuts the value and adds each piece in item form. With item length 10 a value of 25 bytes gives
// items of 10, 10 and 5 bytes, the last padded to 10 and left out if it is blank. Without an item
// length the whole value is one item.
void add_value_items(const ListField& field, const char* value, std::size_t length) {
  const std::size_t item_length = field.item_length != 0 ? field.item_length : length;
  for (const ValueItem& item : value_items(value, length, item_length)) {
    add_item_text(field.list, item_form(field, item.text, item.length));
  }
}

// Called once for each font family; the LPARAM carries the list's handle. Returning 1 keeps the
// enumeration going, 0 would end it after the first name.
int CALLBACK add_font_name(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM list) {
  SendMessageA(reinterpret_cast<HWND>(list), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
  return 1;
}

DWORD list_style(const FieldPlace& place) {
  const std::uint8_t usage = get<fa::Usage>(place.definition.s2);
  const std::uint8_t special = get<fa::SpecialFormat>(place.definition.s2);
  // WS_VISIBLE is left out because create_list_control shows the list only after it is filled and
  // sized. LBS_USETABSTOPS makes the control expand the TABs that item_form puts in.
  DWORD style = WS_CHILD | WS_VSCROLL | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT | LBS_USETABSTOPS;
  // Usages 'o' and 'n' keep the items in the order they were added. Usage 'n' also allows several
  // selections, so it is tested in both lines.
  if (usage != 'o' && usage != 'n') style |= LBS_SORT;
  if (usage == 'm' || usage == 'n') style |= LBS_MULTIPLESEL | LBS_EXTENDEDSEL;
  if (special == 'h' || special == 'n') style |= WS_HSCROLL;
  if ((get<fa::Flags48>(place.definition.s2) & 0x01) != 0) style |= LBS_NOINTEGRALHEIGHT;
  if (get<fa::BorderType>(place.definition.s2) == 'l') style |= WS_BORDER;
  return style;
}

// The id is the field number on top of one of two bases. A colour id above 1 or flag bit 0x04
// alone is enough for the runtime-coloured base.
int list_id(const FieldPlace& place) {
  const int number = get<fb::Number>(place.own.s1);
  const bool runtime_coloured =
      get<fa::ColourId>(place.definition.s2) > 1 || (get<fa::Flags48>(place.definition.s2) & 0x04) != 0;
  return (runtime_coloured ? kRuntimeColouredIdBase : kSystemColouredIdBase) + number;
}

// Fills the list for a full page of items and takes them out again, so the list lays out its
// scroll bar as for a full list.
void lay_out_for_full_list(HWND list, std::size_t value_items_count, int item_height) {
  RECT client;
  GetClientRect(list, &client);
  // The rows that fit, and two more, so that the list overflows for certain. A client height of
  // 100 with items of 16 gives 6 + 2 = 8; with 3 value items, 5 fillers are added. The division
  // needs an item height above 0, which the caller checks.
  const std::size_t wanted = static_cast<std::size_t>(client.bottom / item_height) + 2;
  std::vector<LRESULT> added;
  for (std::size_t count = value_items_count; count < wanted; ++count) {
    // LB_INSERTSTRING at -1 appends without sorting, even in a sorted list, so the fillers stay
    // behind the real items.
    const LRESULT at = SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("z"));
    if (at < 0) break;
    added.push_back(at);
  }
  // Taken out from the last to the first: deleting a lower one first would shift the others and
  // make their kept indexes wrong.
  for (auto at = added.rbegin(); at != added.rend(); ++at) SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(*at), 0);
}

}  // namespace

// Made high enough for one item at once: a list of integral height grown a pixel at a time may
// be laid out back to its old height every time.
void list_controls::fit_one_item(void* list_window, int item_height) {
  HWND list = static_cast<HWND>(list_window);
  RECT window;
  RECT client;
  GetWindowRect(list, &window);
  GetClientRect(list, &client);
  // A list that already shows a whole item keeps its size; this only ever makes a list higher.
  if (client.bottom >= item_height) return;
  // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its parent's
  // client area. Without the mapping the list would jump.
  MapWindowPoints(HWND_DESKTOP, GetParent(list), reinterpret_cast<POINT*>(&window), 2);
  // The border and any horizontal scroll bar, which have to be added to the client height wanted.
  // A window 12 high with a client height of 8 has a frame of 4, so an item height of 16 makes the
  // window 20 high.
  const int frame = (window.bottom - window.top) - client.bottom;
  MoveWindow(list, window.left, window.top, window.right - window.left, item_height + frame, FALSE);
}

namespace {

// Sets the scrollable width to the item length times the width of "A": 40 characters at 8 pixels
// give 320. A list box does not work this width out from its items, and without it the horizontal
// bar would have nothing to scroll.
void set_horizontal_extent(HWND list, std::size_t item_length) {
  HDC dc = GetDC(list);
  // A DC from GetDC does not carry the control's font, so that font is selected for measuring; the
  // old one is put back before the DC is released.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32A(dc, "A", 1, &size);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(item_length) * static_cast<WPARAM>(size.cx), 0);
}

// What a new list is filled with by its kind: files, directories and text lines come later
// from the conversation, the others at once.
using CreationFill = void (*)(const ListField&, const char*, std::size_t);
void fill_nothing(const ListField&, const char*, std::size_t) {}
void fill_fonts(const ListField&, const char*, std::size_t) { list_controls::fill_font_list(); }
void fill_controls(const ListField&, const char*, std::size_t) { list_registered_controls(); }
void fill_drives(const ListField& field, const char*, std::size_t) {
  SendMessageA(field.list, LB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>(""));
}
// Indexed by the list kind, so the order of the entries must follow the list_kind values. The
// assertion below checks only the number of entries, not their order.
constexpr CreationFill kCreationFills[] = {add_value_items, fill_nothing,  fill_nothing, fill_fonts,
                                           fill_controls,   fill_drives,   fill_nothing};
static_assert(sizeof kCreationFills / sizeof kCreationFills[0] == list_kind::kTextList + 1);

std::int16_t& last_read_index() { return window_layer_state().list_controls.last_read_index; }

}  // namespace

namespace list_controls {

int add_list_item(std::size_t length, const char* source) {
  const ListField field = current_list_field();
  if (field.list == nullptr) return 0;
  // A null source counts as length 0 and adds a blank item of the item length.
  add_item_text(field.list, item_form(field, source, source != nullptr ? length : 0));
  return 0;
}

// Only adds names and does not empty the list; fill_list_control has done that before it calls
// here.
int fill_font_list() {
  const ListField field = current_list_field();
  if (field.list == nullptr) return 0;
  void* printer = nullptr;
  // The printer's fonts are listed only when all three conditions hold; otherwise the names come
  // from the shared DC.
  if (runtime_prefix()[0] == kPrintPrefixLetter && print_library_dc(printer) != 0 && printer != nullptr) {
    EnumFontFamiliesA(static_cast<HDC>(printer), nullptr, add_font_name, reinterpret_cast<LPARAM>(field.list));
    return 0;
  }
  SharedDcHold dc;
  if (dc.get() == nullptr) return 0;
  EnumFontFamiliesA(static_cast<HDC>(dc.get()), nullptr, add_font_name, reinterpret_cast<LPARAM>(field.list));
  return 0;
}

int fill_list_control(const char* value, std::size_t length) {
  const ListField field = current_list_field();
  if (field.list == nullptr) return 0;
  SendMessageA(field.list, LB_RESETCONTENT, 0, 0);
  // Lives until the method returns, so a decoded text stays valid while its items are cut from it
  // and added.
  const ResolvedValue resolved(value, length);
  if (list_box_kind(resolved.text(), resolved.length()) == list_kind::kFontList) return fill_font_list();
  add_value_items(field, resolved.text(), resolved.length());
  return 0;
}

std::size_t get_list_item_text(int index, char* buffer, std::size_t capacity, int kind) {
  const ListField field = current_list_field();
  if (field.list == nullptr || buffer == nullptr || capacity == 0) return 0;
  // Remembered before the index is checked, so a failed read is remembered too: with nothing
  // selected the stored index is -1.
  last_read_index() = static_cast<std::int16_t>(index);
  const std::size_t slot = field.item_length != 0 ? std::min(field.item_length, capacity) : capacity;
  // Blanked before the item is read, so a missing item leaves the caller a blank slot and not its
  // old contents.
  std::memset(buffer, ' ', slot);
  std::string text;
  if (index < 0 || !read_item(field.list, field.combo, index, text)) return 0;
  // A directory or drive item is read as its name before it is cut to the field: "[-c-]" is
  // longer than the drive it stands for.
  if (kind == list_kind::kDirectoryList || kind == list_kind::kDriveList) text.resize(decode_listed_name(text.data(), text.size()).length);
  std::size_t length = 0;
  if (field.tabs) {
    // Each TAB grows back to two blanks, so the length returned can be greater than that of the
    // item's text; it stops at the slot.
    length = blanks_from_tabs(text.data(), text.size(), buffer, slot);
  } else {
    length = std::min(text.size(), slot);
    std::memcpy(buffer, text.data(), length);
  }
  return length;
}

std::size_t get_list_selection(char* buffer, std::size_t capacity, int kind) {
  const ListField field = current_list_field();
  if (field.list == nullptr) return 0;
  // With no selection the answer is -1, which get_list_item_text turns into a blank slot and
  // length 0.
  const int index = static_cast<int>(SendMessageA(field.list, LB_GETCURSEL, 0, 0));
  return get_list_item_text(index, buffer, capacity, kind);
}

std::int16_t last_list_item_index() { return last_read_index(); }

std::size_t get_list_multi_selection(char* buffer, std::size_t capacity, int kind, std::int16_t first) {
  const ListField field = current_list_field();
  if (field.list == nullptr || field.item_length == 0 || buffer == nullptr) return 0;
  // A list of single selection answers -1: nothing is selected in the multiple sense.
  const LRESULT count = SendMessageA(field.list, LB_GETSELCOUNT, 0, 0);
  if (count <= 0) return 0;
  std::vector<int> selected(static_cast<std::size_t>(count));
  const LRESULT got = SendMessageA(field.list, LB_GETSELITEMS, static_cast<WPARAM>(count),
                                   reinterpret_cast<LPARAM>(selected.data()));
  // An error answer is negative and is clamped to 0, so no unfilled index is read.
  selected.resize(static_cast<std::size_t>(std::clamp<LRESULT>(got, 0, count)));
  std::size_t used = 0;
  // With first 3 the copy starts at selected[2]; a first below 1 counts as 1. With item length 10
  // and capacity 25, two items are copied and 20 is returned. The remembered index is then that of
  // the last item copied.
  for (std::size_t n = static_cast<std::size_t>(std::max<std::int16_t>(first, 1)) - 1;
       n < selected.size() && used + field.item_length <= capacity; ++n) {
    get_list_item_text(selected[n], buffer + used, field.item_length, kind);
    used += field.item_length;
  }
  return used;
}

std::size_t get_list_item_at_cursor(char* buffer, std::size_t capacity) {
  const ListField field = current_list_field();
  if (field.list == nullptr) return 0;
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(field.list, &cursor);
  // The point has to be in the list's client coordinates. The low word of the answer is the
  // nearest item and the high word is not 0 when the point lies outside the client area.
  const LRESULT answer = SendMessageA(field.list, LB_ITEMFROMPOINT, 0, MAKELPARAM(cursor.x, cursor.y));
  if (HIWORD(answer) != 0) return 0;
  // Kind 0 leaves the brackets of a directory or drive item in place.
  return get_list_item_text(LOWORD(answer), buffer, capacity, 0);
}

std::uint32_t get_control_items(std::uint8_t* target, std::uint32_t capacity) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0 || target == nullptr) return 0;
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  if (kind != field_kind::kListBox && kind != field_kind::kComboBox) return 0;
  const ListField field = current_list_field();
  if (field.list == nullptr || field.item_length == 0) return 0;
  const std::size_t slot = field.item_length;
  std::size_t used = 0;
  // The blank first slot counts against the capacity: with item length 10 and capacity 25, a combo
  // box gives the blank slot and one item, 20 bytes.
  if (field.combo) {
    if (slot > capacity) return 0;
    std::memset(target, ' ', slot);
    used = slot;
  }
  std::string text;
  for (int index = 0; used + slot <= capacity; ++index) {
    // The first empty item ends the copy just as the end of the list does.
    if (!read_item(field.list, field.combo, index, text) || text.empty()) break;
    char* into = reinterpret_cast<char*>(target) + used;
    std::memset(into, ' ', slot);
    ansi_to_oem(std::min(text.size(), slot), text.data(), into);
    used += slot;
  }
  return static_cast<std::uint32_t>(used);
}

}  // namespace list_controls

int create_list_control(const char* value, std::size_t length) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  ControlPlace at = field_control_place();
  const ControlShift shift =
      list_box_shift(get<fa::BorderType>(place.definition.s2), combo_height() != 0, current_3d_level());
  at.x += shift.dx;
  at.y += shift.dy;
  // Any answer but 0 means no window was made, and the method ends before anything is filled.
  if (create_control_window("LISTBOX", "", list_style(place), at.x, at.y, at.width, at.height, list_id(place)) != 0) {
    return 0;
  }
  // Read only after the window is made, because the handle comes from the field record.
  const ListField field = current_list_field();
  if (field.list == nullptr) return 0;
  subclass_current_control(SubclassSlot::list);
  const ResolvedValue resolved(value, length);
  kCreationFills[static_cast<std::size_t>(list_box_kind(resolved.text(), resolved.length()))](
      field, resolved.text(), resolved.length());
  const LRESULT item_height = SendMessageA(field.list, LB_GETITEMHEIGHT, 0, 0);
  // An error answer or a height of 0 skips the sizing, which divides by this height.
  if (item_height > 0) {
    const std::uint8_t border = get<fa::BorderType>(place.definition.s2);
    if (border == '3' || border == 't') {
      // Whole items only: 65 bytes at item length 20 count as 3. Without an item length the value
      // is one item.
      const std::size_t items = field.item_length != 0 ? resolved.length() / field.item_length : 1;
      lay_out_for_full_list(field.list, items, static_cast<int>(item_height));
    }
    list_controls::fit_one_item(field.list, static_cast<int>(item_height));
  }
  const std::uint8_t special = get<fa::SpecialFormat>(place.definition.s2);
  if ((special == 'h' || special == 'n') && field.item_length != 0) set_horizontal_extent(field.list, field.item_length);
  // Shown without being activated, so the focus stays where it is.
  ShowWindow(field.list, SW_SHOWNA);
  UpdateWindow(field.list);
  return 0;
}

int put_list_value(const char* value, int n) {
  const ListField field = current_list_field();
  if (field.list == nullptr) return 0;
  // Without an item length the value cannot be cut into items: nothing is chosen.
  if (n == 0 || value == nullptr || field.item_length == 0) {
    SendMessageA(field.list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return 0;
  }
  // n counts from 1: with item length 10, n = 3 starts at byte 20. A negative n takes the item at
  // the start of the value.
  const char* item = n > 0 ? value + static_cast<std::size_t>(n - 1) * field.item_length : value;
  const std::string text = item_form(field, item, field.item_length);
  return select_list_item_by_text(text.c_str());
}

int select_list_item_by_text(const char* text) {
  const ListField field = current_list_field();
  if (field.list == nullptr || text == nullptr) return 0;
  if (utf8_mode()) {
    const std::wstring wide = widened(text, kMostWideSearch);
    // Searches from the top for the first item that begins with the text, ignoring case. The blank
    // padding put_list_value adds keeps "ab" from choosing "abc". When nothing matches, the
    // selection stays as it was.
    SendMessageW(field.list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wide.c_str()));
  } else {
    SendMessageA(field.list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  }
  return 0;
}

int fill_directory_list(const char* path, std::size_t length, int mode) {
  const ListField field = current_list_field();
  if (field.list == nullptr) return 0;
  // Emptied before the path is checked, so a path that is too long leaves an empty list and not
  // the old listing.
  SendMessageA(field.list, LB_RESETCONTENT, 0, 0);
  std::string pattern;
  if (!directory_pattern(path, length, pattern)) return 0;
  // DDL_EXCLUSIVE leaves ordinary files out, so mode 2 lists directories and drives alone; any
  // other mode lists files without directories.
  const WPARAM attributes = mode == 2 ? DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE : DDL_READWRITE;
  SendMessageA(field.list, LB_DIR, attributes, reinterpret_cast<LPARAM>(pattern.c_str()));
  return 0;
}

int set_list_multi_selection(const char* value, std::size_t length) {
  const ListField field = current_list_field();
  if (field.list == nullptr) return 0;
  // An index of -1 addresses every item. The old selection is cleared first, since the items found
  // below are only added to it.
  SendMessageA(field.list, LB_SETSEL, FALSE, -1);
  const std::size_t item_length = field.item_length != 0 ? field.item_length : length;
  switch (multi_selection_rule(value, length, item_length)) {
    case MultiSelection::kAll:
      SendMessageA(field.list, LB_SETSEL, TRUE, -1);
      return 0;
    case MultiSelection::kNone:
      return 0;
    case MultiSelection::kItems:
      break;
  }
  for (const ValueItem& item : value_items(value, length, item_length)) {
    // The first blank or NUL item ends the list of items to select; those behind it are ignored.
    if (item.text[0] == 0 || std::all_of(item.text, item.text + item.length, [](char c) { return c == ' '; })) break;
    const std::string text = item_form(field, item.text, item.length);
    // The whole text has to match, so it is built by item_form exactly as it was when added. An
    // item not in the list is passed over.
    const LRESULT found = SendMessageA(field.list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    if (found >= 0) SendMessageA(field.list, LB_SETSEL, TRUE, found);
  }
  return 0;
}

}  // namespace wdx
