// The drawing and output services on real windows under Wine: the inverted rectangle of
// invert-rectangle, the transparent copy of a bitmap, pattern brushes fixed to a scrolled
// panel, the repaint on a palette change, a merged panel hiding and showing its controls, the
// registered controls listed into a list box and a program started by execute-program.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/common/parameter_block.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/drawing_services.h"
#include "runtime/window/gdi_objects.h"
#include "runtime/window/shared_dc.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/test_support.h"

namespace wdx {
namespace {

using test::dispatch;
using test::hex;
using test::window_of;
using Picture = test::WindowPicture;

// Service numbers handed to dispatch with a parameter block. dispatch returns the service's result
// code, which these tests expect to be 0 when the call succeeds.
constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kTerminate = 16, kSetCurrentPanel = 18,
                       kExecuteProgram = 97, kInvertRectangle = 144;
// The three channels differ from one another and from their own inverse, so an inverted pixel
// (245, 55, 225) cannot be mistaken for an untouched one, nor can two swapped channels go unseen.
constexpr COLORREF kPrefill = RGB(10, 200, 30);

GdiHandle handle_of(HDC dc) { return reinterpret_cast<std::uintptr_t>(dc); }

// Gives each test a fresh runtime with one visible window, DRAW, whose panel of 40 by 12 cells is
// put and made current. The tests then call the services either through dispatch or directly, and
// read the result from the window's pixels or its update region.
class DrawingOnWindows : public test::FreshRuntime {
 protected:
  // The order matters: the window must be open before its handle can be looked up, and the panel
  // must be put before it can be made current. A fatal failure here keeps the test body from
  // running.
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::WindowSpec spec;
    spec.name = "DRAW";
    spec.columns = 40;
    spec.rows = 12;
    spec.show = 0;
    spec.title = "Drawing";
    std::vector<std::uint8_t> block = test::window_block(spec);
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
    window_ = window_of("DRAW");
    ASSERT_NE(window_, nullptr);
    // The window was opened with show 0, so it is shown here, without activation, because the
    // tests read its pixels and update region.
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    put_panel(0);
    std::vector<std::uint8_t> select = test::name_block("DRAW");
    ASSERT_EQ(dispatch(kSetCurrentPanel, select), 0);
  }
  // The terminate service runs while the runtime state still exists, so it comes before the base
  // class's TearDown. Its block is just two zero bytes.
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  // put-panel of the window's panel with options byte 69 as given (0x40: hidden).
  void put_panel(std::uint8_t flags69) {
    test::PanelSpec panel;
    panel.name = "DRAW";
    panel.width = 40;
    panel.height = 12;
    std::vector<std::uint8_t> put = test::put_panel_block(panel);
    // The options byte is written into the finished block, in area 2, so the same panel can be put
    // again with nothing changed but this byte. The tests of hiding and showing depend on that.
    ParameterBlock(put.data()).area(2)[panel_options::Flags69::offset] = flags69;
    ASSERT_EQ(dispatch(kPutPanel, put), 0);
  }
  // Fills the whole client area with one known colour. Any waiting paint is carried out first,
  // since a later one would draw over the fill and spoil the pixel counts.
  void prefill() {
    UpdateWindow(window_);
    HDC dc = GetDC(window_);
    RECT client;
    GetClientRect(window_, &client);
    HBRUSH brush = CreateSolidBrush(kPrefill);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ReleaseDC(window_, dc);
  }
  // Asks whether a repaint is waiting. FALSE means no background erase is triggered, and the
  // update region stays as it was, so asking does not change the answer.
  bool update_pending() {
    RECT rect{};
    return GetUpdateRect(window_, &rect, FALSE) != 0;
  }
  HWND window_ = nullptr;
};

TEST_F(DrawingOnWindows, InvertRectangleInvertsItsCellsAndASecondCallRestoresThem) {
  const CellConversionSlots& slots = cell_conversions();
  // The same rectangle in pixels as the request below gives in cells: column 3, row 2, 5.5 columns
  // wide and 2.5 rows high. Sizes are in tenths of a cell, positions in whole cells.
  const int x = slots.columns(3), y = slots.rows(2), w = slots.tenth_columns(55), h = slots.tenth_rows(25);
  prefill();
  std::vector<std::uint8_t> block = test::Block::parameter({10}).bytes();
  ParameterBlock request(block.data());
  // Five 16-bit little-endian words, ten bytes in all. After the leading 0 come row 2 and column
  // 3, then width 55 and height 25 in tenths; the row stands before the column.
  const std::int16_t words[] = {0, 2, 3, 55, 25};
  for (std::size_t i = 0; i < 5; ++i) put_i16le(request.binary() + 2 * i, words[i]);
  ASSERT_EQ(dispatch(kInvertRectangle, block), 0);
  const Picture inverted(window_);
  inverted.save("invert_rectangle");
  const COLORREF flipped = RGB(255 - 10, 255 - 200, 255 - 30);
  EXPECT_EQ(inverted.count_not(flipped, x, y, x + w, y + h), 0);
  // One pixel is probed just beyond each of the four sides. The right and bottom edges are
  // exclusive, so x + w and y + h must still have the prefill colour.
  EXPECT_EQ(hex(inverted.at(x - 1, y + 1)), hex(kPrefill));
  EXPECT_EQ(hex(inverted.at(x + w, y + 1)), hex(kPrefill));
  EXPECT_EQ(hex(inverted.at(x + 1, y - 1)), hex(kPrefill));
  EXPECT_EQ(hex(inverted.at(x + 1, y + h)), hex(kPrefill));
  // Inverting the same cells twice gives back the first colours, because 255 - (255 - 10) is 10
  // again. The whole client area is checked, so a stray pixel outside the rectangle would show
  // too.
  ASSERT_EQ(dispatch(kInvertRectangle, block), 0);
  const Picture restored(window_);
  EXPECT_EQ(restored.count_not(kPrefill, 0, 0, restored.width(), restored.height()), 0);
}

TEST_F(DrawingOnWindows, TheRectangleFollowsTheFirstVisibleCell) {
  // Scrolls the panel so that column 2, row 1 is the first visible cell. The values go straight
  // into the fixed window record, without a scroll service.
  window_fixed::FirstColumn::put(runtime_context().window.fixed, 2);
  window_fixed::FirstRow::put(runtime_context().window.fixed, 1);
  const CellConversionSlots& slots = cell_conversions();
  prefill();
  // Row 2, column 3, one cell in each direction. With the first visible cell at column 2, row 1,
  // it must land at column 3 - 2 = 1 and row 2 - 1 = 1 of the window.
  invert_rectangle(2, 3, 10, 10);
  const Picture picture(window_);
  const int x = slots.columns(1), y = slots.rows(1);
  EXPECT_EQ(hex(picture.at(x, y)), hex(RGB(245, 55, 225)));
  EXPECT_EQ(hex(picture.at(x - 1, y)), hex(kPrefill));
  EXPECT_EQ(hex(picture.at(x, y - 1)), hex(kPrefill));
}

TEST_F(DrawingOnWindows, ATransparentBlitLeavesTheDestinationWhereTheSourceHasTheTransparentColour) {
  constexpr COLORREF kBlue = RGB(0, 0, 255), kMagenta = RGB(255, 0, 255), kRed = RGB(255, 0, 0);
  HDC screen = GetDC(nullptr);
  HDC to = CreateCompatibleDC(screen), from = CreateCompatibleDC(screen);
  // The bitmaps are made compatible with the screen, not with the new memory contexts. Those still
  // hold a 1-bit bitmap, so bitmaps made from them would be monochrome and lose the colours under
  // test.
  HBITMAP to_bitmap = CreateCompatibleBitmap(screen, 60, 30), from_bitmap = CreateCompatibleBitmap(screen, 20, 10);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old_to = SelectObject(to, to_bitmap), old_from = SelectObject(from, from_bitmap);
  const auto fill = [](HDC dc, RECT rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
  };
  fill(to, {0, 0, 60, 30}, kBlue);
  fill(from, {0, 0, 20, 10}, kMagenta);
  fill(from, {5, 2, 15, 8}, kRed);
  // Unusual text and background colours are set so that the checks at the end can tell whether the
  // blit put them back. The former ones are kept for the clean-up.
  const COLORREF text = SetTextColor(to, RGB(1, 2, 3)), background = SetBkColor(to, RGB(4, 5, 6));
  // Copies 20 by 10 pixels to (30, 10), with magenta as the colour that is left out.
  EXPECT_EQ(transparent_blit(handle_of(to), handle_of(from), 30, 10, 20, 10, kMagenta), 0);
  // The copy lands at (30, 10); only the red block covers the blue.
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) {
      // The red block covers x 5 to 14 and y 2 to 7 of the source. Moved by (30, 10) it covers x
      // 35 to 44 and y 12 to 17; the magenta around it must leave the blue showing.
      const bool red = x >= 35 && x < 45 && y >= 12 && y < 18;
      ASSERT_EQ(hex(GetPixel(to, x, y)), hex(red ? kRed : kBlue)) << x << "," << y;
    }
  }
  // The destination's own colours are left as they were.
  EXPECT_EQ(GetTextColor(to), RGB(1, 2, 3));
  EXPECT_EQ(GetBkColor(to), RGB(4, 5, 6));
  SetTextColor(to, text);
  SetBkColor(to, background);
  // The first bitmaps go back into the contexts before the test's own are deleted, since GDI does
  // not delete a bitmap that is still selected into a context.
  SelectObject(to, old_to);
  SelectObject(from, old_from);
  DeleteObject(to_bitmap);
  DeleteObject(from_bitmap);
  DeleteDC(to);
  DeleteDC(from);
}

TEST_F(DrawingOnWindows, ThePatternBrushStaysFixedToThePanelWhenItIsScrolled) {
  const CellConversionSlots& slots = cell_conversions();
  // A first visible cell whose pixels are no multiple of 8, so the origin must move.
  int column = 1, row = 1;
  while (column < 8 && slots.columns(column) % 8 == 0) ++column;
  while (row < 8 && slots.rows(row) % 8 == 0) ++row;
  // If columns 1 to 7 all start at multiples of 8 pixels, the search stops at 8. The checks below
  // still hold then, with an expected origin worked out from that column; the same goes for rows.
  window_fixed::FirstColumn::put(runtime_context().window.fixed, static_cast<std::int16_t>(column));
  window_fixed::FirstRow::put(runtime_context().window.fixed, static_cast<std::int16_t>(row));
  const int scrolled_x = slots.columns(column), scrolled_y = slots.rows(row);
  UpdateWindow(window_);
  // The answer 1 is kept and handed back to release_window_dc, so the release matches this
  // acquire. The shared context must be held while the brush is asked for, because the origin is
  // set on it.
  const int took = acquire_window_dc();
  ASSERT_EQ(took, 1);
  HDC dc = static_cast<HDC>(shared_window_dc());
  HBRUSH brush = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(colour_brush(4, 'b')));
  colour_brush(4, 'b');  // a second hand-out does not move it again
  POINT origin{};
  GetBrushOrgEx(dc, &origin);
  // With the panel scrolled by 12 pixels, for example, the origin must be -(12 % 8) = -4. Window
  // pixel 0 then takes the brush's pixel 4, as panel pixel 12 does.
  EXPECT_EQ(origin.x, -(scrolled_x % 8));
  EXPECT_EQ(origin.y, -(scrolled_y % 8));
  // The pattern is drawn in the context's text and background colours, so black and white are set
  // to make its dots countable.
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  const RECT area{0, 0, 32, 32};
  FillRect(dc, &area, brush);
  release_window_dc(took);
  const Picture picture(window_);
  picture.save("brush_origin");
  // One dot in 8 x 8 pixels, where the panel (not the window) has its eighth pixel.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Works in panel coordinates by adding the scrolled distance. Scrolled by 12 pixels, window
      // x 3 is panel x 15, and 15 % 8 = 7 is where a dot belongs.
      const bool dot = (x + scrolled_x) % 8 == 7 && (y + scrolled_y) % 8 == 7;
      ASSERT_EQ(hex(picture.at(x, y)), hex(dot ? RGB(0, 0, 0) : RGB(255, 255, 255))) << x << "," << y;
    }
  }
}

TEST_F(DrawingOnWindows, TheNearestColourIsTheDevicesAndAFailedAnswerKeepsTheColourAsked) {
  HDC monochrome = CreateCompatibleDC(nullptr);  // a memory context starts with a 1-bit bitmap
  HBITMAP bits = CreateBitmap(4, 4, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(monochrome, bits);
  // A 1-bit device has just black and white, so a light grey must come back as white and a dark
  // one as black.
  EXPECT_EQ(hex(nearest_colour(handle_of(monochrome), RGB(230, 230, 230))), hex(RGB(255, 255, 255)));
  EXPECT_EQ(hex(nearest_colour(handle_of(monochrome), RGB(20, 20, 20))), hex(RGB(0, 0, 0)));
  SelectObject(monochrome, old);
  DeleteObject(bits);
  DeleteDC(monochrome);
  // A context that is gone answers CLR_INVALID, which is no colour.
  EXPECT_EQ(hex(nearest_colour(handle_of(monochrome), RGB(1, 2, 3))), hex(RGB(1, 2, 3)));
  // Without a context of its own: the shared one while it is held, else the panel window's.
  HDC window_dc = GetDC(window_);
  // The expected colour is asked from the window's own context rather than written down, since a
  // display of low colour depth may not show RGB(1, 2, 3) exactly.
  const COLORREF shown = GetNearestColor(window_dc, RGB(1, 2, 3));
  ReleaseDC(window_, window_dc);
  EXPECT_EQ(hex(nearest_colour(0, RGB(1, 2, 3))), hex(shown));
}

TEST_F(DrawingOnWindows, APaletteChangeOfAnotherProgramRepaintsThePanelWindowsButNotOneOfTheirOwn) {
  // A popup without an owner stands for another program's window: it lies outside the panel
  // window's tree, unlike the child made next.
  HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExA(0, "STATIC", "child", WS_CHILD, 0, 0, 10, 10, window_, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(child, nullptr);
  struct Case {
    const char* what;
    HWND changed;
    bool repainted;
  };
  for (const Case& c : {Case{"the panel window", window_, false}, Case{"a child of it", child, false},
                        Case{"another window", other, true}, Case{"no window", nullptr, true}}) {
    UpdateWindow(window_);
    // Drops any update region that is still left, so a repaint found waiting afterwards can only
    // come from the palette message.
    ValidateRect(window_, nullptr);
    // The message's first parameter names the window that changed the palette. Repainting for a
    // change made by the panel window or its child would be needless, so those two cases expect no
    // update.
    SendMessageA(window_, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(c.changed), 0);
    EXPECT_EQ(update_pending(), c.repainted) << c.what;
  }
  DestroyWindow(child);
  DestroyWindow(other);
}

TEST_F(DrawingOnWindows, AMergedPanelThatBecomesHiddenHidesItsControlsAndShowsThemAgain) {
  test::FieldDef entry;
  entry.number = 1;
  entry.row = 2;
  entry.column = 2;
  entry.named("ENTRY").kind('e');
  std::vector<std::uint8_t> put = test::field_put_block(entry);
  ASSERT_EQ(dispatch(test::kPutField, put), 0);
  // The control starts read-only and is disabled next. That lets the test see that hiding leaves
  // the enabled state alone, and that showing enables the control and makes it writable.
  HWND edit = CreateWindowExA(0, "EDIT", "text", WS_CHILD | WS_VISIBLE | ES_READONLY, 10, 10, 80, 20, window_,
                              reinterpret_cast<HMENU>(6001), nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  EnableWindow(edit, FALSE);
  // Selecting the field sets the offsets in the context that the next lines write through, so it
  // must come before them.
  ASSERT_EQ(select_field(1), 0);
  const RuntimeContext& context = runtime_context();
  const auto value = reinterpret_cast<std::uintptr_t>(edit);
  // The window handle is kept in two 32-bit halves, the low one in the field's base record and the
  // high one in its attributes. The value is widened to 64 bits before the shift, since shifting a
  // 32-bit value by 32 is undefined.
  field_base::HandleLow::put(context.panel.block + context.field.own_base, static_cast<std::uint32_t>(value));
  field_attributes::HandleHigh::put(context.panel.block + context.field.attributes,
                                    static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32));
  UpdateWindow(window_);

  put_panel(panel_options::kHidden);
  EXPECT_FALSE(IsWindowVisible(edit));
  EXPECT_FALSE(IsWindowEnabled(edit)) << "hiding leaves the enabled state";
  EXPECT_TRUE(update_pending());

  // Carries out the repaint that hiding asked for. Without this the next check would find the old
  // update region and could not tell that the repeated put-panel did nothing.
  UpdateWindow(window_);
  put_panel(panel_options::kHidden);  // no change of the flag: nothing to do
  EXPECT_FALSE(update_pending());

  put_panel(0);
  EXPECT_TRUE(IsWindowVisible(edit));
  EXPECT_TRUE(IsWindowEnabled(edit));
  EXPECT_EQ(GetWindowLongPtrA(edit, GWL_STYLE) & ES_READONLY, 0) << "a normal system entry is writable";
  EXPECT_TRUE(update_pending());
  DestroyWindow(edit);
}

// Classes registered for the test under names of this process (the test programs of both
// builds share one registry and take turns with it): two controls, one class that is no control
// and one without a program id.
class RegisteredClasses {
 public:
  RegisteredClasses() {
    // Classes 1 and 2 carry a mark that makes them listed, one with an in-process server and one
    // with a local server. Class 3 has a program id but another mark.
    add("1", "Control", "Wdx.TestControl." + tag(), "InProcServer32", "C:\\wdxtest.dll");
    add("2", "Insertable", "Wdx.TestInsertable." + tag(), "LocalServer32", "C:\\wdxtest.exe");
    add("3", "Programmable", "Wdx.TestNoControl." + tag(), "InProcServer32", "C:\\wdxnone.dll");
    // With no program id, the tag goes into the server path. If this class were listed by mistake,
    // its line would still pass the test's filter and make the comparison fail.
    add("4", "Control", "", "InProcServer32", "C:\\wdxnoid." + tag());
  }
  // The process id as eight hex digits with leading zeros: 4660 gives 00001234. The buffer has
  // nine bytes, for the digits and the closing NUL.
  static std::string tag() {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08lX", static_cast<unsigned long>(GetCurrentProcessId()));
    return digits;
  }
  // Each class key is removed with its subkeys, so nothing stays in the registry after the test.
  ~RegisteredClasses() {
    for (const std::string& key : keys_) RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
  }
  // A copy would hold the same key names, and the first of the two to be destroyed would delete
  // the keys under the other.
  RegisteredClasses(const RegisteredClasses&) = delete;
  RegisteredClasses& operator=(const RegisteredClasses&) = delete;

 private:
  void add(const std::string& n, const char* mark, const std::string& program, const char* server_key,
           const std::string& server) {
    // The last group of a class id needs twelve hex digits: eight from the tag, three zeros and
    // the one-digit number n.
    const std::string key = "CLSID\\{5A1E7F3C-0D2B-4C11-9E4A-" + tag() + "000" + n + "}";
    // The key is noted before anything is written, so the destructor also removes a class that was
    // registered in part.
    keys_.push_back(key);
    set(key + "\\" + mark, "");
    if (!program.empty()) set(key + "\\ProgID", program);
    set(key + "\\" + server_key, server);
  }
  static void set(const std::string& key, const std::string& text) {
    HKEY made = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &made, nullptr),
              ERROR_SUCCESS)
        << key;
    // A null value name writes the key's default value. The size of a REG_SZ counts the closing
    // NUL, hence the + 1.
    RegSetValueExA(made, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
    RegCloseKey(made);
  }
  std::vector<std::string> keys_;
};

TEST_F(DrawingOnWindows, TheRegisteredControlsAreListedWithTheirServers) {
  // Must live until the listing is done, since its destructor removes the classes from the
  // registry.
  const RegisteredClasses classes;
  test::FieldDef list_field;
  list_field.number = 1;
  list_field.named("LIST").kind('l');
  std::vector<std::uint8_t> put = test::field_put_block(list_field);
  ASSERT_EQ(dispatch(test::kPutField, put), 0);
  HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 200, 100, window_, nullptr, nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(select_field(1), 0);
  const RuntimeContext& context = runtime_context();
  const auto value = reinterpret_cast<std::uintptr_t>(list);
  field_base::HandleLow::put(context.panel.block + context.field.own_base, static_cast<std::uint32_t>(value));
  field_attributes::HandleHigh::put(context.panel.block + context.field.attributes,
                                    static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32));
  EXPECT_EQ(list_registered_controls(), 0);
  std::vector<std::string> ours;
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char line[512] = {};
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
    // The machine's other registered controls are listed as well, so only lines with this
    // process's tag are kept for the comparison.
    if (std::strstr(line, RegisteredClasses::tag().c_str()) != nullptr) ours.emplace_back(line);
  }
  // The list box has no sorting style, and the order in which the registry gives the classes is
  // not what is tested.
  std::sort(ours.begin(), ours.end());
  const std::string tag = RegisteredClasses::tag();
  EXPECT_EQ(ours, (std::vector<std::string>{"Wdx.TestControl." + tag + " - C:\\wdxtest.dll",
                                             "Wdx.TestInsertable." + tag + " - C:\\wdxtest.exe"}));
  DestroyWindow(list);
}

// Runs in a second process of this test program, started by the test below. It writes the file
// named by its first argument, and answers 2 when there is none.
WDX_CHILD_SCENARIO(write_marker) {
  if (args.empty()) return 2;
  std::ofstream(args[0]) << "started";
  return 0;
}

TEST_F(DrawingOnWindows, ExecuteProgramStartsTheWholeCommandLineAndAnswersOneWhenRefused) {
  const test::TempDir dir;
  const std::string marker = dir.file("started.txt");
  // The program path is quoted because it may hold blanks. The three blanks added to the block
  // below stand for the padding of a fixed-length text and must not disturb the start.
  const std::string command = "\"" + test::this_program_path() + "\" --child=write_marker " + marker;
  std::vector<std::uint8_t> block = test::Block::text(command + "   ").bytes();
  EXPECT_EQ(dispatch(kExecuteProgram, block), 0);
  // Bounded: the child writes the file within seconds or the test fails.
  for (int i = 0; i < 300 && !dir.exists("started.txt"); ++i) Sleep(50);
  EXPECT_TRUE(dir.exists("started.txt"));
  std::vector<std::uint8_t> missing = test::Block::text(dir.file("no-such-program.exe")).bytes();
  // A program that does not exist must give the answer 1 rather than 0.
  EXPECT_EQ(dispatch(kExecuteProgram, missing), 1);
}

}  // namespace
}  // namespace wdx
