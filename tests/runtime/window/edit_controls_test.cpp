// System entries as EDIT controls on a real panel window under Wine: made from the field's
// letters at the field's place with the value shown, read back into the caller's capacity, the
// spin entry's up-down control, protected entries that take no typing, the entry's maximum, the
// width ?OSB gives an entry with a vertical bar, and the fields of a panel too large for its
// control ids told apart by their handles.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_control_show.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/field_controls.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/shown_panel.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;
using test::FieldDef;

// Service numbers passed to dispatch.
constexpr std::int16_t kDisplayPanel = 3, kTerminate = 16;
// Byte offsets into a field's attributes, where the tests set the letters and flags that decide
// the kind and look of the control.
constexpr std::size_t kUsage = 65, kJustify = 58, kCase = 62, kBorder = 72, kFlags52 = 52;

HWND as_window(std::uint64_t value) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value)); }

std::string class_of(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string text_of(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// Pumps what the window system posted to the controls.
void pump() {
  MSG message;
  // Limited to 1000 messages, so controls that keep posting to each other cannot hold the test for
  // ever. Typing is posted as WM_CHAR, so it takes effect only once this has run.
  for (int i = 0; i < 1000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// A plain system entry that the tests then alter. The width is in tenths of a column, so the
// default 200 is 20 columns, and both lengths are 20 characters.
FieldDef entry(std::int16_t number, std::int16_t row, std::int16_t column, std::int16_t width = 200) {
  FieldDef f;
  f.number = number;
  f.row = row;
  f.column = column;
  f.width = width;
  f.maximum_length = 20;
  f.program_length = 20;
  f.named("ENTRY" + std::to_string(number));
  f.kind('e');
  return f;
}

// Gives each test a fresh runtime with a shown panel of 60 by 20 cells. Controls are made in two
// steps: the field is put by its service, then selected and displayed with a value.
class EditControls : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    window_ = test::open_shown_panel("EDITS", 60, 20, "Edits");
    ASSERT_NE(window_, nullptr);
  }
  // The terminate service is called before the base class clears the runtime, since it still works
  // on the runtime's state.
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  // Puts the field and makes its control with the value; the control.
  HWND make(const FieldDef& field, const std::string& value) {
    std::vector<std::uint8_t> block = test::field_put_block(field);
    // A function that returns a value cannot use the ASSERT forms, so a failed put is reported
    // here and the test goes on.
    EXPECT_EQ(dispatch(test::kPutField, block), 0) << field.number;
    return show(field.number, value);
  }
  // Makes the control of a field that has already been put. The display and handle calls take no
  // field number but work on the current field, so the selection has to come first and stays in
  // force for the caller.
  HWND show(std::int16_t number, const std::string& value) {
    EXPECT_EQ(select_field(number), 0);
    display_field_control(value.data(), value.size());
    return as_window(current_control_handle());
  }
  HWND window_ = nullptr;
};

TEST_F(EditControls, EachEntryStyleIsAnEditOfItsStylesAtItsPlaceShowingItsValue) {
  struct Case {
    const char* what;
    std::uint8_t usage, protection, justify, case_letter, border;
    std::string value, shown;
    // Style bits that must all be set, and bits that must all be clear. Bits named in neither are
    // not checked.
    DWORD present, absent;
    bool framed = false;  // a frame line along its top (the EDIT draws WS_BORDER itself)
  };
  const std::vector<Case> cases = {
      {"single line", 0, 0, 0, 0, 0, "Plain   ", "Plain", ES_AUTOHSCROLL, ES_MULTILINE | WS_BORDER | ES_PASSWORD},
      {"multi-line", 'm', 0, 0, 0, 0, "One", "One", ES_MULTILINE | ES_WANTRETURN, WS_VSCROLL | ES_AUTOHSCROLL},
      {"scrolling", 's', 0, 0, 0, 0, "Two", "Two", ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL, WS_HSCROLL},
      {"both bars", 'h', 0, 0, 0, 0, "Three", "Three",
       ES_MULTILINE | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL, 0},
      {"secure multi-line", 'm', 's', 0, 0, 0, "secret", "secret", ES_PASSWORD | ES_AUTOHSCROLL, ES_MULTILINE},
      {"right-justified", 0, 0, 'r', 0, 0, "   42  ", "42", ES_RIGHT, ES_CENTER},
      {"centred", 0, 0, 'c', 0, 0, "  mid", "mid", ES_CENTER, ES_RIGHT},
      {"upper case", 0, 0, 0, 'u', 0, "ABC", "ABC", ES_UPPERCASE, ES_LOWERCASE},
      {"lined border", 0, 0, 0, 0, 'l', "Framed", "Framed", 0, 0, true},
  };
  std::int16_t number = 0;
  for (const Case& c : cases) {
    ++number;
    // The nine fields go to rows 1, 3, 5 and so on up to 17, which keeps them apart and within the
    // panel's 20 rows.
    FieldDef field = entry(number, static_cast<std::int16_t>(2 * number - 1), 4);
    field.attributes[kUsage] = c.usage;
    field.attributes[31] = c.protection;
    field.attributes[kJustify] = c.justify;
    field.attributes[kCase] = c.case_letter;
    field.attributes[kBorder] = c.border;
    HWND control = make(field, c.value);
    ASSERT_NE(control, nullptr) << c.what;
    EXPECT_EQ(class_of(control), "Edit") << c.what;
    EXPECT_EQ(GetParent(control), window_) << c.what;
    // An entry in system colours has the control id 1000 plus its field number.
    EXPECT_EQ(GetDlgCtrlID(control), 1000 + number) << c.what;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE));
    EXPECT_EQ(style & c.present, c.present) << c.what;
    EXPECT_EQ(style & c.absent, 0u) << c.what;
    EXPECT_EQ(text_of(control), c.shown) << c.what;
    RECT rect{};
    GetWindowRect(control, &rect);
    // Turns both corners of the rectangle from screen to client coordinates of the panel window,
    // so they can be compared with the field's place.
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
    // Gives the place of the current field, which is the one make has just selected.
    const ControlPlace place = field_control_place();
    const CellConversionSlots& slots = cell_conversions();
    EXPECT_EQ(place.x, slots.columns(4)) << c.what;
    EXPECT_EQ(place.y, slots.rows(2 * number - 1)) << c.what;
    EXPECT_EQ(rect.left, place.x) << c.what;
    EXPECT_EQ(rect.right - rect.left, slots.tenth_columns(200)) << c.what;
    EXPECT_NEAR(rect.top, place.y, 1) << c.what;  // a sunken lined field sits one pixel higher
    EXPECT_GT(rect.bottom - rect.top, 10) << c.what;
    UpdateWindow(control);
    const test::WindowPicture face(control);
    // The pixel in the middle of the top edge lies above the text, so it is white unless a frame
    // line runs there.
    EXPECT_EQ(face.at(face.width() / 2, 0) != RGB(255, 255, 255), c.framed) << c.what;
  }
  test::WindowPicture(window_).save("edit_controls");
}

TEST_F(EditControls, ScrollBarWidthOptionWidensOnlyEntriesWithAVerticalBar) {
  // Read at the run's first entry: this test's.
  test::set_option("OSB", "1");
  // Both fields are 10 columns wide and differ in their usage letter: 's' has a vertical bar, 'm'
  // has none and must keep its normal width.
  FieldDef scrolling = entry(1, 1, 2, 100);
  scrolling.attributes[kUsage] = 's';
  FieldDef lines = entry(2, 5, 2, 100);
  lines.attributes[kUsage] = 'm';
  const RECT wide = control_rect_on_parent(make(scrolling, "bar"));
  const RECT plain = control_rect_on_parent(make(lines, "no bar"));
  // The option is taken back before the checks, so it does not stay set for the tests that follow.
  test::set_option("OSB", nullptr);
  // With a bar of 17 pixels, for example, the wide entry is (800 - 170) x 8 / 10 + 17 = 504 + 17 =
  // 521 pixels, against 80 for the plain one.
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  // Cells of 8 pixels: (100 x 8 - 10 x bar) tenths of a column, and the bar.
  EXPECT_EQ(wide.right - wide.left, (800 - 10 * bar) * 8 / 10 + bar);
  EXPECT_EQ(plain.right - plain.left, 80);
}

TEST_F(EditControls, AWindowedStaticIsAStaticWindowPaintedWithTheValue) {
  FieldDef field = entry(1, 2, 4);
  // This flag turns the entry into a static window, although the field's kind is still that of an
  // entry.
  field.attributes[kFlags52] = field_attributes::kWindowedStatic;
  HWND control = make(field, "Shown as text");
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(class_of(control).substr(0, 3), "STA");
  EXPECT_EQ(text_of(control), "Shown as text");
  // On the panel's own background it draws only its text: the panel is white beneath it.
  test::fill_client(window_, RGB(255, 255, 255));
  // Asks for a repaint without erasing and has it done at once, so the static draws over the white
  // that was just filled in.
  InvalidateRect(control, nullptr, FALSE);
  UpdateWindow(control);
  const test::WindowPicture picture(control);
  RECT client{};
  GetClientRect(control, &client);
  // A point near the right edge, past the end of the short text, must still show the panel's
  // white. The count after it makes sure that the text itself was drawn.
  EXPECT_EQ(picture.at(client.right - 2, client.bottom / 2), RGB(255, 255, 255));
  EXPECT_GT(picture.count_not(RGB(255, 255, 255), 0, 0, client.right, client.bottom), 10);
}

TEST_F(EditControls, AReadBackHonoursTheCallersCapacityAndLeavesAnUnchangedEntryAlone) {
  HWND control = make(entry(1, 2, 4), "");
  ASSERT_NE(control, nullptr);
  std::array<char, 16> buffer{};
  // The '#' filling shows which bytes a call has written and which it has left alone.
  buffer.fill('#');
  // Unchanged by the user: nothing is read.
  EXPECT_EQ(get_edit_text(buffer.data(), 8), 0);
  EXPECT_EQ(std::string(buffer.data(), buffer.size()), std::string(16, '#'));

  SetWindowTextA(control, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // Setting the text from a program clears the control's modified flag, so it is set by hand to
  // stand for typing by the user. Without it get_edit_text would answer 0 and read nothing.
  SendMessageA(control, EM_SETMODIFY, TRUE, 0);
  EXPECT_EQ(get_edit_text(buffer.data(), 8), 1);
  EXPECT_EQ(std::string(buffer.data(), 8), "ABCDEFGH");  // all eight, no NUL taken from them
  EXPECT_EQ(std::string(buffer.data() + 8, 8), std::string(8, '#'));
  // Reading clears the flag, so the same text is not taken as a change a second time.
  EXPECT_EQ(SendMessageA(control, EM_GETMODIFY, 0, 0), 0);

  buffer.fill('#');
  SetWindowTextA(control, "XY");
  SendMessageA(control, EM_SETMODIFY, TRUE, 0);
  EXPECT_EQ(get_edit_text(buffer.data(), 6), 1);
  EXPECT_EQ(std::string(buffer.data(), 6), "XY    ");  // blank to the capacity, not past it
  EXPECT_EQ(buffer[6], '#');

  std::array<char, 4> small{};
  small.fill('#');
  // Answers the number of characters read and, unlike get_edit_text, does not fill up with blanks:
  // the third byte is within the capacity and is still '#'.
  EXPECT_EQ(read_control_text(small.data(), 3), 2u);
  EXPECT_EQ(std::string(small.data(), 4), "XY##");
}

// Both a single-line and a multi-line entry are tried, because the part of the value that is shown
// is found by different rules for the two.
TEST_F(EditControls, PuttingAValueNeverWritesTheCallersBytes) {
  HWND single = make(entry(1, 2, 4), "");
  FieldDef lines = entry(2, 4, 4);
  lines.attributes[kUsage] = 'm';
  HWND multi = make(lines, "");
  ASSERT_NE(single, nullptr);
  ASSERT_NE(multi, nullptr);
  for (const std::int16_t number : {1, 2}) {
    // The value is the first five bytes and XYZ belongs to whatever lies behind it. Ending the
    // value with a NUL in place would overwrite the X, even if only for the length of the call.
    char area[8] = {'V', 'a', 'l', 'u', 'e', 'X', 'Y', 'Z'};
    ASSERT_EQ(select_field(number), 0);
    put_edit_text(area, 5);
    EXPECT_EQ(std::string(area, 8), "ValueXYZ") << number;
    EXPECT_EQ(text_of(as_window(current_control_handle())), "Value") << number;
  }
}

TEST_F(EditControls, ASpinEntryHasItsUpDownWithTheRangeOfItsProgramLength) {
  struct Case {
    std::int16_t program_length;
    int high;
  };
  // The upper end is as many nines as the program length has digits, up to nine of them: 3 gives
  // 999, while 12 gives the same as 9.
  const std::vector<Case> cases = {{0, 0}, {3, 999}, {5, 99999}, {9, 999999999}, {12, 999999999}};
  std::int16_t number = 0;
  for (const Case& c : cases) {
    ++number;
    FieldDef field = entry(number, 2 * number, 4, 80);
    field.program_length = c.program_length;
    field.attributes[kUsage] = 'b';
    HWND edit = make(field, "0");
    ASSERT_NE(edit, nullptr);
    // The up-down control has an id of its own, 11000 plus the field number, apart from that of
    // the entry it serves.
    HWND spin = GetDlgItem(window_, 11000 + number);
    ASSERT_NE(spin, nullptr) << c.program_length;
    EXPECT_EQ(class_of(spin), UPDOWN_CLASSA);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), edit);
    // Both start at -1, which is no expected answer, so a message that is not answered fails the
    // checks.
    int low = -1, high = -1;
    SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 0) << c.program_length;
    EXPECT_EQ(high, c.high) << c.program_length;
    RECT edit_rect{}, spin_rect{};
    GetWindowRect(edit, &edit_rect);
    GetWindowRect(spin, &spin_rect);
    // A rectangle's right edge is exclusive, so equal values mean the up-down control touches the
    // entry without gap or overlap.
    EXPECT_EQ(spin_rect.left, edit_rect.right) << c.program_length;
  }
  ASSERT_EQ(select_field(2), 0);
  // Removing field 2's control must take its up-down control along and clear the stored handle,
  // while the neighbour's stays in place.
  destroy_current_field_control();
  EXPECT_EQ(current_control_handle(), 0u);
  EXPECT_EQ(GetDlgItem(window_, 11002), nullptr);
  EXPECT_NE(GetDlgItem(window_, 11003), nullptr);
}

TEST_F(EditControls, ProtectedAndDisplayOnlyEntriesTakeNoTypingAndAnEntryNoMoreThanItsMaximum) {
  struct Case {
    char protection;
    // Passed to show_enable_control after the control is made. Mode 2 goes with the two protected
    // letters and must refuse the typing; mode 0 leaves the entry open.
    int mode;  // as the conversation derives it from the protection
    std::string after;
  };
  const std::vector<Case> cases = {{'y', 2, "old"}, {'p', 2, "old"}, {0, 0, "oldnew"}};
  std::int16_t number = 0;
  for (const Case& c : cases) {
    ++number;
    FieldDef field = entry(number, 2 * number, 4);
    field.attributes[31] = static_cast<std::uint8_t>(c.protection);
    HWND control = make(field, "old");
    ASSERT_NE(control, nullptr);
    show_enable_control(c.mode);
    // Puts the caret behind the three letters of "old", so accepted typing is added at the end and
    // gives "oldnew".
    SendMessageA(control, EM_SETSEL, 3, 3);
    // The characters are posted straight to the control, so the test does not depend on which
    // window has the keyboard focus.
    for (const char letter : std::string("new")) PostMessageA(control, WM_CHAR, static_cast<WPARAM>(letter), 1);
    pump();
    EXPECT_EQ(text_of(control), c.after) << c.protection;
  }
  FieldDef shortest = entry(9, 14, 4);
  // The maximum length becomes the control's own text limit, so of the seven letters typed the
  // first four stay.
  shortest.maximum_length = 4;
  HWND control = make(shortest, "");
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(SendMessageA(control, EM_GETLIMITTEXT, 0, 0), 4);
  for (const char letter : std::string("abcdefg")) PostMessageA(control, WM_CHAR, static_cast<WPARAM>(letter), 1);
  pump();
  EXPECT_EQ(text_of(control), "abcd");
}

// Sets a selection by start and length and reads it back. A length of -1 leaves just a caret, read
// back as length 0, and -2 selects the whole text, nine characters for "Selection".
TEST_F(EditControls, SelectionsAreSetAndReadAsAsked) {
  HWND control = make(entry(1, 2, 4), "Selection");
  ASSERT_NE(control, nullptr);
  std::int16_t start = -1, length = -1;
  set_edit_selection(2, 3);
  get_edit_selection(start, length);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(length, 3);
  set_edit_selection(4, -1);
  get_edit_selection(start, length);
  EXPECT_EQ(start, 4);
  EXPECT_EQ(length, 0);
  set_edit_selection(0, -2);
  get_edit_selection(start, length);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(length, 9);
}

TEST_F(EditControls, OnlyAFieldWithAHintIsSubclassedAndItsControlStillWorksAsAnEdit) {
  FieldDef plain = entry(1, 2, 4);
  FieldDef hinted = entry(2, 4, 4);
  hinted.attributes[51] = field_attributes::kMessageAsHint;
  HWND first = make(plain, "plain");
  HWND second = make(hinted, "hinted");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The window procedure of the class is the measure: a control that still has it was not
  // subclassed, one with another procedure was.
  const LONG_PTR class_procedure = GetClassLongPtrA(first, GCLP_WNDPROC);
  EXPECT_EQ(GetWindowLongPtrA(first, GWLP_WNDPROC), class_procedure);
  EXPECT_NE(GetWindowLongPtrA(second, GWLP_WNDPROC), class_procedure);
  EXPECT_EQ(text_of(second), "hinted");
  // The typing afterwards shows that the hinted control's own procedure passes the messages on to
  // the EDIT. The text limit, asked at the end, takes the same way.
  SendMessageA(second, EM_SETSEL, 6, 6);
  for (const char letter : std::string("!?")) PostMessageA(second, WM_CHAR, static_cast<WPARAM>(letter), 1);
  pump();
  EXPECT_EQ(text_of(second), "hinted!?");
  EXPECT_EQ(SendMessageA(second, EM_GETLIMITTEXT, 0, 0), 20);
}

// A windowed static on the panel's own background is not painted over in place: it hides, the
// panel repaints beneath it and shows it again.
TEST_F(EditControls, ATransparentStaticHidesForTheRepaintOfItsPanelAndComesBackAfterIt) {
  FieldDef field = entry(1, 2, 4);
  field.attributes[kFlags52] = field_attributes::kWindowedStatic;
  HWND control = make(field, "Before");
  ASSERT_NE(control, nullptr);
  // Finishes any waiting paint first, so a hidden control later on can only be the work of
  // put_edit_text.
  UpdateWindow(window_);
  ASSERT_TRUE(IsWindowVisible(control));
  // Not shown yet: the new value is painted in place.
  put_edit_text("Again", 5);
  EXPECT_TRUE(IsWindowVisible(control));
  // The field's state byte holds the mark that it has been shown. The test sets it itself, since
  // the way a new value is painted depends on it.
  std::uint8_t* state = field_state_byte(1);
  ASSERT_NE(state, nullptr);
  *state = static_cast<std::uint8_t>(*state | panel_runtime::kShown);
  put_edit_text("After", 5);
  EXPECT_FALSE(IsWindowVisible(control));
  // The control is hidden for the repaint alone, and the field remembers this in its data type
  // byte. The panel's paint needs the mark to know that it has to show the control again.
  EXPECT_NE(get<field_attributes::DataType>(current_field_place().definition.s2) & field_attributes::kHiddenForRepaint, 0);
  EXPECT_EQ(text_of(control), "After");
  // Asks for the repaint with erasing, and UpdateWindow carries it out at once. After it the
  // control must be visible and the mark gone.
  InvalidateRect(window_, nullptr, TRUE);
  UpdateWindow(window_);
  EXPECT_TRUE(IsWindowVisible(control));
  EXPECT_EQ(get<field_attributes::DataType>(current_field_place().definition.s2) & field_attributes::kHiddenForRepaint, 0);
}

TEST_F(EditControls, TheFocusRectangleIsDrawnOnceTakenAwayAndKeptThroughTheApplicationsActivation) {
  HWND control = make(entry(1, 3, 6), "Focus");
  ASSERT_NE(control, nullptr);
  test::fill_client(window_, RGB(255, 255, 255));
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
  // The rectangle's left line runs one pixel left of the control.
  const auto dots = [&] {
    // Takes a new picture at each call and counts the pixels that are not white in the one-pixel
    // column left of the control.
    return test::WindowPicture(window_).count_not(RGB(255, 255, 255), rect.left - 1, rect.top, rect.left, rect.bottom);
  };
  ASSERT_EQ(dots(), 0);
  draw_control_focus_rect();
  const int drawn = dots();
  EXPECT_GT(drawn, 2);
  // A focus rectangle is drawn by inverting pixels, so simply drawing it a second time would
  // remove it. The code has to remember that it is already there.
  draw_control_focus_rect();  // drawn once: a second draw does not take it away
  EXPECT_EQ(dots(), drawn);
  // When the application loses the activation the rectangle is taken away, and it comes back when
  // the application is active again. The equal count shows that it was drawn exactly once.
  SendMessageA(window_, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_EQ(dots(), 0);
  SendMessageA(window_, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(dots(), drawn);
  erase_control_focus_rect();
  EXPECT_EQ(dots(), 0);
  erase_control_focus_rect();  // nothing drawn: nothing inverted
  EXPECT_EQ(dots(), 0);
}

// Field 5001's system-coloured id is field 1's runtime-coloured one, and field 5000's spin id
// is the status bar's: the notifications and the spin control still find their own fields.
TEST_F(EditControls, OnAPanelOf6000FieldsEveryNotificationReachesItsOwnField) {
  // The fields share 18 rows and lie over one another, which does not matter here, since controls
  // are made for just three of them.
  for (std::int16_t number = 1; number <= 6000; ++number) {
    FieldDef field = entry(number, static_cast<std::int16_t>(number % 18), 2, 100);
    field.named("F" + std::to_string(number));
    if (number == 1) field.attributes[48] = field_attributes::kAllowColourChange;  // runtime-coloured: 6001
    if (number == 5000) field.attributes[kUsage] = 'b';
    std::vector<std::uint8_t> block = test::field_put_block(field);
    ASSERT_EQ(dispatch(test::kPutField, block), 0) << number;
  }
  // Field 1 gets 6000 + 1 as a runtime-coloured entry and field 5001 gets 1000 + 5001 as a
  // system-coloured one, so two controls of the window share the id 6001.
  HWND first = show(1, "first");
  HWND far_one = show(5001, "far");
  HWND spun = show(5000, "1");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(far_one, nullptr);
  ASSERT_NE(spun, nullptr);
  EXPECT_EQ(GetDlgCtrlID(first), 6001);
  EXPECT_EQ(GetDlgCtrlID(far_one), 6001);
  // The same id is asked twice with different handles. The handle decides, since going by the id
  // alone would give one field for both.
  EXPECT_EQ(field_of_control(6001, reinterpret_cast<std::uintptr_t>(far_one)), 5001);
  EXPECT_EQ(field_of_control(6001, reinterpret_cast<std::uintptr_t>(first)), 1);
  EXPECT_EQ(field_of_control_handle(reinterpret_cast<std::uintptr_t>(spun)), 5000);

  // Field 5001's notification while field 2 is current moves the conversation to 5001, not 1.
  converse_wait_state() = ConverseWaitState{};
  // Field 2 is current and has no control of its own here, so a move to another field can be seen
  // in next_field.
  ASSERT_EQ(select_field(2), 0);
  // The low word carries the control id, the high word the notification code 0, and the last
  // parameter the control's handle, which tells the two apart.
  SendMessageA(window_, WM_COMMAND, MAKEWPARAM(6001, 0), reinterpret_cast<LPARAM>(far_one));
  EXPECT_EQ(converse_wait_state().next_field, 5001);
  // A control of no field of the panel reaches none.
  converse_wait_state() = ConverseWaitState{};
  // A child window that belongs to no field. It reports under the id 6001 that two fields use, yet
  // next_field must stay 0: an unknown handle is not looked up by its id instead.
  HWND stranger = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, window_, nullptr, nullptr, nullptr);
  SendMessageA(window_, WM_COMMAND, MAKEWPARAM(6001, 0), reinterpret_cast<LPARAM>(stranger));
  EXPECT_EQ(converse_wait_state().next_field, 0);
  DestroyWindow(stranger);

  // The spin of field 5000 goes with its field; nothing else of the window does.
  ASSERT_EQ(select_field(5000), 0);
  // Field 5000's control and its spin are removed while the two controls that share an id are
  // still there, which shows that the removal reaches just this field's windows.
  destroy_current_field_control();
  EXPECT_FALSE(IsWindow(spun));
  EXPECT_TRUE(IsWindow(first));
  EXPECT_TRUE(IsWindow(far_one));
}

TEST_F(EditControls, APanelOfEntriesLooksLikeAForm) {
  // Pairs of a field and its initial value, with a different look for each: plain, right-justified
  // with a lined border, upper case, spin, scrolling over several lines and secure.
  const std::vector<std::pair<FieldDef, std::string>> form = [] {
    std::vector<std::pair<FieldDef, std::string>> fields;
    FieldDef name = entry(1, 1, 12, 250);
    fields.emplace_back(name, "Ada Lovelace");
    FieldDef amount = entry(2, 3, 12, 120);
    amount.attributes[kJustify] = 'r';
    amount.attributes[kBorder] = 'l';
    fields.emplace_back(amount, "   1,234.50");
    FieldDef code = entry(3, 5, 12, 80);
    code.attributes[kCase] = 'u';
    fields.emplace_back(code, "XK-7");
    FieldDef count = entry(4, 7, 12, 60);
    count.attributes[kUsage] = 'b';
    count.program_length = 2;
    fields.emplace_back(count, "7");
    FieldDef note = entry(5, 9, 12, 300);
    note.height = 40;
    note.attributes[kUsage] = 's';
    fields.emplace_back(note, "A note over\r\nseveral lines\r\nof text");
    FieldDef secret = entry(6, 14, 12, 150);
    secret.attributes[31] = 's';
    fields.emplace_back(secret, "hidden");
    return fields;
  }();
  // Shown by display-panel, each with its initial value.
  for (auto [field, value] : form) {
    // The value goes into the field's own texts, because display-panel is to show it without a
    // call for each field. The loop works on a copy, so the form itself is left as it was.
    field.texts[2] = value;
    std::vector<std::uint8_t> block = test::field_put_block(field);
    ASSERT_EQ(dispatch(test::kPutField, block), 0) << field.number;
  }
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  // Repaints the panel and its child windows at once, so the picture taken below holds the
  // finished controls.
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pump();
  for (const auto& [field, value] : form) {
    // The handle is asked for the current field, so each field is selected first. A handle of 0
    // would mean that display-panel made no control for it.
    ASSERT_EQ(select_field(field.number), 0);
    ASSERT_NE(current_control_handle(), 0u) << field.number;
  }
  const test::WindowPicture picture(window_);
  picture.save("edit_form");
  // Every entry shows ink of its own text on its white face.
  for (const auto& [field, value] : form) {
    ASSERT_EQ(select_field(field.number), 0);
    const ControlPlace place = field_control_place();
    // Looks at a strip nine pixels high, three pixels in from the left, top and right, which keeps
    // frame lines out of the count. More than five pixels that are not white are taken as text.
    EXPECT_GT(picture.count_not(RGB(255, 255, 255), place.x + 3, place.y + 3, place.x + place.width - 3,
                                place.y + 12),
              5)
        << field.number;
  }
}

}  // namespace
}  // namespace wdx
