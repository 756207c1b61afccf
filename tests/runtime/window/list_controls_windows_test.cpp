// List box fields on a real panel window under Wine: lists of single and multiple selection
// filled from values, the selection put and read back, directory, file and drive lists over a
// folder the test makes, and item texts read with their length bounded by the field.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/model/field_lookups.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_display.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_request_display.h"
#include "runtime/window/list_controls.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/os/test_folder.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;

namespace fa = field_attributes;
namespace fb = field_base;

constexpr std::int16_t kOpenWindow = 0, kLoadPanel = 2, kDisplayPanel = 3, kTerminate = 16, kAddMemoryPanel = 128;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_USETABSTOPS;
// Both styles are set, so the list reports multiple selection and also takes extended selection
// with the mouse and keyboard.
constexpr DWORD kMultipleStyle = kListStyle | LBS_MULTIPLESEL | LBS_EXTENDEDSEL;

// Four items of five bytes each, the shorter names filled with blanks. Tests that use it give the
// field an item length of 5.
const std::string kColours = "RED  GREENBLUE WHITE";

class ListControls : public test::FreshRuntime {
 protected:
  // Window, memory panel, load and display must follow in this order, as each step works on what
  // the one before set up. The lists are later created as children of this window.
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::WindowSpec spec;
    spec.name = "W";
    spec.columns = 60;
    spec.rows = 20;
    spec.show = 0;
    spec.title = "Lists";
    std::vector<std::uint8_t> block = test::window_block(spec);
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
    test::PanelSpec panel;
    panel.name = "LISTS";
    panel.width = 60;
    panel.height = 20;
    test::FieldSpec field;
    field.number = 1;
    field.row = 1;
    field.column = 2;
    field.width = 300;
    field.kind = 'l';
    panel.fields.push_back(field);
    image_ = test::panel_image(panel);
    list_ = test::memory_list({{"LISTS", image_}});
    ASSERT_EQ(dispatch(kAddMemoryPanel, list_), 0);
    std::vector<std::uint8_t> name = test::name_block("LISTS");
    ASSERT_EQ(dispatch(kLoadPanel, name), 0);
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    window_ = test::window_of("W");
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  // Field 1's list box: a LISTBOX of the style whose handle the field record keeps, with the
  // field's item length and formats.
  HWND give_list(DWORD style, std::int16_t item_length, std::uint8_t special = 0) {
    // The test creates the control itself, so each test can choose the style and no runtime code
    // has to build the field's window.
    HWND list = CreateWindowExA(0, "LISTBOX", "", style, 16, 24, 240, 160, window_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001)), nullptr, nullptr);
    // Selecting the field makes it the current one, whose parts current_field_place then returns.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(select_field(1), 0);
    const FieldPlace place = current_field_place();
    const auto value = reinterpret_cast<std::uintptr_t>(list);
    put<fb::HandleLow>(place.own.s1, static_cast<std::uint32_t>(value));
    put<fa::HandleHigh>(place.definition.s2, static_cast<std::uint32_t>(value >> 32));
    // The item length decides how values are cut into items and how far a read fills up with
    // blanks. It must be set before the list is filled.
    put<fb::ItemLength>(place.definition.s1, item_length);
    put<fa::SpecialFormat>(place.definition.s2, special);
    return list;
  }
  static std::vector<std::string> items(HWND list) {
    std::vector<std::string> texts;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // LB_GETTEXTLEN does not count the closing NUL that LB_GETTEXT writes, so one byte is added;
      // the resize below then drops it.
      std::string text(static_cast<std::size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)) + 1, '\0');
      text.resize(static_cast<std::size_t>(SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
      texts.push_back(text);
    }
    return texts;
  }
  // The buffer starts full of '#', so the result shows which bytes were written and which were
  // left alone.
  std::string selection(std::size_t capacity, int kind = 0, std::size_t* length = nullptr) {
    std::string buffer(capacity, '#');
    const std::size_t n = get_list_selection(buffer.data(), buffer.size(), kind);
    if (length != nullptr) *length = n;
    return buffer;
  }
  std::vector<std::uint8_t> image_, list_;
  HWND window_ = nullptr;
};

TEST_F(ListControls, ASingleSelectionListIsFilledFromTheValueAndItsSelectionGoesBothWays) {
  HWND list = give_list(kListStyle, 5);
  fill_list_control(kColours.data(), kColours.size());
  EXPECT_EQ(items(list), (std::vector<std::string>{"RED  ", "GREEN", "BLUE ", "WHITE"}));
  // The number counts from 1, so 3 chooses "BLUE " at index 2. Below, -1 finds the item by its
  // text instead, and 0 takes the selection away.
  put_list_value(kColours.c_str(), 3);
  // Painting is forced now, since the picture would otherwise miss a repaint that is still
  // pending.
  UpdateWindow(list);
  // The chosen item is drawn highlighted, the others on the list's own background.
  const int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  test::WindowPicture picture(list);
  picture.save("list_single_selection");
  // The point lies near the right edge, away from the short text, and halfway down the third item,
  // so it shows the item's background.
  EXPECT_EQ(picture.at(picture.width() - 20, 2 * height + height / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(picture.at(picture.width() - 20, height / 2), GetSysColor(COLOR_WINDOW));
  std::size_t length = 0;
  EXPECT_EQ(selection(8, 0, &length), "BLUE ###");
  // The length is that of the text in the list, whose filled blank belongs to it, hence 5 and not
  // 4.
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(last_list_item_index(), 2);
  put_list_value("GREEN", -1);
  EXPECT_EQ(selection(5), "GREEN");
  put_list_value(kColours.c_str(), 0);
  // With nothing selected the item's five bytes become blanks while the length is 0; the length
  // tells an empty selection from an item of blanks.
  EXPECT_EQ(selection(5, 0, &length), "     ");
  EXPECT_EQ(length, 0u);
  // A list of single selection has no multiple selection: nothing is read, nothing written.
  put_list_value(kColours.c_str(), 1);
  std::string buffer(10, '#');
  EXPECT_EQ(get_list_multi_selection(buffer.data(), buffer.size(), 0, 1), 0u);
  EXPECT_EQ(buffer, "##########");
}

TEST_F(ListControls, AMultipleSelectionListTakesAndGivesTheItemsItsValueLists) {
  HWND list = give_list(kMultipleStyle, 5);
  fill_list_control(kColours.data(), kColours.size());
  // The value cuts into "WHITE", "RED  ", a blank item and "GREEN". The blank one ends the
  // reading, so two items are selected and GREEN is not.
  set_list_multi_selection("WHITERED       GREEN", 20);  // up to the first blank item
  EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 2);
  struct Case {
    std::size_t capacity;
    std::int16_t first;
    std::string read;
  };
  // Items come back in the order of the list, not of the value that selected them. Only whole
  // items are written: 12 bytes hold two, 7 hold one. The second number is the selected item to
  // start with, counted from 1; 3 lies beyond the two selected, so nothing is written.
  const Case cases[] = {{12, 1, "RED  WHITE##"}, {7, 1, "RED  ##"}, {12, 2, "WHITE#######"}, {12, 3, "############"}};
  for (const Case& c : cases) {
    std::string buffer(c.capacity, '#');
    const std::size_t used = get_list_multi_selection(buffer.data(), buffer.size(), 0, c.first);
    EXPECT_EQ(buffer, c.read) << c.capacity << " " << c.first;
    // The returned count must equal the bytes before the first untouched mark.
    EXPECT_EQ(used, c.read.find('#') == std::string::npos ? c.read.size() : c.read.find('#'));
  }
  // An item of zero bytes followed by one that starts with 0xFF selects all four items; the same
  // two in reverse order clear the selection.
  const std::string all = std::string(5, '\0') + "\xFF    ";
  set_list_multi_selection(all.data(), all.size());
  EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 4);
  const std::string none = "\xFF    " + std::string(5, '\0');
  set_list_multi_selection(none.data(), none.size());
  EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 0);
}

TEST_F(ListControls, TabbedItemsGoInWithTabsAndComeBackBoundedByTheField) {
  HWND list = give_list(kListStyle, 8, 't');
  // Each pair of blanks becomes one TAB and the item is filled up to 8 bytes again. "E" with seven
  // blanks gives three TABs and one blank over, then three blanks of filling.
  fill_list_control("AB  CD  E       ", 16);
  EXPECT_EQ(items(list), (std::vector<std::string>{"AB\tCD\t  ", "E\t\t\t    "}));
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  // Expanding the whole stored text would give ten bytes, "AB  CD" and four blanks; the field's
  // length of 8 cuts it, so the last two marks stay.
  EXPECT_EQ(selection(10), "AB  CD  ##");
  // An item of TABs alone that the program did not put in: its blanks stop at the field's length.
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  // At two blanks for each TAB this item would expand to 1200 bytes, far beyond both the field and
  // the buffer. The temporary string lives until SendMessageA returns, which is long enough for
  // the list to copy it.
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::string(600, '\t').c_str()));
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  std::size_t length = 0;
  EXPECT_EQ(selection(12, 0, &length), "        ####");
  EXPECT_EQ(length, 8u);
}

TEST_F(ListControls, ALongItemIsReadWholeUpToTheFieldsLength) {
  HWND list = give_list(kListStyle, 700);
  // The item is shorter than the field's 700 bytes, so 50 blanks follow it. The length stays 650,
  // as the filling is not counted, and the last two of the 702 bytes are not touched.
  const std::string long_item = std::string(650, 'x');
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(long_item.c_str()));
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  std::size_t length = 0;
  const std::string read = selection(702, 0, &length);
  EXPECT_EQ(length, 650u);
  EXPECT_EQ(read, long_item + std::string(50, ' ') + "##");
}

TEST_F(ListControls, TheItemUnderTheMouseIsReadAndBelowTheItemsNothing) {
  HWND list = give_list(kListStyle, 5);
  fill_list_control(kColours.data(), kColours.size());
  const int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  // The cursor is placed in screen coordinates, so the point inside the list is converted first. A
  // read that returns 0 gives an empty string here, whatever the buffer holds.
  const auto read_at = [&](int y) {
    POINT point{5, y};
    ClientToScreen(list, &point);
    SetCursorPos(point.x, point.y);
    std::string buffer(5, '#');
    buffer.resize(get_list_item_at_cursor(buffer.data(), buffer.size()) == 0 ? 0 : 5);
    return buffer;
  };
  EXPECT_EQ(read_at(height + height / 2), "GREEN");
  // The four items end at four times the height, so this point lies in the empty area below them.
  EXPECT_EQ(read_at(5 * height + height / 2), "");
}

TEST_F(ListControls, AFontListHoldsTheFamiliesOfTheScreen) {
  HWND list = give_list(kListStyle | LBS_SORT, 32);
  // This item is put in first so that its absence later shows that the font list replaces the old
  // content instead of adding to it.
  fill_list_control("RED  ", 5);
  fill_list_control("FONTLIST", 8);
  const std::vector<std::string> fonts = items(list);
  ASSERT_FALSE(fonts.empty());
  EXPECT_EQ(std::find(fonts.begin(), fonts.end(), "RED  "), fonts.end());
  // With an empty face name the enumeration goes through the families of the screen. The callback
  // returns 0 to stop after the first, which is then looked for in the list.
  LOGFONTA wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  HDC screen = GetDC(nullptr);
  std::string first_family;
  EnumFontFamiliesExA(
      screen, &wanted,
      [](const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM found) -> int {
        *reinterpret_cast<std::string*>(found) = font->lfFaceName;
        return 0;
      },
      reinterpret_cast<LPARAM>(&first_family), 0);
  ReleaseDC(nullptr, screen);
  EXPECT_NE(std::find(fonts.begin(), fonts.end(), first_family), fonts.end()) << first_family;
}

TEST_F(ListControls, AListLowerThanOneItemIsMadeJustHighEnoughForOne) {
  // The border takes pixels from the client area and LBS_NOINTEGRALHEIGHT stops the list from
  // adjusting its own height, so the two styles reach the same client height in different ways.
  for (const DWORD style : {kListStyle | WS_BORDER, kListStyle | LBS_NOINTEGRALHEIGHT}) {
    HWND list = CreateWindowExA(0, "LISTBOX", "", style, 10, 10, 120, 3, window_, nullptr, nullptr, nullptr);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    const int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    list_controls::fit_one_item(list, height);
    RECT client;
    GetClientRect(list, &client);
    // The client area is compared, not the window: with a border the window has to be higher than
    // one item for the item to fit.
    EXPECT_EQ(client.bottom, height) << std::hex << style;
    RECT place;
    GetWindowRect(list, &place);
    // A RECT is passed as two points, turning screen coordinates into those of the parent, in
    // which the list was created. Place and width must be as they were; only the height may
    // change.
    MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 10);
    EXPECT_EQ(place.top, 10);
    EXPECT_EQ(place.right - place.left, 120);
    DestroyWindow(list);
  }
}

TEST_F(ListControls, TheItemsOfAListFillSlotsWhileAWholeSlotFits) {
  give_list(kListStyle, 5);
  fill_list_control(kColours.data(), kColours.size());
  // The buffer is two bytes longer than the room passed on, so a write past the room would show.
  // Two slots of 5 fit in 12 bytes; a third would need 15.
  std::vector<std::uint8_t> target(14, '#');
  EXPECT_EQ(get_control_items(target.data(), 12), 10u);
  EXPECT_EQ(std::string(target.begin(), target.end()), "RED  GREEN####");
}

class DirectoryLists : public ListControls {
 protected:
  void SetUp() override {
    // The base class comes first, as the window and panel do not depend on the folder. The folder
    // itself already exists, being a member made with the fixture.
    ListControls::SetUp();
    std::ofstream(folder_.native("alpha.txt")) << "a";
    std::ofstream(folder_.native("beta.dat")) << "b";
    folder_.make_folder("first");
    folder_.make_folder("second");
  }
  test::TestFolder folder_;
};

TEST_F(DirectoryLists, TheFileListHoldsTheFolderFilesAndTheDirectoryListItsFoldersAndDrives) {
  HWND list = give_list(kListStyle | LBS_SORT, 40);
  // The closing backslash makes the path a directory, so all its files are listed.
  const std::string path = folder_.path() + "\\";
  fill_directory_list(path.data(), path.size(), 1);
  EXPECT_EQ(items(list), (std::vector<std::string>{"alpha.txt", "beta.dat"}));
  // Kind 1 lists files and kind 2 folders and drives. The second call empties the list first,
  // which the check for alpha.txt below confirms.
  fill_directory_list(path.data(), path.size(), 2);
  const std::vector<std::string> listed = items(list);
  const auto has = [&](const std::string& item) { return std::find(listed.begin(), listed.end(), item) != listed.end(); };
  EXPECT_TRUE(has("[first]"));
  EXPECT_TRUE(has("[second]"));
  EXPECT_TRUE(has("[..]"));
  EXPECT_TRUE(has("[-c-]"));
  EXPECT_FALSE(has("alpha.txt"));
  // Read as a directory list: names without brackets, the parent as two dots.
  struct Case {
    std::string item, read;
    std::size_t length;
  };
  // The brackets go and a drive item becomes its letter with a colon. The field holds 40 bytes but
  // the buffer only 10, so blanks fill the buffer to its end and are not counted in the length.
  const Case cases[] = {{"[first]", "first     ", 5}, {"[..]", "..        ", 2}, {"[-c-]", "c:        ", 2}};
  for (const Case& c : cases) {
    select_list_item_by_text(c.item.c_str());
    std::size_t length = 0;
    EXPECT_EQ(selection(10, list_kind::kDirectoryList, &length), c.read) << c.item;
    EXPECT_EQ(length, c.length) << c.item;
  }
}

TEST_F(DirectoryLists, APatternNamesTheFilesAndAPathTooLongListsNothing) {
  HWND list = give_list(kListStyle | LBS_SORT, 40);
  const std::string pattern = folder_.file("*.dat");
  fill_directory_list(pattern.data(), pattern.size(), 1);
  EXPECT_EQ(items(list), std::vector<std::string>{"beta.dat"});
  // The name is longer than the pattern can take. The list still holds beta.dat from the fill
  // before, so the check shows that a refused path empties it.
  const std::string longer = folder_.path() + "\\" + std::string(300, 'x') + "\\";
  fill_directory_list(longer.data(), longer.size(), 1);
  EXPECT_TRUE(items(list).empty());
}

TEST_F(DirectoryLists, ADriveValueFindsItsItemInTheDriveList) {
  HWND list = give_list(kListStyle | LBS_SORT, 2);
  // DDL_EXCLUSIVE keeps ordinary files out, so the list holds drives alone.
  SendMessageA(list, LB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>(""));
  // Five characters and the closing NUL fill the array exactly.
  char item[6];
  ASSERT_EQ(format_drive_item("C:", 2, item, sizeof item), 5u);
  EXPECT_STREQ(item, "[-C-]");
  // The form keeps the capital letter of the value while the list has its drives in lower case, so
  // the search has to match without regard to case.
  select_list_item_by_text(item);
  std::size_t length = 0;
  // The stored item has five characters, yet its two-byte name fits the buffer, since the brackets
  // and dashes are taken off before the length is applied.
  EXPECT_EQ(selection(2, list_kind::kDriveList, &length), "c:");
  EXPECT_EQ(length, 2u);
}

}  // namespace
}  // namespace wdx
