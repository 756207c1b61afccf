// Buttons, combo boxes and scroll bars of fields on a real panel window under Wine: the values
// they show, the owner-drawn check boxes and the scroll notifications that reach the wait.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/button_looks_windows.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/combo_controls_windows.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/scroll_conversation.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/shown_panel.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kTerminate = 16;
// Painted over the client area before the owner-drawn box is made, so that leftover pixels differ
// from what the drawing puts there.
constexpr COLORREF kPrefill = RGB(10, 200, 30);

// What the scroll notifications asked of the conversation.
struct ScrollRecord final : ScrollConversation {
  // One request as it arrived: 'b' for a field's bar, 'w' for the window's view, 'g' for a repeat
  // group. The field is the one current at the moment of the call, which shows whether the handler
  // had selected the bar's field by then.
  struct Call {
    char what;
    std::uint8_t action;
    std::int16_t value;
    std::int16_t field;
  };
  std::vector<Call> calls;
  // A place whose own record lies at 0 means no field is current, and is reported as field 0
  // without reading the record.
  std::int16_t current_field() const {
    const FieldPlace place = current_field_place();
    return place.own.at != 0 ? get<field_base::Number>(place.own.s1) : 0;
  }
  void set_scrollbar_value(std::uint8_t action, std::int16_t value) override {
    calls.push_back({'b', action, value, current_field()});
  }
  void scroll_window_view(std::uint8_t action, std::int16_t value) override {
    calls.push_back({'w', action, value, current_field()});
  }
  void scroll_repeat_group(std::uint8_t action, std::int16_t value, int) override {
    calls.push_back({'g', action, value, current_field()});
  }
};

// Opens a real panel and puts a recorder in place of the scroll conversation, so that a test can
// post notifications and inspect what they asked for. Controls are made by local_control, and the
// functions under test find them through the current field's record.
class ChoiceControls : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    window_ = test::open_shown_panel("CHOICES", 50, 14, "Choices");
    ASSERT_NE(window_, nullptr);
    // The conversation in force is remembered before the recorder replaces it, since TearDown has
    // to put it back.
    previous_scrolling_ = &scroll_conversation();
    install<ScrollConversation>(scrolling_);
    converse_wait_state() = ConverseWaitState{};
  }
  void TearDown() override {
    // The recorder is a member of the fixture and dies with it, so the runtime must stop referring
    // to it first; doing so before terminate also keeps the closing of the window out of the
    // recorder.
    install<ScrollConversation>(*previous_scrolling_);
    converse_wait_state() = ConverseWaitState{};
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }

  void put_field(test::FieldDef field) {
    // The name is derived from the number, so fields with different numbers never share one.
    field.named("FIELD" + std::to_string(field.number));
    std::vector<std::uint8_t> block = test::field_put_block(field);
    ASSERT_EQ(dispatch(test::kPutField, block), 0);
  }

  // The field's control made here as the control core would make it, its handle kept in the
  // field record; the field is left current.
  HWND local_control(std::int16_t number, const char* window_class, DWORD style, int id, const char* text = "") {
    // Makes the field current, and it stays so on return; tests with a single control rely on that
    // and do not select again.
    EXPECT_EQ(select_field(number), 0);
    const FieldPlace place = current_field_place();
    const CellMetrics cell = current_cell_metrics();
    const int x = columns_to_pixels(cell, get<field_base::Column>(place.own.s1));
    const int y = rows_to_pixels(cell, get<field_base::Row>(place.own.s1));
    // The record holds the width in tenths of a column, while the position is in whole cells; each
    // needs its own conversion.
    const int width = tenth_columns_to_pixels(cell, get<field_base::Width>(place.definition.s1));
    const std::int16_t height = get<field_base::Height>(place.definition.s1);
    // A height of 0 in the record becomes 10 tenths, one row. The id travels in the menu argument,
    // as the window system expects for a child window.
    HWND control = CreateWindowExA(0, window_class, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                                   tenth_rows_to_pixels(cell, height != 0 ? height : 10), window_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                   nullptr);
    // The handle is split into 32-bit halves kept in two different records, the low one with the
    // field's own part and the high one with its definition. Both must be written, or the runtime
    // would put together a wrong handle.
    const auto handle = reinterpret_cast<std::uintptr_t>(control);
    wdx::put<field_base::HandleLow>(place.own.s1, static_cast<std::uint32_t>(handle));
    wdx::put<field_attributes::HandleHigh>(place.definition.s2, static_cast<std::uint32_t>(handle >> 32));
    return control;
  }

  // Serves what was posted to the window, within a bound.
  void serve_posted() {
    MSG message;
    // The window filter also lets messages for child windows through. The bound of 100 ends the
    // loop even if painting or a handler keeps producing new messages.
    for (int i = 0; i < 100 && PeekMessageA(&message, window_, 0, 0, PM_REMOVE); ++i) DispatchMessageA(&message);
  }

  HWND window_ = nullptr;
  ScrollRecord scrolling_;
  // Null until SetUp has opened the panel and stored the replaced conversation.
  ScrollConversation* previous_scrolling_ = nullptr;
};

// The width is in tenths of a column, so the default of 200 is 20 columns.
test::FieldDef field_of(std::int16_t number, char kind, std::int16_t row, std::int16_t column,
                        std::int16_t width = 200) {
  test::FieldDef field;
  field.number = number;
  field.row = row;
  field.column = column;
  field.width = width;
  field.kind(kind);
  return field;
}

std::string window_text(HWND control) {
  char text[256] = {};
  GetWindowTextA(control, text, sizeof text);
  return text;
}

std::string combo_item(HWND combo, int index) {
  // CB_GETLBTEXT takes no buffer size, so the buffer has to be larger than the longest item; the
  // items here are 5 characters. With a bad index nothing is copied and the result is empty.
  char text[256] = {};
  SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

TEST_F(ChoiceControls, CheckBoxesAndRadioButtonsShowTheirCheckState) {
  put_field(field_of(1, 'c', 1, 2));
  put_field(field_of(2, 'r', 3, 2));
  HWND check = local_control(1, "BUTTON", BS_AUTOCHECKBOX, 6001, "Check");
  HWND radio = local_control(2, "BUTTON", BS_AUTORADIOBUTTON, 6002, "Radio");
  // Going 1, 0, 1 covers both directions of change. The field is selected before each call because
  // set_check_state names no field and acts on the current one.
  for (const int state : {1, 0, 1}) {
    select_field(1);
    set_check_state(state, "Check");
    select_field(2);
    set_check_state(state, "Radio");
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), state);
    EXPECT_EQ(SendMessageA(radio, BM_GETCHECK, 0, 0), state);
  }
}

TEST_F(ChoiceControls, ButtonCaptionsTakeTheWindowSystemsHotKeys) {
  put_field(field_of(1, 'p', 1, 2));
  put_field(field_of(2, 'c', 3, 2));
  HWND push = local_control(1, "BUTTON", BS_PUSHBUTTON, 1001);
  HWND check = local_control(2, "BUTTON", BS_AUTOCHECKBOX, 6002);
  // The tilde marks the hot key and becomes an ampersand, and the blanks at both ends are dropped.
  // An ampersand in the text itself must come out doubled, as the second caption shows, or it
  // would be taken for a hot-key mark.
  const std::string push_caption = " ~Save ";
  select_field(1);
  set_button_caption(push_caption.data(), push_caption.size());
  EXPECT_EQ(window_text(push), "&Save");
  const std::string check_caption = "Fish & Chips   ";
  select_field(2);
  set_button_caption(check_caption.data(), check_caption.size());
  EXPECT_EQ(window_text(check), "Fish && Chips");
}

TEST_F(ChoiceControls, TheDefaultLookStaysWhileTheConverseKeyWordHoldsNoKey) {
  put_field(field_of(1, 'p', 1, 2));
  HWND push = local_control(1, "BUTTON", BS_PUSHBUTTON, 1001, "OK");
  // The first two bytes are the key word the look depends on. The runtime gets a plain pointer to
  // this local buffer, so the pointers are cleared at the end of the test before the buffer goes
  // away.
  std::vector<std::uint8_t> data(40, 0);
  runtime_context().converse.data = data.data();
  runtime_context().converse.data_length = static_cast<std::uint16_t>(data.size());
  // Masks the type bits out of the style and reads them afresh at each use, because the look is
  // changed by rewriting those bits.
  const auto type = [&] { return GetWindowLongPtrA(push, GWL_STYLE) & BS_TYPEMASK; };
  set_default_button_style(1);
  EXPECT_EQ(type(), BS_DEFPUSHBUTTON);
  // Both bytes 0xFF is the word that holds no key: asking for the plain look is then refused. With
  // the word at 0 the same request goes through.
  data[0] = data[1] = 0xFF;
  set_default_button_style(0);
  EXPECT_EQ(type(), BS_DEFPUSHBUTTON);
  data[0] = data[1] = 0;
  set_default_button_style(0);
  EXPECT_EQ(type(), BS_PUSHBUTTON);
  runtime_context().converse = ConversePointers{};
}

TEST_F(ChoiceControls, ComboValuesListTheirItemsAndSelectTheValue) {
  test::FieldDef def = field_of(1, 'o', 1, 2);
  // Values are cut into pieces of this length. The first piece is the field's value and does not
  // enter the list; the pieces after it are the items.
  def.item_length = 5;
  def.height = 50;
  put_field(def);
  HWND combo = local_control(1, "COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 6001);
  struct Case {
    std::string value;
    std::vector<std::string> items;
  };
  // For the second value the 12 characters split into "Red  ", "Green" and "Bl", and the last is
  // padded to 5. In the third the remaining 3 characters are blank and add no item, and a value of
  // one piece leaves the list empty.
  const Case cases[] = {
      {"Red  GreenBlue ", {"Green", "Blue "}},
      {"Red  GreenBl", {"Green", "Bl   "}},   // a short piece at the end that holds something
      {"Red  Green   ", {"Green"}},            // and one that holds nothing
      {"Red  ", {}},
  };
  for (const Case& c : cases) {
    // Goes through the installed item display, so it also proves that the display leads to the
    // combo control; further down the function is called directly.
    item_display().refill_combo_list(c.value.data(), c.value.size());
    ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(c.items.size())) << c.value;
    for (std::size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(combo_item(combo, static_cast<int>(i)), c.items[i]);
  }
  const std::string value = "Red  GreenBlue ";
  refill_combo_control(value.data(), value.size());
  // The item index counts from 0 without the value's own piece, so "Blue " is 1.
  put_combo_value("Blue ", 5);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  put_combo_value("Green and more", 14);  // cut at the item length
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
  // A value that matches no item clears the selection and leaves the two items alone.
  put_combo_value("Pink ", 5);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
}

TEST_F(ChoiceControls, AValueOutsideASingleValueListBecomesItsOnlyItem) {
  test::FieldDef def = field_of(1, 'o', 1, 2);
  def.item_length = 5;
  def.height = 50;
  // This bit makes the difference from the test above, where an unknown value just cleared the
  // selection.
  def.attributes[48] = 0x08;
  put_field(def);
  HWND combo = local_control(1, "COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 6001);
  const std::string value = "Red  GreenBlue ";
  refill_combo_control(value.data(), value.size());
  // The four characters are padded to the item length before they replace both items, and the new
  // item is then selected at index 0.
  put_combo_value("Pink", 4);
  ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(combo_item(combo, 0), "Pink ");
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
}

TEST_F(ChoiceControls, DropDownsOpenAndCloseInFieldMode) {
  test::FieldDef def = field_of(1, 'o', 1, 2);
  def.item_length = 5;
  def.height = 50;
  put_field(def);
  HWND combo = local_control(1, "COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 6001);
  const std::string value = "Red  GreenBlue ";
  refill_combo_control(value.data(), value.size());
  // Works on the current field's combo box, which local_control left selected; no field is passed.
  open_combo_dropdown();
  EXPECT_NE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
  close_combo_dropdown();
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
}

TEST_F(ChoiceControls, ScrollBarPositionsFollowExceptOnGreyedOrHiddenBars) {
  test::FieldDef def = field_of(1, 'h', 1, 2);
  put_field(def);
  HWND bar = local_control(1, "SCROLLBAR", SBS_HORZ, 6001);
  // A scroll bar control starts with an empty range, and positions are held within the range, so
  // 40 could not be reached without this.
  SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
  set_scrollbar_position(40, 'b');
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 40);
  for (const char protection : {'g', 'h'}) {
    def.protection(protection);
    put_field(def);
    // Selected again after the field was put with its new protection, so that the position call
    // sees this field's changed record.
    select_field(1);
    set_scrollbar_position(70, 'b');
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 40) << protection;
  }
}

TEST_F(ChoiceControls, AMovedScrollBarFieldReachesTheWait) {
  put_field(field_of(1, 'v', 1, 2, 20));
  put_field(field_of(2, 'h', 6, 2));
  put_field(field_of(3, 'e', 9, 2));
  // The two bars have ids from different ranges, 6001 and 1002, and notifications from both must
  // find their field.
  HWND vertical = local_control(1, "SCROLLBAR", SBS_VERT, 6001);
  HWND horizontal = local_control(2, "SCROLLBAR", SBS_HORZ, 1002);
  // Current is the field selected before the message, and next_field is 0 when the bar belongs to
  // that same field.
  struct Case {
    std::int16_t current;
    HWND bar;
    UINT message;
    WPARAM wparam;
    std::uint8_t action;
    std::int16_t value;
    std::int16_t next_field;
  };
  // The action joins direction and kind of movement: a line up is 1 across and 3 down, so the code
  // differs by bar even for equal notifications. The thumb codes carry the position in the high
  // word of wparam, 37 and 60 here; the others report a value of 0.
  const Case cases[] = {
      {1, vertical, WM_VSCROLL, SB_LINEDOWN, 4, 0, 0},
      {1, vertical, WM_VSCROLL, SB_PAGEUP, 15, 0, 0},
      {1, vertical, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 37), 104, 37, 0},
      {2, horizontal, WM_HSCROLL, SB_LINEUP, 1, 0, 0},
      {2, horizontal, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 60), 105, 60, 0},
      // Another field's bar becomes the field to go to.
      {3, horizontal, WM_HSCROLL, SB_PAGEDOWN, 18, 0, 2},
      {3, vertical, WM_VSCROLL, SB_LINEUP, 3, 0, 1},
  };
  for (const Case& c : cases) {
    // Key, next field and calls are cleared for each case, or a result of the case before could
    // pass for this one.
    converse_wait_state() = ConverseWaitState{};
    scrolling_.calls.clear();
    select_field(c.current);
    PostMessageA(window_, c.message, c.wparam, reinterpret_cast<LPARAM>(c.bar));
    serve_posted();
    const std::int16_t bar_field = c.bar == vertical ? 1 : 2;
    EXPECT_EQ(converse_wait_state().key, 32) << int(c.action);
    EXPECT_EQ(converse_wait_state().next_field, c.next_field) << int(c.action);
    ASSERT_EQ(scrolling_.calls.size(), 1u) << int(c.action);
    EXPECT_EQ(scrolling_.calls[0].what, 'b');
    EXPECT_EQ(scrolling_.calls[0].action, c.action);
    EXPECT_EQ(scrolling_.calls[0].value, c.value);
    // The bar's field is current during the call even when another was selected before, as in the
    // last two cases; the handler has to switch to it and back.
    EXPECT_EQ(scrolling_.calls[0].field, bar_field);
    // The conversation's field is current again afterwards.
    EXPECT_EQ(scrolling_.current_field(), c.current);
  }
  // The end of a scroll and the jumps to the ends move nothing.
  for (const WPARAM code : {SB_ENDSCROLL, SB_TOP, SB_BOTTOM}) {
    converse_wait_state() = ConverseWaitState{};
    scrolling_.calls.clear();
    PostMessageA(window_, WM_VSCROLL, code, reinterpret_cast<LPARAM>(vertical));
    serve_posted();
    // These codes must not end the wait, so the key stays 0 in addition to no call being recorded.
    EXPECT_EQ(converse_wait_state().key, 0);
    EXPECT_TRUE(scrolling_.calls.empty());
  }
}

TEST_F(ChoiceControls, ADisplayOnlyBarOutsideARepeatGroupDoesNothing) {
  test::FieldDef def = field_of(1, 'v', 1, 2, 20);
  // With this protection a line-down message, which scrolls an unprotected bar, is dropped before
  // it reaches the wait.
  def.protection('y');
  put_field(def);
  HWND bar = local_control(1, "SCROLLBAR", SBS_VERT, 6001);
  PostMessageA(window_, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar));
  serve_posted();
  EXPECT_EQ(converse_wait_state().key, 0);
  EXPECT_TRUE(scrolling_.calls.empty());
}

TEST_F(ChoiceControls, ASpinControlsScrollOnlyMarksItsEditBoxModified) {
  // The up-down class has to be registered before a window of it can be created.
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&classes);
  put_field(field_of(1, 'e', 1, 2, 60));
  HWND edit = local_control(1, "EDIT", ES_AUTOHSCROLL, 6001);
  HWND spin = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS, 200, 16,
                              16, 20, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(11001)),
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(spin, nullptr);
  // The buddy ties the spin control to the edit box, the one whose modified mark is expected to
  // change.
  SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  // Cleared after the buddy is set, so that a mark found later comes from the scroll message
  // alone.
  SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
  PostMessageA(window_, WM_VSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(spin));
  serve_posted();
  EXPECT_NE(SendMessageA(edit, EM_GETMODIFY, 0, 0), 0);
  EXPECT_EQ(converse_wait_state().key, 0);
  EXPECT_TRUE(scrolling_.calls.empty());
}

TEST_F(ChoiceControls, TheWindowsOwnBarScrollsTheView) {
  put_field(field_of(1, 'e', 1, 2, 60));
  select_field(1);
  // A zero lparam means the message comes from the window's own bar and not from a control. The
  // request then goes to the view as 'w' with action 16, and no field is named to go to.
  PostMessageA(window_, WM_VSCROLL, SB_PAGEDOWN, 0);
  serve_posted();
  ASSERT_EQ(scrolling_.calls.size(), 1u);
  EXPECT_EQ(scrolling_.calls[0].what, 'w');
  EXPECT_EQ(scrolling_.calls[0].action, 16);
  EXPECT_EQ(converse_wait_state().next_field, 0);
}

// A check box in a colour of its own is drawn by the runtime: its glyph in the square at its
// left, its caption beside it, and nothing of the window system's own look.
TEST_F(ChoiceControls, OwnerDrawnCheckBoxesAreDrawnByTheRuntime) {
  test::FieldDef def = field_of(1, 'c', 2, 2, 200);
  // Two rows high, so that the box is taller than its 16-pixel glyph and centring the glyph can be
  // told from placing it at the top.
  def.height = 20;
  def.attributes[70] = 3;
  put_field(def);
  test::fill_client(window_, kPrefill);
  HWND check = local_control(1, "BUTTON", BS_OWNERDRAW, 6001, "Owner drawn");
  // Paints at once instead of waiting for a paint message, so the picture taken below holds the
  // finished drawing.
  RedrawWindow(check, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  RECT rect;
  GetWindowRect(check, &rect);
  // Turns the rectangle from screen into client coordinates, which the picture is addressed in;
  // the 2 covers both corners.
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
  const test::WindowPicture picture(window_);
  picture.save("owner_drawn_check_box");
  const int height = rect.bottom - rect.top;
  ASSERT_GT(height, 16);
  // The glyph is 16 by 16, centred: its frame is drawn, the square above it is not.
  const int glyph_top = rect.top + (height - 16) / 2;
  EXPECT_GT(picture.count_not(GetSysColor(COLOR_BTNFACE), rect.left, glyph_top, rect.left + 16, glyph_top + 16), 20);
  const COLORREF window_glyph = GetSysColor(COLOR_WINDOW);
  // The middle of the glyph has the window colour because the box is unchecked; a check mark could
  // cover that pixel.
  EXPECT_EQ(test::hex(picture.at(rect.left + 8, glyph_top + 8)), test::hex(window_glyph));
  // The caption's text lies right of the square of the item's height.
  const COLORREF behind = picture.at(rect.right - 2, rect.bottom - 2);
  // The background is sampled from the bottom right corner, away from the caption, and text is
  // whatever differs from it. The square on the left is as wide as the item is high, so the search
  // starts just past that width.
  EXPECT_GT(picture.count_not(behind, rect.left + height + 1, rect.top, rect.right, rect.bottom), 20);
}

// A shown owner-drawn box on the panel's own background is hidden when its state changes, so
// that the panel repaints beneath it; on a background of its own it is repainted in place.
TEST_F(ChoiceControls, ACheckBoxOnThePanelsBackgroundIsHiddenForTheRepaintBeneathIt) {
  struct Case {
    std::uint8_t window_colour;
    bool hidden;
  };
  // The field's colour is 3 in both cases. A window colour of 3 puts the box on the panel's
  // background, and 4 gives it a background of its own.
  for (const Case& c : {Case{3, true}, Case{4, false}}) {
    test::FieldDef def = field_of(1, 'c', 2, 2, 200);
    def.attributes[70] = 3;
    put_field(def);
    HWND check = local_control(1, "BUTTON", BS_OWNERDRAW, 6001, "Owner drawn");
    *field_state_byte(1) |= 0x01;
    window_options::ColourId::put(runtime_context().window.options, c.window_colour);
    set_check_state(1, "Owner drawn");
    EXPECT_EQ(IsWindowVisible(check) == FALSE, c.hidden) << int(c.window_colour);
    const std::uint8_t type = get<field_attributes::DataType>(current_field_place().definition.s2);
    // The high bit of the data type marks a box hidden for the repaint. It tells the panel's paint
    // which box to show again, and that paint clears it.
    EXPECT_EQ((type & 0x80) != 0, c.hidden) << int(c.window_colour);
    // The panel's paint beneath it shows it again.
    UpdateWindow(window_);
    EXPECT_TRUE(IsWindowVisible(check)) << int(c.window_colour);
    EXPECT_EQ(get<field_attributes::DataType>(current_field_place().definition.s2) & 0x80, 0) << int(c.window_colour);
    // The next case makes another control for the same field, so the one from this case must not
    // stay on the panel.
    DestroyWindow(check);
  }
}

TEST_F(ChoiceControls, ThePressedLookFollowsTheMouseCapture) {
  EXPECT_EQ(button_pressed_state(0, window_), 0);
  // The capture alone gives 2. A nonzero first argument takes precedence over it and gives 1,
  // which is why both are asked while the capture is held.
  SetCapture(window_);
  EXPECT_EQ(button_pressed_state(0, window_), 2);
  EXPECT_EQ(button_pressed_state(1, window_), 1);
  ReleaseCapture();
}

// Greyed through the checkerboard: the picture's light pixels keep every other pixel light,
// its dark ones go dark there; the other half is the grey-text colour either way.
TEST_F(ChoiceControls, AGreyedPictureIsDrawnThroughACheckerboard) {
  HDC screen = GetDC(window_);
  struct Case {
    DWORD picture;
    COLORREF other_half;
  };
  // A picture that is wholly light and one wholly dark show the two outcomes apart: the picture
  // decides one half of the pixels, the grey-text colour fills the other.
  for (const Case& c : {Case{WHITENESS, RGB(255, 255, 255)}, Case{BLACKNESS, RGB(0, 0, 0)}}) {
    HDC source = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ previous = SelectObject(source, picture);
    PatBlt(source, 0, 0, 16, 16, c.picture);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 32, 32);
    HGDIOBJ previous_canvas = SelectObject(target, canvas);
    const COLORREF outside = RGB(10, 200, 30);
    HBRUSH fill = CreateSolidBrush(outside);
    RECT all{0, 0, 32, 32};
    FillRect(target, &all, fill);
    // Draws 16 by 16 at 4, 4 on a canvas of 32 by 32, which leaves a margin where stray drawing
    // would show.
    EXPECT_EQ(draw_disabled_bitmap(target, source, 4, 4, 16, 16, 0, 0, 0, false), 1);
    int grey = 0, other = 0;
    for (int y = 4; y < 20; ++y) {
      for (int x = 4; x < 20; ++x) {
        const COLORREF pixel = GetPixel(target, x, y);
        if (pixel == GetSysColor(COLOR_GRAYTEXT)) ++grey;
        if (pixel == c.other_half) ++other;
      }
    }
    // 16 x 16 is 256 pixels, so each half of the checkerboard is 128.
    EXPECT_EQ(grey, 128);
    EXPECT_EQ(other, 128);
    // The counts would also fit rows of one colour; differing neighbours along a row rule that
    // out.
    EXPECT_NE(GetPixel(target, 4, 4), GetPixel(target, 5, 4));
    EXPECT_EQ(GetPixel(target, 24, 24), outside);  // nothing drawn outside
    // The text colour of the target must be back at its default after the drawing, so it is
    // compared with a device context the drawing never used.
    EXPECT_EQ(GetTextColor(target), GetTextColor(screen));
    // The bitmaps are taken out of their device contexts first, since one that is still selected
    // cannot be deleted.
    SelectObject(target, previous_canvas);
    SelectObject(source, previous);
    DeleteObject(fill);
    DeleteObject(canvas);
    DeleteObject(picture);
    DeleteDC(target);
    DeleteDC(source);
  }
  ReleaseDC(window_, screen);
}

}  // namespace
}  // namespace wdx
