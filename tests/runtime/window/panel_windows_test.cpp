// Panel windows as the window system sees them: classes, styles, size, place, title, owners,
// activation, closing, terminate, and the items display-panel places.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/request_handlers.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/panel_window_frames.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/window_classes.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;

// Request codes for dispatch. Requests used in one or two places appear below as bare numbers
// instead.
constexpr std::int16_t kOpenWindow = 0, kLoadPanel = 2, kDisplayPanel = 3, kClearWindow = 11, kCloseWindow = 12,
                       kActivateWindow = 15, kTerminate = 16, kSetWindow = 33, kGetWindow = 34,
                       kExecuteProgram = 97, kAddMemoryPanel = 128, kRotateWindows = 131;
// Offsets of the fixed part and the options inside a window block. Field offsets are added to
// them, so the cell width, at 32 in the fixed part, is at byte 44 of the block.
constexpr std::size_t kFixed = 12, kOptions = 62;

// What a test asks of a window. The defaults give 40 x 10 cells of 8 x 16 pixels, a client area of
// 320 x 160, and a test changes just the members it is about.
struct Shape {
  std::string name = "W";
  char type = 0;
  std::int16_t columns = 40, rows = 10, row = 10, column = 20;
  std::int16_t title_rows = 1, menu_rows = 0, owner = 0, cell_width = 8, cell_height = 16;
  std::string title = "A window";
  char show = 0;
  std::uint8_t cell_font = 0;  // options byte 33
};

// The spec carries the name, size, show mode, owner and title. The other values are written over
// the finished block at their byte offsets, so a change of the block's layout has to be followed
// here as well.
std::vector<std::uint8_t> block_of(const Shape& shape) {
  test::WindowSpec spec;
  spec.name = shape.name;
  spec.columns = shape.columns;
  spec.rows = shape.rows;
  spec.show = shape.show;
  spec.owner = shape.owner;
  spec.title = shape.title;
  std::vector<std::uint8_t> block = test::window_block(spec);
  put_i16le(block.data() + kFixed + 12, shape.row);
  put_i16le(block.data() + kFixed + 14, shape.column);
  put_i16le(block.data() + kFixed + 24, shape.title_rows);
  put_i16le(block.data() + kFixed + 26, shape.menu_rows);
  put_i16le(block.data() + kFixed + 32, shape.cell_width);
  put_i16le(block.data() + kFixed + 34, shape.cell_height);
  block[kOptions + 25] = static_cast<std::uint8_t>(shape.type);
  block[kOptions + 33] = shape.cell_font;
  return block;
}

// Reads the handle back from the record on every call, so the answer follows the record: once the
// record is gone the result is null. A test that checks a window after closing it must therefore
// take the handle beforehand. The high half is widened before the shift, since shifting a 32-bit
// value by 32 is undefined.
HWND window_of(const std::string& name) {
  const auto bytes = test::name8(name);
  const std::uint8_t* record = window_record_by_name(bytes.data());
  if (record == nullptr) return nullptr;
  const std::uint8_t* fixed = record + window_record::kFixedOffset;
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window_fixed::HandleLow::get(fixed)) |
                                (static_cast<std::uintptr_t>(window_fixed::HandleHigh::get(fixed)) << 32));
}

RECT client_on_screen(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  // The count of 2 makes MapWindowPoints treat the rectangle as its two corner points; a null
  // target window stands for the screen.
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

// Text longer than 255 characters is cut, as the buffer keeps one byte for the terminator.
std::string text_of(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The list travels through the LPARAM as a pointer; returning TRUE keeps the enumeration going.
BOOL CALLBACK collect_child(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

// EnumChildWindows also walks into the children of children, so a count taken from this list
// covers nested windows too.
std::vector<HWND> children_of(HWND parent) {
  std::vector<HWND> children;
  EnumChildWindows(parent, collect_child, reinterpret_cast<LPARAM>(&children));
  return children;
}

BOOL CALLBACK count_thread_window(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

class PanelWindows : public test::FreshRuntime {
 protected:
  // Terminate is dispatched while the runtime's state still stands, before the base fixture takes
  // it down. Its answer is not checked, because a test may have terminated already.
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  std::int16_t open(const Shape& shape) {
    std::vector<std::uint8_t> block = block_of(shape);
    return dispatch(kOpenWindow, block);
  }
  // For requests whose block is just a name. The tests expect 0 when the name is found and 1 when
  // it is not.
  std::int16_t by_name(std::int16_t code, const std::string& name) {
    std::vector<std::uint8_t> block = test::name_block(name);
    return dispatch(code, block);
  }
};

// One row of the style table. The style is compared exactly within bits 16 to 23, while the
// extended style only has to contain the bits given here.
struct KindCase {
  char type;
  std::int16_t title_rows, menu_rows;
  DWORD style;     // the style bits the type asks for
  DWORD ex_style;  // the extended style bits
  bool popup;
};

// Opens, checks and closes one window per row, reusing the name W. With type 0 the rows decide: a
// menu row gives the full overlapped frame, a title row alone gives a caption with a dialog frame,
// and neither gives a bordered popup. The lettered types choose for themselves.
TEST_F(PanelWindows, EachWindowKindGetsTheStyleSizePlaceAndTitleItsBlockAsks) {
  // 0x00CF0000 holds the bits of WS_OVERLAPPEDWINDOW, 0x00C80000 is WS_CAPTION with WS_SYSMENU,
  // and 0x00800000 is WS_BORDER.
  const KindCase cases[] = {
      {0, 0, 1, 0x00CF0000, 0, false},       {0, 1, 0, 0x00C80000, WS_EX_DLGMODALFRAME, false},
      {0, 0, 0, 0x00800000, 0, true},        {'p', 1, 0, 0x00800000, 0, true},
      {'d', 1, 0, 0x00C80000, WS_EX_DLGMODALFRAME, false}, {'f', 1, 0, 0x00C80000, WS_EX_TOOLWINDOW, false},
      {'n', 1, 0, 0, 0, true},               {'s', 1, 0, 0, WS_EX_CLIENTEDGE, true},
      {'e', 1, 0, 0, WS_EX_DLGMODALFRAME, true}, {'m', 1, 1, 0x00CF0000, 0, false},
  };
  for (const KindCase& kind : cases) {
    // Type 0 is written as the digit, since adding it as a character would put a NUL into the
    // trace text.
    SCOPED_TRACE(std::string("type '") + (kind.type != 0 ? kind.type : '0') + "' title " +
                 std::to_string(kind.title_rows) + " menu " + std::to_string(kind.menu_rows));
    Shape shape;
    shape.type = kind.type;
    shape.title_rows = kind.title_rows;
    shape.menu_rows = kind.menu_rows;
    ASSERT_EQ(open(shape), 0);
    HWND window = window_of("W");
    ASSERT_NE(window, nullptr);
    char class_name[32] = {};
    GetClassNameA(window, class_name, sizeof class_name);
    EXPECT_EQ(std::string(class_name), window_class_name(WindowClass::Panel));
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
    const DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
    // The mask leaves out WS_VISIBLE, WS_POPUP and the clipping bits, which lie higher; the popup
    // bit has its own check below. The extended style is tested for presence only, as the system
    // may add bits of its own.
    EXPECT_EQ(style & 0x00FF0000, kind.style) << std::hex << style;
    EXPECT_EQ((ex_style & kind.ex_style), kind.ex_style) << std::hex << ex_style;
    EXPECT_EQ((style & WS_POPUP) != 0, kind.popup);
    EXPECT_TRUE(IsWindowVisible(window));
    // A menu window's bar counts from the start (and one pixel more); an empty bar takes no
    // room, so the test gives it its first item.
    if (kind.menu_rows != 0) {
      ASSERT_NE(GetMenu(window), nullptr);
      AppendMenuA(GetMenu(window), MF_STRING, 1, "File");
      redraw_window_menu();  // as the runtime redraws it: the size this causes is the menu's
    }
    // 40 x 10 cells of 8 x 16 pixels at row 10 (4 pixels a row), column 20 (2 pixels a column).
    const RECT client = client_on_screen(window);
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, kind.menu_rows != 0 ? 161 : 160);
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_EQ(client.left, 40);
    // A frame that would start above the screen is moved down to its top.
    EXPECT_TRUE(client.top == 40 || frame.top == 0) << client.top;
    // The block carries the title in every row of the table, but the window takes it only when
    // there is a title row.
    EXPECT_EQ(text_of(window), kind.title_rows != 0 ? "A window" : "");
    std::vector<std::uint8_t> none(2, 0);
    // Close-window acts on the current window, here the one just opened. Closing it leaves the
    // name free for the next row.
    ASSERT_EQ(dispatch(kCloseWindow, none), 0);
    EXPECT_FALSE(IsWindow(window));
  }
}

// -9999 centres the whole frame, not the client area. On a screen 1024 pixels wide, a frame of 326
// starts at (1024 - 326) / 2 = 349.
TEST_F(PanelWindows, CentredRowsAndColumnsPlaceTheWindowInTheMiddleOfTheScreen) {
  Shape shape;
  shape.row = -9999;
  shape.column = -9999;
  ASSERT_EQ(open(shape), 0);
  RECT frame;
  GetWindowRect(window_of("W"), &frame);
  EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2);
  EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2);
}

// Three windows show the two relations: OWNED names an owner and becomes its child, while DIALOG
// names none and stays a top-level window that is owned by the menu window.
TEST_F(PanelWindows, AnOwnedWindowIsAChildOfItsOwnerAndAnUnownedDialogIsOwnedByTheMenuWindow) {
  Shape owner;
  owner.name = "OWNER";
  owner.menu_rows = 1;
  owner.columns = 80;
  owner.rows = 25;
  owner.row = 0;
  owner.column = 0;
  ASSERT_EQ(open(owner), 0);
  Shape owned;
  owned.name = "OWNED";
  owned.type = 'd';
  // Owners are given by window id. Ids count from 1 in a fresh runtime, so this is OWNER, the
  // first window opened.
  owned.owner = 1;
  owned.row = 8;
  owned.column = 10;
  ASSERT_EQ(open(owned), 0);
  Shape dialog;
  dialog.name = "DIALOG";
  dialog.type = 'd';
  ASSERT_EQ(open(dialog), 0);

  HWND owner_window = window_of("OWNER");
  HWND owned_window = window_of("OWNED");
  EXPECT_NE(GetWindowLongPtrA(owned_window, GWL_STYLE) & WS_CHILD, 0);
  EXPECT_EQ(GetParent(owned_window), owner_window);
  // Placed in the owner's client area: row 8 is 32 pixels down, column 10 is 20 across.
  RECT frame;
  GetWindowRect(owned_window, &frame);
  MapWindowPoints(nullptr, owner_window, reinterpret_cast<POINT*>(&frame), 2);
  const RECT client = client_on_screen(owned_window);
  POINT origin{client.left, client.top};
  ScreenToClient(owner_window, &origin);
  EXPECT_EQ(client.right - client.left, 320);
  // These are lower bounds, so that a border or caption that pushes the client area further in
  // does not fail the test.
  EXPECT_GE(origin.x, 20);
  EXPECT_GE(origin.y, 32);
  const std::vector<HWND> children = children_of(owner_window);
  EXPECT_NE(std::find(children.begin(), children.end(), owned_window), children.end());

  HWND dialog_window = window_of("DIALOG");
  EXPECT_EQ(GetWindowLongPtrA(dialog_window, GWL_STYLE) & WS_CHILD, 0);
  // An owned top-level window is no child, so the relation is asked for with GW_OWNER after
  // WS_CHILD was found absent.
  EXPECT_EQ(GetWindow(dialog_window, GW_OWNER), owner_window);
}

// -9998 differs from -9999 in what it centres in: the owner's client area instead of the screen.
// The frame is mapped to the owner's client coordinates, which start at 0, so the area's right
// edge is its width. In an owner 80 x 8 = 640 pixels wide, a frame of 322 would start at 159.
TEST_F(PanelWindows, RowsAndColumnsOfMinus9998CentreAnOwnedWindowInItsOwner) {
  Shape owner;
  owner.name = "OWNER";
  owner.menu_rows = 1;
  owner.columns = 80;
  owner.rows = 25;
  ASSERT_EQ(open(owner), 0);
  Shape owned;
  owned.name = "OWNED";
  owned.type = 'p';
  owned.owner = 1;
  owned.row = owned.column = -9998;
  ASSERT_EQ(open(owned), 0);
  RECT area, frame;
  GetClientRect(window_of("OWNER"), &area);
  GetWindowRect(window_of("OWNED"), &frame);
  MapWindowPoints(nullptr, window_of("OWNER"), reinterpret_cast<POINT*>(&frame), 2);
  EXPECT_EQ(frame.left, (area.right - (frame.right - frame.left)) / 2);
  EXPECT_EQ(frame.top, (area.bottom - (frame.bottom - frame.top)) / 2);
}

// TOP owns MIDDLE and MIDDLE owns LEAF, by the ids 1 and 2, so closing TOP has to reach through
// two levels.
TEST_F(PanelWindows, CloseWindowDestroysTheWindowAndEveryWindowItOwns) {
  Shape top;
  top.name = "TOP";
  top.menu_rows = 1;
  ASSERT_EQ(open(top), 0);
  Shape middle;
  middle.name = "MIDDLE";
  middle.owner = 1;
  ASSERT_EQ(open(middle), 0);
  Shape leaf;
  leaf.name = "LEAF";
  leaf.owner = 2;
  ASSERT_EQ(open(leaf), 0);
  // The handles are taken before the close, because afterwards there are no records left to read
  // them from.
  const HWND windows[] = {window_of("TOP"), window_of("MIDDLE"), window_of("LEAF")};
  for (HWND window : windows) ASSERT_TRUE(IsWindow(window));
  // Close-window is given no name, so TOP is brought to the front first; otherwise the request
  // would not be aimed at the top of the chain.
  ASSERT_EQ(by_name(73, "TOP"), 0);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kCloseWindow, none), 0);
  for (HWND window : windows) EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(window_record_count(), 0u);
}

// window_names lists the front window first, so B leads after it is opened. Rotate brings A
// forward, and the two activations are checked against the system's active window as well as the
// list. An unknown name answers 1.
TEST_F(PanelWindows, RotateAndActivateMoveBetweenTwoRealWindows) {
  Shape a;
  a.name = "A";
  a.menu_rows = 1;
  ASSERT_EQ(open(a), 0);
  Shape b = a;
  b.name = "B";
  // Column 200 puts B's client area at 400 pixels, to the right of A's, which runs from 40 to 360.
  b.column = 200;
  ASSERT_EQ(open(b), 0);
  EXPECT_EQ(test::window_names(), (std::vector<std::string>{"B", "A"}));
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kRotateWindows, none), 0);
  EXPECT_EQ(test::current_window_name(), "A");
  ASSERT_EQ(by_name(kActivateWindow, "B"), 0);
  EXPECT_EQ(test::window_names().front(), "B");
  EXPECT_EQ(GetActiveWindow(), window_of("B"));
  ASSERT_EQ(by_name(kActivateWindow, "A"), 0);
  EXPECT_EQ(test::window_names().front(), "A");
  EXPECT_EQ(GetActiveWindow(), window_of("A"));
  EXPECT_EQ(by_name(kActivateWindow, "NONE"), 1);
}

TEST_F(PanelWindows, TerminateLeavesNoWindowAndNoRegisteredClass) {
  Shape a;
  a.menu_rows = 1;
  ASSERT_EQ(open(a), 0);
  Shape b;
  b.name = "OWNED";
  b.owner = 1;
  ASSERT_EQ(open(b), 0);
  // Classes are looked up per module, so the lookup needs the instance the runtime uses.
  HINSTANCE instance = static_cast<HINSTANCE>(runtime_module_instance());
  WNDCLASSA found;
  // Finding the class while the windows are open gives meaning to its absence after terminate.
  ASSERT_TRUE(GetClassInfoA(instance, window_class_name(WindowClass::Panel).c_str(), &found));
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kTerminate, none), 0);
  int windows = 0;
  // Counts the thread's top-level windows whether or not they have a record, so a helper window
  // left behind would show up too.
  EnumThreadWindows(GetCurrentThreadId(), count_thread_window, reinterpret_cast<LPARAM>(&windows));
  EXPECT_EQ(windows, 0);
  for (WindowClass kind : {WindowClass::Panel, WindowClass::Splitter, WindowClass::SplitterField, WindowClass::Icon,
                           WindowClass::Static}) {
    EXPECT_FALSE(GetClassInfoA(instance, window_class_name(kind).c_str(), &found)) << window_class_name(kind);
  }
}

// Process id 0x1A2B is written as 2B1A0000, so the panel class would be WDX2B1A0000. The splitter
// field's class is the exception: it has a fixed name without the id.
TEST_F(PanelWindows, ClassNamesCarryTheProcessIdLowestByteFirst) {
  const DWORD pid = GetCurrentProcessId();
  // Eight hexadecimal digits and the terminator.
  char digits[9];
  std::snprintf(digits, sizeof digits, "%02X%02X%02X%02X", static_cast<unsigned>(pid & 0xFF),
                static_cast<unsigned>((pid >> 8) & 0xFF), static_cast<unsigned>((pid >> 16) & 0xFF),
                static_cast<unsigned>(pid >> 24));
  EXPECT_EQ(window_class_name(WindowClass::Panel), std::string("WDX") + digits);
  EXPECT_EQ(window_class_name(WindowClass::Static), std::string("STA") + digits);
  EXPECT_EQ(window_class_name(WindowClass::SplitterField), "SPF");
}

// Get-window fills the block with the window's present values, the test changes three of them, and
// set-window takes the block back. Going through a get keeps the other values as they are.
TEST_F(PanelWindows, ACellSizeOfZeroFromSetWindowSizesAsEightBySixteen) {
  ASSERT_EQ(open(Shape{}), 0);
  std::vector<std::uint8_t> get = test::window_name_block("W");
  ASSERT_EQ(dispatch(kGetWindow, get), 0);
  put_i16le(get.data() + kFixed + 32, 0);
  put_i16le(get.data() + kFixed + 34, 0);
  // Halving the columns makes the new size visible: 20 x 8 gives 160 across, while the 10 rows
  // left alone give 10 x 16 = 160 down.
  put_i16le(get.data() + kFixed + 8, 20);
  ASSERT_EQ(dispatch(kSetWindow, get), 0);
  RECT client;
  GetClientRect(window_of("W"), &client);
  EXPECT_EQ(client.right, 160);
  EXPECT_EQ(client.bottom, 160);
}

// A panel of statics and fields in a shown window.
class DisplayedPanels : public PanelWindows {
 protected:
  // Makes a panel of one label and two fields and adds it to the memory panels. Nothing is shown
  // yet: a test still has to load the panel by name and then display it. The second field takes
  // the next number and sits two rows lower, so a first field 11 on row 6 is followed by field 12
  // on row 8.
  void add_panel(const std::string& name, std::int16_t first_field, std::int16_t static_id, std::int16_t row) {
    test::PanelSpec spec;
    spec.name = name;
    spec.statics.push_back(test::static_record_bytes(static_id, row, 2, "Name:"));
    test::FieldSpec field;
    field.number = first_field;
    field.row = row;
    field.column = 10;
    field.width = 200;
    spec.fields.push_back(field);
    test::FieldSpec second = field;
    second.number = static_cast<std::int16_t>(first_field + 1);
    second.row = static_cast<std::int16_t>(row + 2);
    second.column = 4;
    spec.fields.push_back(second);
    std::vector<std::uint8_t> list = test::memory_list({{name, test::panel_image(spec)}});
    ASSERT_EQ(dispatch(kAddMemoryPanel, list), 0);
  }
  // The 10 x 20 cell differs from the usual 8 x 16 on purpose for the checks: a place worked out
  // with the wrong cell size gives other numbers.
  void SetUp() override {
    PanelWindows::SetUp();
    Shape shape;
    shape.columns = 60;
    shape.rows = 12;
    shape.cell_width = 10;
    shape.cell_height = 20;
    ASSERT_EQ(open(shape), 0);
    add_panel("FIRST", 1, 1, 1);
  }
  // A field's window has 1000 plus the field number as its control id, so field 11 is found as
  // 1011. The label has no window and cannot be found this way.
  HWND item(int id) { return GetDlgItem(window_of("W"), id); }
  // The pixels of a rectangle of the client area that differ from the panel's background (taken
  // at a point where nothing is drawn): a static item is painted on the window itself.
  static int ink_in(HWND window, const RECT& rect, POINT background) {
    const test::WindowPicture picture(window);
    picture.save("displayed_panel");
    // The background colour is sampled from the picture itself, so the count does not depend on
    // the system's colours. The point given must be blank, or the blank pixels would be the ones
    // counted.
    return picture.count_not(picture.at(background.x, background.y), rect.left, rect.top, rect.right, rect.bottom);
  }
  // Gives the item's place in client coordinates of W, the system in which row and column times
  // the cell size can be compared directly.
  RECT place_of(int id) {
    RECT rect{};
    GetWindowRect(item(id), &rect);
    MapWindowPoints(nullptr, window_of("W"), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
};

TEST_F(DisplayedPanels, DisplayPanelPlacesStaticsAndFieldsWhereTheCellsPutThem) {
  ASSERT_EQ(by_name(kLoadPanel, "FIRST"), 0);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  // Cells of 10 x 20: the static at row 1, column 2, 5 characters; field 1 at row 1, column
  // 10, 20 columns wide; field 2 at row 3, column 4.
  // The label's text lies in its cells (20, 20) to (70, 40) and nowhere else on its row.
  HWND window = window_of("W");
  // How many pixels the letters cover depends on the font, so the label needs just more than ten.
  // The zero counts to its left, to its right and above it are what pin down its place.
  EXPECT_GT(ink_in(window, RECT{20, 20, 70, 40}, POINT{5, 30}), 10);
  EXPECT_EQ(ink_in(window, RECT{0, 20, 20, 40}, POINT{5, 30}), 0);
  EXPECT_EQ(ink_in(window, RECT{70, 20, 100, 40}, POINT{5, 30}), 0);
  EXPECT_EQ(ink_in(window, RECT{0, 0, 100, 20}, POINT{5, 30}), 0);
  const RECT first = place_of(1001);
  // Column 10 gives 10 x 10 = 100 and row 1 gives 20. The width of 200 is in tenths of a column:
  // 20 columns of 10 pixels are again 200. Field 2 follows in the same way, at 4 x 10 = 40 and 3 x
  // 20 = 60.
  EXPECT_EQ(first.left, 100);
  EXPECT_EQ(first.top, 20);
  EXPECT_EQ(first.right - first.left, 200);
  const RECT second = place_of(1002);
  EXPECT_EQ(second.left, 40);
  EXPECT_EQ(second.top, 60);
  EXPECT_EQ(children_of(window_of("W")).size(), 2u);  // the fields' windows
}

// The window asks for a font, so its cell is measured instead of taken from the block. The
// expected places are worked out from the measured cell that get-window reports, not from fixed
// pixel numbers.
TEST_F(DisplayedPanels, ItemsOfAWindowWithAMeasuredCellSitWhereItsCellsPutThem) {
  Shape shape;
  shape.name = "MEASURED";
  shape.columns = 60;
  shape.rows = 12;
  shape.cell_font = 3;  // the system font
  ASSERT_EQ(open(shape), 0);
  add_panel("ONCELL", 1, 1, 1);
  ASSERT_EQ(by_name(kLoadPanel, "ONCELL"), 0);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  std::vector<std::uint8_t> asked = test::window_name_block("MEASURED");
  ASSERT_EQ(dispatch(kGetWindow, asked), 0);
  // The width is kept in eighths of a pixel and the height in sixteenths, which lets a cell have a
  // fractional size. A width8 of 60 means 7.5 pixels, so column 2 starts at 120 >> 3 = 15, where a
  // cell cut to 7 pixels would give 14.
  const int width8 = get_i16le(asked.data() + kFixed + 38);
  const int height16 = get_i16le(asked.data() + kFixed + 40);
  // At 64 the measured cell would be the block's 8 pixels, and the test could not tell which of
  // the two was used.
  ASSERT_NE(width8, 64) << "the system font measures as another cell than the block's 8 x 16";
  HWND window = window_of("MEASURED");
  // place_of looks for items in W, so this window needs a lookup of its own.
  const auto place = [&](int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(window, id), &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  };
  // The label at row 1, column 2, 5 characters: its text inside its cells, none to its left.
  const RECT label{(2 * width8) >> 3, height16 >> 4, ((2 * width8) >> 3) + 50 * width8 / 80,
                   (height16 >> 4) + 10 * height16 / 160};
  // One pixel from the left edge lies in the blank columns before the label, which starts at
  // column 2.
  const POINT background{1, label.top + 2};
  EXPECT_GT(ink_in(window, label, background), 10);
  EXPECT_EQ(ink_in(window, RECT{0, label.top, label.left, label.bottom}, background), 0);
  const RECT second = place(1002);  // row 3, column 4, 20 columns
  EXPECT_EQ(second.left, (4 * width8) >> 3);
  EXPECT_EQ(second.top, (3 * height16) >> 4);
  // Tenths of a column times eighths of a pixel, hence the division by 80. With a width8 of 60
  // this is 200 x 60 / 80 = 150, or 20 columns of 7.5 pixels.
  EXPECT_EQ(second.right - second.left, 200 * width8 / 80);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, (60 * width8) >> 3);
}

TEST_F(DisplayedPanels, ASecondPanelInTheSameWindowKeepsTheFirstAndClearWindowRemovesBoth) {
  ASSERT_EQ(by_name(kLoadPanel, "FIRST"), 0);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  // Field numbers 11 and 12 and static id 5 do not clash with those of FIRST, so the items of both
  // panels can be told apart by id. Row 6 places them at 6 x 20 = 120.
  add_panel("SECOND", 11, 5, 6);
  ASSERT_EQ(by_name(kLoadPanel, "SECOND"), 0);
  ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  EXPECT_NE(item(1001), nullptr);
  EXPECT_NE(item(1011), nullptr);
  EXPECT_EQ(place_of(1011).top, 120);
  EXPECT_GT(ink_in(window_of("W"), RECT{20, 120, 70, 140}, POINT{5, 130}), 10);  // its label on row 6

  // Clearing takes away the fields' windows and the current panel but leaves the window itself
  // open.
  ASSERT_EQ(dispatch(kClearWindow, none), 0);
  EXPECT_TRUE(children_of(window_of("W")).empty());
  EXPECT_TRUE(IsWindow(window_of("W")));
  EXPECT_EQ(runtime_context().panel.block, nullptr);
  EXPECT_EQ(by_name(18, "FIRST"), 1);  // set-current-panel: released with the window's panels
}

// Panels of their own place and size, each with a label (static id 1) and two fields (1 and
// 2): the same ids in every panel.
class CoveredPanelWindows : public DisplayedPanels {
 protected:
  // Adds, loads and displays a panel in one go. FIRST, added by SetUp, is not loaded in these
  // tests, so W has no item windows before the first call.
  void show(const std::string& name, std::int16_t row, std::int16_t column, std::int16_t columns, std::int16_t rows) {
    test::PanelSpec spec;
    spec.name = name;
    spec.origin_row = row;
    spec.origin_column = column;
    spec.width = columns;
    spec.height = rows;
    spec.statics.push_back(test::static_record_bytes(1, 0, 0, name));
    // The fields take rows 1 and 2, below the label on row 0. Their width of 40 tenths is 4
    // columns, which fits the panels shown here.
    for (std::int16_t number = 1; number <= 2; ++number) {
      test::FieldSpec field;
      field.number = number;
      field.row = number;
      field.width = 40;
      spec.fields.push_back(field);
    }
    std::vector<std::uint8_t> list = test::memory_list({{name, test::panel_image(spec)}});
    ASSERT_EQ(dispatch(kAddMemoryPanel, list), 0);
    ASSERT_EQ(by_name(kLoadPanel, name), 0);
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  }
  // The children that appeared since the list given.
  std::vector<HWND> new_children(const std::vector<HWND>& before) {
    // Handles are compared because the control ids repeat from panel to panel, so GetDlgItem could
    // not say whose window it found.
    std::vector<HWND> added;
    for (HWND child : children_of(window_of("W"))) {
      if (std::find(before.begin(), before.end(), child) == before.end()) added.push_back(child);
    }
    return added;
  }
};

// COVER spans columns 1 to 25 and rows 1 to 8. SMALL, with columns 2 to 11 and rows 2 to 4, lies
// wholly inside it and is released; PART reaches to column 29 and stays.
TEST_F(CoveredPanelWindows, ReleaseCoveredPanelsTakesTheWindowsOfTheCoveredPanelsAway) {
  show("SMALL", 2, 2, 10, 3);
  const std::vector<HWND> small = children_of(window_of("W"));
  ASSERT_EQ(small.size(), 2u);  // the fields' windows: the label is painted
  show("PART", 4, 20, 10, 3);  // columns 20 to 29: only partly under the cover
  const std::vector<HWND> part = new_children(small);
  ASSERT_EQ(part.size(), 2u);  // its own windows, though its ids are SMALL's
  std::vector<HWND> before = small;
  before.insert(before.end(), part.begin(), part.end());
  show("COVER", 1, 1, 25, 8);
  const std::vector<HWND> cover = new_children(before);
  ASSERT_EQ(cover.size(), 2u);

  ASSERT_EQ(by_name(137, "COVER"), 0);
  for (HWND window : small) EXPECT_FALSE(IsWindow(window));
  for (HWND window : part) EXPECT_TRUE(IsWindow(window));
  for (HWND window : cover) EXPECT_TRUE(IsWindow(window));
  // Two fields of PART and two of COVER remain.
  EXPECT_EQ(children_of(window_of("W")).size(), 4u);
  EXPECT_EQ(by_name(18, "SMALL"), 1);  // set-current-panel: released
  EXPECT_EQ(by_name(18, "PART"), 0);
}

// A window procedure gets no pointer to the test, so the painted windows are gathered in a
// function's static. The list outlives a test and has to be cleared before counting.
std::vector<HWND>& painted_items() {
  static std::vector<HWND> painted;
  return painted;
}
// One place holds the former procedure for all the windows replaced, so these must share the same
// one, as fields of one kind do here.
WNDPROC& item_procedure() {
  static WNDPROC procedure = nullptr;
  return procedure;
}
// Notes the paint and hands every message on, so the item still draws and behaves as before.
// CallWindowProcA is needed because the value SetWindowLongPtrA gives back may be a handle rather
// than a plain function address.
LRESULT CALLBACK counting_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) painted_items().push_back(window);
  return CallWindowProcA(item_procedure(), window, message, wparam, lparam);
}

TEST_F(CoveredPanelWindows, ARedisplayDrawsTheItemWindowsItLeavesInPlaceAgain) {
  show("SMALL", 2, 2, 10, 3);
  const std::vector<HWND> small = children_of(window_of("W"));
  ASSERT_EQ(small.size(), 2u);
  // A paint of the shown window displays its panels again at once; a window left to be displayed
  // again at the next display (as clear-window leaves it) fills its background over the items
  // first.
  InvalidateRect(window_of("W"), nullptr, TRUE);
  // Sends the paint at once instead of leaving it in the queue, where it would be counted later
  // on.
  UpdateWindow(window_of("W"));
  std::uint8_t name[8];
  // Record names are eight bytes filled up with blanks. Finding W by name makes it the current
  // window, whose options are read and changed next.
  std::memset(name, ' ', sizeof name);
  name[0] = 'W';
  ASSERT_NE(find_window_by_name(name), 0);
  // The paint above has already displayed the panels again, so the flag is down; setting it by
  // hand brings about the state the test needs.
  EXPECT_EQ(window_options::Redisplay::get(runtime_context().window.options), 0);
  window_options::Redisplay::put(runtime_context().window.options, 1);
  // Cleared just before the procedures are replaced, so that the count covers the next display
  // alone.
  painted_items().clear();
  for (HWND item : small) {
    item_procedure() = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(item, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(counting_procedure)));
  }
  show("PART", 4, 20, 10, 3);
  // Exactly one paint is expected: none would leave the item hidden under the freshly filled
  // background, and two would mean it was drawn twice.
  for (HWND item : small) EXPECT_EQ(std::count(painted_items().begin(), painted_items().end(), item), 1);
}

// Both panels have fields 1 and 2, so the handles are what shows whose windows went. The panel is
// removed by name, although PART was displayed after it.
TEST_F(CoveredPanelWindows, RemovePanelTakesThePanelsWindowsAwayAndLeavesTheOthers) {
  show("SMALL", 2, 2, 10, 3);
  const std::vector<HWND> small = children_of(window_of("W"));
  show("PART", 4, 20, 10, 3);
  const std::vector<HWND> part = new_children(small);
  ASSERT_EQ(part.size(), 2u);
  ASSERT_EQ(by_name(71, "SMALL"), 0);  // remove-panel
  for (HWND window : small) EXPECT_FALSE(IsWindow(window));
  for (HWND window : part) EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(children_of(window_of("W")).size(), 2u);
}

// INNER is turned into a window inside FRAME, and closing INNER then takes FRAME along. OTHER
// stands apart with its own frame and must survive as the current window.
TEST_F(PanelWindows, ClosingAWindowInAParentFrameClosesTheFrameAndLeavesTheOtherWindowCurrent) {
  Shape frame;
  frame.name = "FRAME";
  frame.menu_rows = 1;
  ASSERT_EQ(open(frame), 0);  // id 1
  Shape other = frame;
  other.name = "OTHER";
  other.column = 300;
  ASSERT_EQ(open(other), 0);  // id 2
  Shape inner;
  inner.name = "INNER";
  inner.owner = 1;
  inner.title_rows = 0;
  ASSERT_EQ(open(inner), 0);
  // The frame's toolbar rows make INNER a window inside its parent frame.
  std::vector<std::uint8_t> get = test::window_name_block("INNER");
  ASSERT_EQ(dispatch(kGetWindow, get), 0);
  put_i16le(get.data() + kFixed + 36, 1);
  ASSERT_EQ(dispatch(kSetWindow, get), 0);
  // Taken before the close, as the records of both windows go with it.
  const HWND windows[] = {window_of("FRAME"), window_of("INNER")};
  for (HWND window : windows) ASSERT_TRUE(IsWindow(window));
  // Makes INNER current, so the unnamed close below starts from the inner window and not from its
  // frame.
  ASSERT_EQ(by_name(73, "INNER"), 0);

  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kCloseWindow, none), 0);
  for (HWND window : windows) EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(test::window_names(), (std::vector<std::string>{"OTHER"}));
  EXPECT_EQ(test::current_window_name(), "OTHER");
  EXPECT_TRUE(IsWindow(window_of("OTHER")));

  // OTHER must still close in the normal way after this, leaving no record behind.
  ASSERT_EQ(dispatch(kCloseWindow, none), 0);
  EXPECT_EQ(window_record_count(), 0u);
}

TEST_F(PanelWindows, AForeignParentHoldsWindowsWithoutOwnerAsChildrenFillingItsClientArea) {
  HWND host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(host, nullptr);
  std::vector<std::uint8_t> slot(8, 0);
  // The request reads the parent's handle as raw bytes from the slot. Here it answers -1, and the
  // GetParent check below shows that the parent was taken.
  std::memcpy(slot.data(), &host, sizeof host);
  EXPECT_EQ(handle_set_parent_window(slot.data()), -1);
  ASSERT_EQ(open(Shape{}), 0);
  HWND window = window_of("W");
  EXPECT_EQ(GetParent(window), host);
  // 0x44000000 is WS_CHILD together with WS_CLIPSIBLINGS.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)) & 0x44000000u, 0x44000000u);
  RECT inside, area;
  GetWindowRect(window, &inside);
  GetClientRect(host, &area);
  EXPECT_EQ(inside.right - inside.left, area.right);
  std::vector<std::uint8_t> none(2, 0);
  // The window is closed before its host: destroying the host would destroy its children as well,
  // and the IsWindow check would then show nothing about close-window.
  ASSERT_EQ(dispatch(kCloseWindow, none), 0);
  EXPECT_FALSE(IsWindow(window));
  DestroyWindow(host);
}

TEST_F(PanelWindows, TheStatusBarFlagGivesTheWindowAStatusBar) {
  std::vector<std::uint8_t> block = block_of(Shape{});
  // Bit 0x20 of options byte 32 asks for the status bar.
  block[kOptions + 32] = 0x20;
  ASSERT_EQ(dispatch(kOpenWindow, block), 0);
  // The flag opens the window in a parent frame, which carries the bar.
  HWND window = window_of("W");
  ASSERT_NE(window, nullptr);
  // The bar must be absent from the window itself and present in its parent, both looked up by the
  // bar's control id.
  EXPECT_EQ(GetDlgItem(window, 16000), nullptr);
  HWND bar = GetDlgItem(GetParent(window), 16000);
  ASSERT_NE(bar, nullptr);
  char class_name[64] = {};
  GetClassNameA(bar, class_name, sizeof class_name);
  EXPECT_STREQ(class_name, STATUSCLASSNAMEA);
}

// Requests 73 and 139 both move the named window to the front. Asking for B while it leads changes
// nothing, asking for A swaps the two, and an unknown name answers 1.
TEST_F(PanelWindows, SetFocusAndBringToFrontRaiseALaterWindowAndAnswerOneForNone) {
  Shape a;
  a.name = "A";
  a.menu_rows = 1;
  ASSERT_EQ(open(a), 0);
  Shape b = a;
  b.name = "B";
  ASSERT_EQ(open(b), 0);
  EXPECT_EQ(by_name(73, "B"), 0);
  EXPECT_EQ(test::window_names(), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(by_name(73, "A"), 0);
  EXPECT_EQ(test::window_names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(by_name(139, "B"), 0);
  EXPECT_EQ(test::window_names().front(), "B");
  EXPECT_EQ(by_name(139, "NONE"), 1);
  EXPECT_EQ(by_name(73, "NONE"), 1);
}

TEST_F(PanelWindows, AnOwnedWindowOfMinimumSizeTracksFromItsSizeUpToItsOwnersClientArea) {
  Shape owner;
  owner.name = "OWNER";
  owner.menu_rows = 1;
  owner.columns = 80;
  owner.rows = 25;
  ASSERT_EQ(open(owner), 0);
  Shape owned;
  owned.name = "OWNED";
  owned.type = 'd';
  owned.owner = 1;
  std::vector<std::uint8_t> block = block_of(owned);
  // Bit 0x10 of the same options byte makes the opening size the smallest one.
  block[kOptions + 32] = 0x10;
  ASSERT_EQ(dispatch(kOpenWindow, block), 0);
  HWND window = window_of("OWNED");
  RECT frame, area;
  GetWindowRect(window, &frame);
  GetClientRect(window_of("OWNER"), &area);
  MINMAXINFO info{};
  // An answer of 1 means the structure was filled: the smallest size from the window's own frame,
  // the largest from the owner's client area. OWNER was opened without the flag, so its call
  // answers 0.
  EXPECT_EQ(fill_min_max_info(window, &info), 1);
  EXPECT_EQ(info.ptMinTrackSize.x, frame.right - frame.left);
  EXPECT_EQ(info.ptMinTrackSize.y, frame.bottom - frame.top);
  EXPECT_EQ(info.ptMaxSize.x, area.right);
  EXPECT_EQ(info.ptMaxTrackSize.y, area.bottom);
  MINMAXINFO untouched{};
  EXPECT_EQ(fill_min_max_info(window_of("OWNER"), &untouched), 0);
}

TEST_F(PanelWindows, TwoWindowsRegisterTheClassesOnce) {
  ASSERT_EQ(open(Shape{}), 0);
  Shape second;
  second.name = "SECOND";
  ASSERT_EQ(open(second), 0);
  // With the classes in place after two windows, one more call still answers 0, so registering may
  // be asked for again.
  EXPECT_EQ(register_window_classes(), 0);
}

// Mode q removes the minimize and maximize boxes when the window opens. Mode r is then set on the
// open window through get-window and set-window, so the change has to reach the existing window's
// style.
TEST_F(PanelWindows, ShowModeQTakesTheBoxesOffAnOverlappedWindowAndRBringsThemBack) {
  Shape shape;
  shape.menu_rows = 1;
  shape.show = 'q';
  ASSERT_EQ(open(shape), 0);
  HWND window = window_of("W");
  constexpr LONG_PTR kBoxes = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE) & kBoxes, 0);
  std::vector<std::uint8_t> get = test::window_name_block("W");
  ASSERT_EQ(dispatch(kGetWindow, get), 0);
  get[kOptions + 29] = 'r';
  ASSERT_EQ(dispatch(kSetWindow, get), 0);
  EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE) & kBoxes, kBoxes);
}

TEST_F(PanelWindows, AWiderPanelGetsAHorizontalBarThatCostsTheRowsItCovers) {
  Shape plain;
  plain.type = 'n';  // resizable, without a menu bar
  std::vector<std::uint8_t> block = block_of(plain);
  put_i16le(block.data() + kFixed + 16, 80);  // panel columns
  ASSERT_EQ(dispatch(kOpenWindow, block), 0);
  HWND window = window_of("W");
  // The panel is 80 columns wide in a window of 40, so it needs a horizontal bar; its rows fit, so
  // there is no vertical one.
  EXPECT_NE(GetWindowLongPtrA(window, GWL_STYLE) & WS_HSCROLL, 0);
  EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE) & WS_VSCROLL, 0);
  const std::int32_t bar = GetSystemMetrics(SM_CYHSCROLL);
  // The bar costs whole rows, rounded up: a bar 17 pixels high takes (17 + 15) / 16 = 2 rows of 16
  // and leaves 8 of 10, while one of 16 takes a single row.
  const std::int16_t rows_lost = static_cast<std::int16_t>((bar + 15) / 16);
  std::vector<std::uint8_t> get = test::window_name_block("W");
  ASSERT_EQ(dispatch(kGetWindow, get), 0);
  EXPECT_EQ(get_i16le(get.data() + kFixed + 10), 10 - rows_lost);
  EXPECT_EQ(get_i16le(get.data() + kFixed + 8), 40);
}

// What the converse cells hold from before a window's first display is not its panel's.
TEST_F(PanelWindows, AWindowsFirstDisplayForgetsALeftKeyAndALaterDisplayKeepsIt) {
  struct Case {
    std::int16_t key;
    std::int32_t event_value;
    std::int16_t expected;
  };
  // A key left over is reset to 0 on the first display, with one exception in the table: -16 is
  // kept when the event value is 255, but not when it is 0.
  const Case cases[] = {{-5, 0, 0}, {13, 0, 0}, {-16, 0, 0}, {-16, 255, -16}};
  int opened = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " " + std::to_string(c.event_value));
    Shape shape;
    // Each case needs a window that was not displayed before, hence a new name every round.
    shape.name = "W" + std::to_string(opened++);
    ASSERT_EQ(open(shape), 0);
    // A reference to the runtime's own cells, so the assignments below set the state that the
    // display will see.
    ConverseWaitState& cells = converse_wait_state();
    cells = ConverseWaitState{};
    cells.key = c.key;
    cells.event_value = c.event_value;
    cells.panel_switch = 2;
    cells.next_field = 3;
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    EXPECT_EQ(cells.key, c.expected);
    // The panel switch and the next field are reset even in the case that keeps its key.
    EXPECT_EQ(cells.panel_switch, 0);
    EXPECT_EQ(cells.next_field, 0);
    // The same key that the first case lost is now kept, because this window has been displayed
    // once.
    cells.key = -5;
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    EXPECT_EQ(cells.key, -5);
    cells = ConverseWaitState{};
  }
}

// A later display lets the window take the messages queued for it; "?KBF" 2 leaves them queued
// for the conversation. The option is read once a run.
TEST_F(PanelWindows, ALaterDisplayDrainsTheQueueUnlessKbfTwoKeepsIt) {
  const std::pair<const char*, bool> cases[] = {{nullptr, false}, {"1", false}, {"2", true}};
  int opened = 0;
  for (const auto& [kbf, kept] : cases) {
    SCOPED_TRACE(kbf != nullptr ? kbf : "unset");
    std::vector<std::uint8_t> none(2, 0);
    // Terminate ends the run, so that the option, set right after it, is read afresh in the next
    // one.
    dispatch(kTerminate, none);
    test::set_option("KBF", kbf);
    Shape shape;
    shape.name = "Q" + std::to_string(opened++);
    ASSERT_EQ(open(shape), 0);
    // Uses up the window's first display, so the one after the post counts as a later display.
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    HWND window = window_of(shape.name);
    ConverseWaitState& cells = converse_wait_state();
    cells = ConverseWaitState{};
    // The value 13 in the last argument is what reaches the key cell when the window gets the
    // message; if the message stays queued, the key remains 0.
    PostMessageA(window, WM_USER, 4, 13);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    MSG left;
    // Looks for just this message of this window, and removes it so that a kept one does not reach
    // the next round.
    const bool queued = PeekMessageA(&left, window, WM_USER, WM_USER, PM_REMOVE) != 0;
    EXPECT_EQ(queued, kept);
    EXPECT_EQ(cells.key, kept ? 0 : 13);
    cells = ConverseWaitState{};
  }
  // Unset again, so that later tests in the process do not inherit the value.
  test::set_option("KBF", nullptr);
}

TEST_F(PanelWindows, ClearWindowWithoutAWindowAnswersOne) {
  std::vector<std::uint8_t> none(2, 0);
  // No window has been opened in this test, so there is no current one to clear.
  EXPECT_EQ(dispatch(kClearWindow, none), 1);
}

TEST_F(PanelWindows, ExecuteProgramRunsTheWholeCommandLineAndAnswersOneWhenRefused) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  // GetTempPathA ends its path with a backslash, so the name follows directly. The process id
  // keeps test runs at the same time apart.
  const std::string made = std::string(folder) + "wdx exec " + std::to_string(GetCurrentProcessId());
  // A folder left from an earlier run would make the check pass without the program having run.
  RemoveDirectoryA(made.c_str());
  // The blanks at the end belong to the length passed, so the request has to cope with a padded
  // line.
  const std::string command = "cmd.exe /c mkdir \"" + made + "\"   ";
  // The block holds the length at byte 2 and the text from byte 4, with no terminator after it.
  std::vector<std::uint8_t> block(4 + command.size(), 0);
  put_u16le(block.data() + 2, static_cast<std::uint16_t>(command.size()));
  std::memcpy(block.data() + 4, command.data(), command.size());
  ASSERT_EQ(dispatch(kExecuteProgram, block), 0);
  // The folder's name has a blank in it: it appears only when the line was not split there.
  for (int round = 0; round < 200 && GetFileAttributesA(made.c_str()) == INVALID_FILE_ATTRIBUTES; ++round) Sleep(50);
  // The program works on its own after the request has answered, so the loop above waits up to 200
  // x 50 ms, or 10 seconds, for the folder.
  EXPECT_NE(GetFileAttributesA(made.c_str()), INVALID_FILE_ATTRIBUTES);
  RemoveDirectoryA(made.c_str());

  // A program that cannot be found has to be refused in the answer itself.
  const std::string missing = "no-such-program-wdx.exe";
  std::vector<std::uint8_t> refused(4 + missing.size(), 0);
  put_u16le(refused.data() + 2, static_cast<std::uint16_t>(missing.size()));
  std::memcpy(refused.data() + 4, missing.data(), missing.size());
  EXPECT_EQ(dispatch(kExecuteProgram, refused), 1);
}

}  // namespace
}  // namespace wdx
