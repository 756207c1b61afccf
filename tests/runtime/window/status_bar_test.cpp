// The status line and the mouse cursors of real panel windows under Wine: the texts and parts
// of the native status bar, its live parts, the message line, the drawn status line, and the
// cursor that WM_SETCURSOR sets after set-mouse-shape and load-cursor.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/builtin_colours.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/status_line.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/status_bar.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/bmp_files.h"
#include "tests/support/test_support.h"

namespace wdx {
namespace {

using test::dispatch;

// Opens real panel windows and reads the outcome back from Windows itself: part texts through
// status bar messages, the drawn line through GetPixel, the cursor through GetCursor. The status
// tests open a window, then put a panel into it, then show a text, since the panel's message
// length and flags decide where that text goes. open returns the frame that carries the bar when
// one was asked for, and the panel window otherwise. The cursor tests need only the window. Cursor
// files are noted in the fixture and removed after terminate.
constexpr std::int16_t kOpenWindow = 0, kSetCurrentPanel = 18, kPutPanel = 5, kCloseWindow = 12, kTerminate = 16,
                       kSetMouseShape = 59, kLoadCursor = 149;
// Where the fixed part and the options start in the open-window block; the positions added to them
// below count from there.
constexpr std::size_t kFixed = 12, kOptions = 62;
constexpr std::uint8_t kStatusBarFlag = 0x20;  // window options byte 32

HWND window_of(const std::string& name) {
  const auto bytes = test::name8(name);
  const std::uint8_t* record = window_record_by_name(bytes.data());
  if (record == nullptr) return nullptr;
  const std::uint8_t* fixed = record + window_record::kFixedOffset;
  // The record keeps the handle in two halves. The high one is widened before the shift, because a
  // 32-bit value cannot be shifted by 32.
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window_fixed::HandleLow::get(fixed)) |
                                (static_cast<std::uintptr_t>(window_fixed::HandleHigh::get(fixed)) << 32));
}

std::string part_text(HWND bar, int part) {
  // SB_GETTEXTA is given no buffer size, so the part texts of these tests have to stay shorter
  // than this. The zero fill makes a part without text come back as an empty string.
  char text[512] = {};
  SendMessageA(bar, SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
  return text;
}

std::vector<int> part_edges(HWND bar) {
  // Larger than the 256 parts a bar can have, so the count returned never exceeds the array. An
  // edge of -1 means the part runs to the bar's right end.
  std::vector<int> edges(300, 0);
  const auto count = static_cast<int>(SendMessageA(bar, SB_GETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data())));
  edges.resize(static_cast<std::size_t>(count));
  return edges;
}

// With WDX_TEST_SHOTS naming a folder, the window shown and saved as a BMP there.
void save_window_picture(HWND window, const std::string& name) {
  const char* folder = std::getenv("WDX_TEST_SHOTS");
  // Without a folder nothing is shown or saved, so normal runs leave the window as it is.
  if (folder == nullptr || folder[0] == 0) return;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  // Makes the window and its children paint now, before their pixels are copied.
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  // What the children painted, read from the window's own surface.
  RECT frame;
  GetWindowRect(window, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  HDC screen = GetWindowDC(window);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A positive height makes a bottom-up bitmap, the row order of a BMP file, so the bits can be
  // written out as they are.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  // GDI may still hold the copy in its batch; it has to be finished before the bits are read
  // directly.
  GdiFlush();
  // BMP rows are padded to a multiple of four bytes: a width of 41 takes 123 bytes of pixels and
  // 124 in the file.
  const DWORD row = static_cast<DWORD>((width * 3 + 3) & ~3);
  BITMAPFILEHEADER file_header{};
  file_header.bfType = 0x4D42;
  file_header.bfOffBits = sizeof file_header + sizeof info.bmiHeader;
  file_header.bfSize = file_header.bfOffBits + row * static_cast<DWORD>(height);
  const std::string path = std::string(folder) + "\\" + name + ".bmp";
  if (std::FILE* file = std::fopen(path.c_str(), "wb"); file != nullptr) {
    std::fwrite(&file_header, sizeof file_header, 1, file);
    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, file);
    std::fwrite(bits, row, static_cast<std::size_t>(height), file);
    std::fclose(file);
  }
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(window, screen);
}

class StatusLineWindows : public test::FreshRuntime {
 protected:
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    // The files are deleted only after terminate has let go of the cursor loaded from them.
    for (const std::string& path : files_) std::remove(path.c_str());
    test::FreshRuntime::TearDown();
  }
  // A window of 40 x 10 cells of 8 x 16 pixels, with a status bar when asked.
  HWND open(const std::string& name, bool status_bar, std::int16_t owner = 0, char show = 0) {
    test::WindowSpec spec;
    spec.name = name;
    spec.columns = 40;
    spec.rows = 10;
    spec.show = show;
    spec.owner = owner;
    spec.title = name;
    std::vector<std::uint8_t> block = test::window_block(spec);
    put_i16le(block.data() + kFixed + 24, 1);  // title rows
    // Cell width and height in pixels, fixed here so that the part edges expected below can be
    // given as plain numbers.
    put_i16le(block.data() + kFixed + 32, 8);
    put_i16le(block.data() + kFixed + 34, 16);
    if (status_bar) block[kOptions + 32] = kStatusBarFlag;
    EXPECT_EQ(dispatch(kOpenWindow, block), 0);
    // The flag opens the window in a parent frame, which carries the bar.
    HWND window = window_of(name);
    // GetDlgItem searches direct children only, so callers who look for the bar need the frame and
    // not the panel window inside it.
    return status_bar && window != nullptr ? GetParent(window) : window;
  }
  // A panel of the current window with a message line (message length, flags byte 67) and a
  // field with a message text.
  void put_panel(std::int16_t message_length, std::uint8_t flags67, std::uint8_t colour = 0) {
    test::PanelSpec spec;
    spec.name = "STATUS";
    spec.width = 40;
    spec.height = 10;
    spec.texts[5] = "The panel's message";
    std::vector<std::uint8_t> put = test::put_panel_block(spec);
    ASSERT_EQ(dispatch(kPutPanel, put), 0);
    std::vector<std::uint8_t> select = test::name_block("STATUS");
    ASSERT_EQ(dispatch(kSetCurrentPanel, select), 0);
    test::FieldDef field;
    field.number = 1;
    field.row = 2;
    field.texts[6] = "Type the customer's name";
    field.named("NAME");
    std::vector<std::uint8_t> block = test::field_put_block(field);
    ASSERT_EQ(dispatch(test::kPutField, block), 0);
    const CurrentPanel& panel = runtime_context().panel;
    ASSERT_NE(panel.block, nullptr);
    // Written into the stored panel, which must exist and be current by now. A message length of
    // -1 with the status bar flag sends texts to the window's bar, -2 to the topmost owner's bar,
    // and -1 without the flag has the line drawn.
    panel_fixed::MessageLength::put(panel.block + panel.fixed, message_length);
    panel_options::Flags67::put(panel.block + panel.options, flags67);
    panel_options::MessageLineColour::put(panel.block + panel.options, colour);
  }
  static void show(const std::string& text) { status_bar_text(0, text.data(), text.size()); }
  std::string cursor_file(const std::string& name, std::uint8_t mark) {
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    // The process id keeps test processes that run at the same time from sharing a file.
    // GetTempPathA ends its answer with a backslash, so none is added.
    const std::string path = std::string(folder) + std::to_string(GetCurrentProcessId()) + name;
    EXPECT_TRUE(test::write_file(path, test::cursor_file(mark)));
    files_.push_back(path);
    return path;
  }
  static HCURSOR cursor_after_set_cursor(HWND window) {
    // Clears the cursor first, so the one read afterwards was set by the WM_SETCURSOR handling and
    // is not left over. SendMessageA returns only once the window has handled the message.
    SetCursor(nullptr);
    SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  }
  std::vector<std::string> files_;
};

// A text is split into parts only when it starts with a slash, as the cases show; "Ready to go"
// stays one part. Groups give a width, a style and a text, while "/one/two" makes one part of each
// piece.
TEST_F(StatusLineWindows, TheStatusBarShowsPlainTextSegmentsAndPartGroupsInItsParts) {
  HWND window = open("W", true);
  put_panel(-1, panel_options::kMessageInStatusBar);
  HWND bar = GetDlgItem(window, 16000);
  ASSERT_NE(bar, nullptr);

  show("Ready to go");
  EXPECT_EQ(part_text(bar, 0), "Ready to go");
  EXPECT_EQ(part_edges(bar).size(), 1u);

  show("/100/n/Name/250/ /Town/-1/ /Country");
  // Each edge is the sum of the widths so far: 100 tenths are 80 pixels, 250 more are 200, which
  // makes 280, and -1 takes the rest.
  EXPECT_EQ(part_edges(bar), (std::vector<int>{80, 280, -1}));  // tenths of cells of 8 pixels
  EXPECT_EQ(part_text(bar, 0), "Name");
  EXPECT_EQ(part_text(bar, 1), "Town");
  EXPECT_EQ(part_text(bar, 2), "Country");
  const LRESULT first = SendMessageA(bar, SB_GETTEXTLENGTHA, 0, 0);
  // The high word of the answer holds the part's drawing type. The 'n' in the first group takes
  // its border away, and the blank in the second leaves it.
  EXPECT_EQ(HIWORD(first) & SBT_NOBORDERS, SBT_NOBORDERS);
  EXPECT_EQ(HIWORD(SendMessageA(bar, SB_GETTEXTLENGTHA, 1, 0)) & SBT_NOBORDERS, 0);

  save_window_picture(window, "status_bar_parts");
  show("/one/two");
  EXPECT_EQ(part_text(bar, 0), "one");
  EXPECT_EQ(part_text(bar, 1), "two");

  // A text that no bound cut before: the copy and the parts keep theirs.
  std::string many;
  for (int i = 0; i < 400; ++i) many += "/1/ /p";
  show(many);
  // 400 groups go in and 256 parts come out, the most a native status bar accepts.
  EXPECT_EQ(part_edges(bar).size(), 256u);
  EXPECT_EQ(part_text(bar, 254), "p");  // 255 names the bar's simple text, no part
}

TEST_F(StatusLineWindows, LivePartsFollowTheKeyboardAndTheInsertModeWithTimer2OnTheBarsWindow) {
  HWND window = open("W", true);
  put_panel(-1, panel_options::kMessageInStatusBar);
  HWND bar = GetDlgItem(window, 16000);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // The low bit of a key's state is its toggle: Caps Lock is on and Num Lock off, so their parts
  // must read "CAP" and nothing.
  keys[VK_CAPITAL] = 0x01;
  keys[VK_NUMLOCK] = 0x00;
  SetKeyboardState(keys);
  show("/60/ /$CAP/60/ /$NUM/60/ /$INS/150/ /$DAT/-1/ /$TIM");
  // Showing live parts records the frame that carries the bar as the timer's window, and that
  // window gets the WM_TIMER sent below.
  EXPECT_EQ(converse_wait_state().status_timer_window, reinterpret_cast<std::uintptr_t>(window));
  EXPECT_EQ(part_text(bar, 0), "CAP");
  EXPECT_EQ(part_text(bar, 1), "");
  EXPECT_EQ(part_text(bar, 2), "OVR");
  char today[128] = {};
  GetDateFormatA(LOCALE_SYSTEM_DEFAULT, 0, nullptr, nullptr, today, sizeof today);
  EXPECT_EQ(part_text(bar, 3), today);
  // The time may move on between drawing and reading, so only its presence is checked.
  EXPECT_FALSE(part_text(bar, 4).empty());
  save_window_picture(window, "status_bar_live_parts");

  keys[VK_CAPITAL] = 0x00;
  SetKeyboardState(keys);
  // The timer message is sent by hand rather than waited for; it makes the bar read the changed
  // keyboard state.
  SendMessageA(window, WM_TIMER, 2, 0);
  EXPECT_EQ(part_text(bar, 0), "");

  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kCloseWindow, none), 0);
  // Closing the window must also forget the timer's window, so that a later refresh finds no bar
  // to write to and returns 0.
  EXPECT_EQ(converse_wait_state().status_timer_window, 0u);
  EXPECT_EQ(refresh_status_parts(), 0);
}

TEST_F(StatusLineWindows, TheMessageLineShowsTheFieldsMessageTextInTheBar) {
  HWND window = open("W", true);
  put_panel(-1, panel_options::kMessageInStatusBar);
  HWND bar = GetDlgItem(window, 16000);
  show_field_status_text(1, 1);
  EXPECT_EQ(part_text(bar, 0), "Type the customer's name");
  // With -1 in place of the field's number the panel's own message is shown instead.
  show_field_status_text(1, -1);
  EXPECT_EQ(part_text(bar, 0), "The panel's message");
}

TEST_F(StatusLineWindows, MessageLengthMinus2WritesToTheStatusBarOfTheTopmostOwner) {
  HWND owner = open("OWNER", true);
  HWND owned = open("OWNED", false, 1, 'd');  // id 1: the frame that carries OWNER's bar
  ASSERT_NE(owned, nullptr);
  // Message length -2 needs no status bar flag; the text goes past the owned window, which has no
  // bar, to the one of its owner.
  put_panel(-2, 0);
  show("For the owner");
  EXPECT_EQ(part_text(GetDlgItem(owner, 16000), 0), "For the owner");
  // The owned window is a child of its owner: its own message line goes to its parent's bar.
  ASSERT_NE(GetWindowLongPtrA(owned, GWL_STYLE) & WS_CHILD, 0);
  // The same bar is now reached by the other route, -1 with the flag. The text differs from the
  // one before, so a leftover could not pass.
  put_panel(-1, panel_options::kMessageInStatusBar);
  show("The parent's bar");
  EXPECT_EQ(part_text(GetDlgItem(owner, 16000), 0), "The parent's bar");
}

TEST_F(StatusLineWindows, AWindowWithoutStatusBarShowsNothingThere) {
  HWND window = open("W", false);
  put_panel(-1, panel_options::kMessageInStatusBar);
  show("Nowhere");
  EXPECT_EQ(GetDlgItem(window, 16000), nullptr);
  EXPECT_EQ(converse_wait_state().status_timer_window, 0u);
  // A live part must not start the timer when there is no bar to refresh.
  show("/10/ /$CAP");
  EXPECT_EQ(converse_wait_state().status_timer_window, 0u);
}

TEST_F(StatusLineWindows, TheDrawnStatusLineFillsTheBottomOfTheClientAreaInTheStatusColour) {
  HWND window = open("W", false);
  // The window has to be visible and painted before the line is drawn, since GetPixel reads what
  // is on it and a pending paint could cover the line.
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  constexpr std::uint8_t kColour = 2;
  put_panel(-1, 0, kColour);
  // 18 is the length of the text. The first argument is 1 here, where show passes 0.
  status_bar_text(1, "Drawn message line", 18);
  RECT client;
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  const COLORREF back = colour_record_rgb(builtin_colour_record(kColour, 'b'));
  const COLORREF fore = colour_record_rgb(builtin_colour_record(kColour, 'f'));
  // Probed close to the right edge, which the short text does not reach, so only the background of
  // the line is seen there.
  EXPECT_EQ(GetPixel(dc, client.right - 3, client.bottom - 3), back);
  EXPECT_EQ(GetPixel(dc, client.right - 3, client.bottom - 2 - 19 + 2), back);
  // The separator line lies just above the line, whose height is the font's, at least 19.
  int separator = -1;
  // Starts 20 pixels above the bottom, just over the smallest line height, and climbs to the first
  // pixel that is not background. It gives up after 60 pixels and leaves -1, which the next assert
  // catches.
  for (int y = client.bottom - 19 - 1; y >= client.bottom - 60 && separator < 0; --y) {
    if (GetPixel(dc, client.right - 3, y) != back) separator = y;
  }
  ASSERT_GE(separator, 0);
  EXPECT_EQ(GetPixel(dc, client.right - 3, separator), fore);
  // The pixels 1 and 8 above the separator must match: it is one pixel thick, and nothing else is
  // drawn close above it.
  EXPECT_EQ(GetPixel(dc, client.right - 3, separator - 1), GetPixel(dc, client.right - 3, separator - 8));
  ReleaseDC(window, dc);
  save_window_picture(window, "status_line_drawn");
}

TEST_F(StatusLineWindows, SetMouseShapeDecidesWhatWmSetCursorSets) {
  HWND window = open("W", false);
  std::vector<std::uint8_t> shape(4, 0);
  put_i16le(shape.data(), 6);
  EXPECT_EQ(dispatch(kSetMouseShape, shape), 0);
  // LoadCursorA returns the shared handle for a system cursor, so comparing handles is enough.
  EXPECT_EQ(cursor_after_set_cursor(window), LoadCursorA(nullptr, IDC_WAIT));
  put_i16le(shape.data(), 11);
  EXPECT_EQ(dispatch(kSetMouseShape, shape), 0);
  // Shape 11 is answered with 0 like the others, yet the wait cursor set before stays.
  EXPECT_EQ(cursor_after_set_cursor(window), LoadCursorA(nullptr, IDC_WAIT));
  put_i16le(shape.data(), 3);
  dispatch(kSetMouseShape, shape);
  EXPECT_EQ(cursor_after_set_cursor(window), LoadCursorA(nullptr, IDC_SIZENS));
  put_i16le(shape.data(), 0);
  dispatch(kSetMouseShape, shape);
  EXPECT_EQ(cursor_after_set_cursor(window), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(StatusLineWindows, LoadCursorSetsTheFilesCursorOnceAndAgainAfterTheShapeWasForgotten) {
  HWND window = open("W", false);
  const std::string first = cursor_file("wdx_status_a.cur", 0xF0);
  test::Block load = test::Block::text(first, static_cast<std::uint16_t>(first.size() + 4));
  ASSERT_EQ(dispatch(kLoadCursor, load.bytes()), 0);
  const HCURSOR loaded = cursor_after_set_cursor(window);
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded, LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(loaded), window_layer_state().mouse_cursor.file_cursor);

  std::vector<std::uint8_t> shape(4, 0);
  // Shape 0 brings the arrow back, but the file's cursor is kept, so loading the same path again
  // must give the same handle.
  dispatch(kSetMouseShape, shape);
  EXPECT_EQ(cursor_after_set_cursor(window), LoadCursorA(nullptr, IDC_ARROW));
  ASSERT_EQ(dispatch(kLoadCursor, load.bytes()), 0);
  EXPECT_EQ(cursor_after_set_cursor(window), loaded);  // the same file: not loaded again

  const std::string second = cursor_file("wdx_status_b.cur", 0x0F);
  test::Block other = test::Block::text(second);
  ASSERT_EQ(dispatch(kLoadCursor, other.bytes()), 0);
  const HCURSOR replaced = cursor_after_set_cursor(window);
  EXPECT_NE(replaced, loaded);
  ICONINFO info{};
  // GetIconInfo fails on a handle that no longer exists, which shows that the replaced cursor was
  // released and not just dropped.
  EXPECT_FALSE(GetIconInfo(loaded, &info));  // the earlier file cursor was destroyed

  test::Block missing = test::Block::text("C:\\no\\such\\cursor.cur");
  // A file that cannot be loaded answers 1 and leaves the cursor in use untouched.
  EXPECT_EQ(dispatch(kLoadCursor, missing.bytes()), 1);
  EXPECT_EQ(cursor_after_set_cursor(window), replaced);

  std::vector<std::uint8_t> none(2, 0);
  // Terminate is sent here so that its effect can be checked; TearDown sends it once more.
  ASSERT_EQ(dispatch(kTerminate, none), 0);
  EXPECT_FALSE(GetIconInfo(replaced, &info));  // terminate destroyed the file cursor
  EXPECT_EQ(window_layer_state().mouse_cursor, MouseCursorState{});
}

}  // namespace
}  // namespace wdx
