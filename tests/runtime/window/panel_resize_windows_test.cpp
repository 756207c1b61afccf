// A panel window sized and scrolled under the window system: its record, its scroll bars, the
// anchored fields and groups following its edges, and its contents moving with the view.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/field_controls.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;

// The tests drive a real window through dispatch and the window system, then compare three views
// of the outcome: the current window record, the field and group blocks read back, and the
// controls' rectangles or pixels. A test opens the window, puts its items, displays the panel and
// only then sizes, moves or scrolls it. Messages are pumped after such a change, and the record is
// selected by name before it is read, since the readers use whatever window is current. This
// helper takes its block by value so that a freshly built one can be passed straight in.
std::int16_t put_block(std::int16_t code, std::vector<std::uint8_t> block) { return dispatch(code, block); }
using test::FieldDef;
using test::GroupDef;

namespace fx = window_fixed;

constexpr std::int16_t kOpenWindow = 0, kDisplayPanel = 3, kPutPanel = 5, kTerminate = 16, kSetCurrentPanel = 18;
// Offsets into the block that opens a window, where the options area starts at kOptionsOffset;
// open patches these bytes before it dispatches the block.
constexpr std::size_t kTypeInBlock = window_record::kOptionsOffset + window_options::WindowType::offset;
constexpr std::size_t kFlags36InBlock = window_record::kOptionsOffset + window_options::Flags36::offset;
// Bits of the Flags36 option byte that tell which scroll bars the record counts as shown.
constexpr std::uint8_t kHorizontalBarShown = 0x08, kVerticalBarShown = 0x10;

GroupDef group_at(std::int16_t id, std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height,
                  std::vector<std::int16_t> members, std::uint8_t anchor) {
  GroupDef group;
  group.id = id;
  group.row = row;
  group.column = column;
  group.width = width;
  group.height = height;
  group.members = std::move(members);
  group.anchor = anchor;
  return group;
}

// Peeking returns at once on an empty queue, and the limit of 1000 ends the loop even if messages
// keep arriving. The null window takes messages for all windows of this thread.
void pump() {
  MSG message;
  for (int i = 0; i < 1000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// The step through uintptr_t brings the 64-bit handle to pointer size before the cast, which
// matters where pointers have 32 bits.
HWND as_window(std::uint64_t handle) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle)); }

// Attribute byte 50 holds the anchor bits. The text differs by number, so that each entry draws
// something of its own.
FieldDef entry(std::int16_t number, std::int16_t row, std::int16_t column, std::int16_t width, std::uint8_t anchor) {
  FieldDef f;
  f.number = number;
  f.row = row;
  f.column = column;
  f.width = width;
  f.maximum_length = 20;
  f.program_length = 20;
  f.attributes[50] = anchor;
  f.named("ENTRY" + std::to_string(number));
  f.kind('e');
  f.texts[2] = "Entry " + std::to_string(number);
  return f;
}

// Holds one window named RESIZE for a test. The helpers rely on open having run, because they use
// window_ or the current record. Sizes are asked for in cells and turned into pixels by the
// current cell metrics, so the expectations do not depend on the font's size.
class PanelResize : public test::FreshRuntime {
 protected:
  // A sizeable window (type 'r': caption, frame and boxes) whose anchored items follow its size.
  void open(std::int16_t columns, std::int16_t rows) {
    test::WindowSpec spec;
    spec.name = "RESIZE";
    spec.columns = columns;
    spec.rows = rows;
    spec.show = 0;
    spec.title = "Resize";
    std::vector<std::uint8_t> block = test::window_block(spec);
    // The type and the anchor flag are written into the finished block. Without kAnchorExisting
    // the items already on the panel would not be asked to follow the window's size.
    block[kTypeInBlock] = 'r';
    block[kFlags36InBlock] = window_options::kAnchorExisting;
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
    window_ = test::window_of("RESIZE");
    ASSERT_NE(window_, nullptr);
    // Shown without activation, so the test does not take the focus from another window.
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    test::PanelSpec panel;
    panel.name = "RESIZE";
    panel.width = columns;
    panel.height = rows;
    std::vector<std::uint8_t> put = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put), 0);
    std::vector<std::uint8_t> select = test::name_block("RESIZE");
    // Fields and groups put afterwards go into the current panel, so it is selected before open
    // returns.
    ASSERT_EQ(dispatch(kSetCurrentPanel, select), 0);
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    // The runtime ends its windows before the base fixture takes down the state beneath them.
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  void show() {
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    pump();
  }
  // The window's client area becomes that many cells.
  void size_client_to(int columns, int rows) {
    // SetWindowPos wants the outer size, so the wanted client area is first grown by the frame and
    // caption of the present styles.
    const CellMetrics cell = current_cell_metrics();
    RECT rect{0, 0, columns_to_pixels(cell, columns), rows_to_pixels(cell, rows)};
    // AdjustWindowRectEx leaves no room for scroll bars. Once bars are shown, the client area
    // comes out smaller than the cells asked for.
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongPtrA(window_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(window_, GWL_EXSTYLE)));
    // With SWP_NOMOVE the two zeros for the position are ignored, and just the size changes.
    SetWindowPos(window_, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    select_record();
  }
  // The name is padded with blanks to 8 characters. The lookup is called for its effect as well:
  // the found window's record becomes the current one that word and flags36 read.
  void select_record() { ASSERT_NE(find_window_by_name(reinterpret_cast<const std::uint8_t*>("RESIZE  ")), 0); }
  // The pointer is fetched from the context at each call, because selecting a record can change
  // it.
  std::int16_t word(std::int16_t (*get)(const std::uint8_t*)) { return get(runtime_context().window.fixed); }
  std::uint8_t flags36() { return window_options::Flags36::get(runtime_context().window.options); }
  RECT control_rect(std::int16_t number) {
    // The control handle belongs to the current field, so the field is selected first.
    EXPECT_EQ(select_field(number), 0);
    RECT rect{};
    HWND control = as_window(current_control_handle());
    GetWindowRect(control, &rect);
    // A null source means screen coordinates, and the rectangle is passed as its two corner
    // points. The result is relative to the client area, so moving the whole window does not alter
    // it.
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  std::int16_t field_word(std::int16_t number, std::size_t offset) {
    // Reads the field back through the get request. The tests use offset 12 for the column and 22
    // for the width, the latter in tenths of a column.
    const std::vector<std::uint8_t> block = [&] {
      std::vector<std::uint8_t> b = test::field_get_block(number);
      EXPECT_EQ(dispatch(test::kGetField, b), 0);
      return b;
    }();
    return test::base_word(block, offset);
  }
  std::int16_t group_height(std::int16_t id) {
    std::vector<std::uint8_t> block = test::group_get_block(id);
    EXPECT_EQ(dispatch(test::kGetGroup, block), 0);
    return get_i16le(test::areas_of(block).binary.data() + group_fixed::Height::offset);
  }
  // Null until open has found the window; the sizing and mapping helpers need it.
  HWND window_ = nullptr;
};

TEST_F(PanelResize, AnchoredItemsFollowTheEdgesAndAWindowSmallerThanThePanelGetsScrollBars) {
  open(40, 12);
  const FieldDef right = entry(1, 2, 28, 80, 0x05);  // moves with the right edge
  const FieldDef wide = entry(2, 4, 2, 100, 0x01);   // widens
  const FieldDef fixed_one = entry(3, 6, 2, 100, 0x00);
  for (const FieldDef& f : {right, wide, fixed_one}) ASSERT_EQ(put_block(test::kPutField, test::field_put_block(f)), 0);
  const GroupDef group = group_at(1, 5, 1, 200, 30, {3}, 0x02);  // grows with the bottom edge
  ASSERT_EQ(put_block(test::kPutGroup, test::group_put_block(group)), 0);
  show();
  select_record();
  ASSERT_EQ(word(fx::VisibleColumns::get), 40);
  // Taken once before sizing. Later distances in pixels are compared with this same cell.
  const CellMetrics cell = current_cell_metrics();
  const RECT right_before = control_rect(1);
  const RECT wide_before = control_rect(2);
  test::WindowPicture(window_).save("resize_before");

  // Ten columns and three rows more than the panel was opened with.
  size_client_to(50, 15);
  EXPECT_EQ(word(fx::VisibleColumns::get), 50);
  EXPECT_EQ(word(fx::VisibleRows::get), 15);
  EXPECT_EQ(flags36() & (kHorizontalBarShown | kVerticalBarShown), 0);
  // The column moves from 28 to 28 + 10 = 38, the width grows from 100 to 100 + 10 * 10 = 200, and
  // the group's height from 30 to 30 + 3 * 10 = 60.
  EXPECT_EQ(field_word(1, 12), 38);
  EXPECT_EQ(field_word(2, 22), 200);
  EXPECT_EQ(group_height(1), 60);
  const RECT right_after = control_rect(1);
  // The controls must agree with the blocks: the moved one keeps its width, and the widened one
  // keeps its left edge.
  EXPECT_EQ(right_after.left - right_before.left, columns_to_pixels(cell, 10));
  EXPECT_EQ(right_after.right - right_after.left, right_before.right - right_before.left);
  const RECT wide_after = control_rect(2);
  EXPECT_EQ(wide_after.left, wide_before.left);
  EXPECT_EQ(wide_after.right - wide_before.right, columns_to_pixels(cell, 10));
  test::WindowPicture(window_).save("resize_larger");

  // Smaller than the panel of 40 x 12: both bars, and the items follow back.
  size_client_to(30, 8);
  select_record();
  EXPECT_EQ(flags36() & (kHorizontalBarShown | kVerticalBarShown), kHorizontalBarShown | kVerticalBarShown);
  const LONG_PTR style = GetWindowLongPtrA(window_, GWL_STYLE);
  EXPECT_NE(style & WS_HSCROLL, 0);
  EXPECT_NE(style & WS_VSCROLL, 0);
  EXPECT_LT(word(fx::VisibleColumns::get), 30);  // the bar takes its share
  // Sizing the window changes what is visible, not the panel's own 40 x 12 cells.
  EXPECT_EQ(word(fx::PanelColumns::get), 40);
  EXPECT_EQ(word(fx::PanelRows::get), 12);
  // The exact column depends on how wide the system draws the bar, so the test asks just that it
  // went back from 38.
  EXPECT_LT(field_word(1, 12), 38);
  test::WindowPicture(window_).save("resize_smaller");
}

// A minimized window shows 0 columns. If the anchors followed that, the width would fall from 100
// to its least value of 10 and grow by 400 on restoring, ending at 410 instead of 100.
TEST_F(PanelResize, MinimizingAndRestoringLeaveTheItemsAsTheyWere) {
  open(40, 12);
  ASSERT_EQ(put_block(test::kPutField, test::field_put_block(entry(1, 2, 28, 80, 0x05))), 0);
  ASSERT_EQ(put_block(test::kPutField, test::field_put_block(entry(2, 4, 2, 100, 0x01))), 0);
  show();
  ShowWindow(window_, SW_MINIMIZE);
  pump();
  select_record();
  EXPECT_EQ(word(fx::VisibleColumns::get), 0);
  EXPECT_EQ(window_options::ShowMode::get(runtime_context().window.options), 'i');
  ShowWindow(window_, SW_RESTORE);
  pump();
  select_record();
  EXPECT_EQ(word(fx::VisibleColumns::get), 40);
  EXPECT_EQ(word(fx::VisibleRows::get), 12);
  EXPECT_EQ(window_options::ShowMode::get(runtime_context().window.options), 0);
  EXPECT_EQ(field_word(1, 12), 28);
  EXPECT_EQ(field_word(2, 22), 100);
}

// The window system keeps a least size of its own; what the record follows is that size.
TEST_F(PanelResize, ASizeOfNothingEndsAndTheItemsFollowBack) {
  open(40, 12);
  ASSERT_EQ(put_block(test::kPutField, test::field_put_block(entry(1, 2, 28, 80, 0x05))), 0);
  ASSERT_EQ(put_block(test::kPutField, test::field_put_block(entry(2, 4, 2, 100, 0x01))), 0);
  show();
  // Asks for an outer size of 0 x 0; the number of columns left is up to the system, hence the
  // ranges below.
  SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  pump();
  select_record();
  EXPECT_GE(word(fx::VisibleColumns::get), 0);
  EXPECT_LT(word(fx::VisibleColumns::get), 40);
  // One cell, 10 units, is the least width a shrinking field keeps.
  EXPECT_GE(field_word(2, 22), 10);
  size_client_to(60, 16);
  // The columns really reached are read back, as scroll bars present during sizing can take some
  // of the 60.
  const std::int16_t columns = word(fx::VisibleColumns::get);
  EXPECT_GT(columns, 40);
  EXPECT_EQ(field_word(1, 12), 28 + columns - 40);  // moves add up to the whole change
  // The width may exceed the plain sum because shrinking stopped at 10. If the window fell to 12
  // columns, 100 - 280 would be held at 10, and growing to 60 would give 490 where the sum is 300.
  EXPECT_GE(field_word(2, 22), 100 + 10 * (columns - 40));
}

TEST_F(PanelResize, MovingTheWindowKeepsItsPositionInTheRecord) {
  open(30, 8);
  show();
  RECT client{0, 0, 0, 0};
  // One point is mapped, so left and top become the client area's origin on the screen; right and
  // bottom are not used.
  MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&client), 1);
  RECT frame;
  GetWindowRect(window_, &frame);
  // SetWindowPos places the outer frame, so the shift is added to the frame's corner. The client
  // origin moves by the same 40 and 20 pixels.
  SetWindowPos(window_, nullptr, frame.left + 40, frame.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  pump();
  select_record();
  // The record holds the client origin in units of 2 pixels across and 4 down, not the corner of
  // the frame.
  EXPECT_EQ(word(fx::Column::get), (client.left + 40) / 2);
  EXPECT_EQ(word(fx::Row::get), (client.top + 20) / 4);
}

TEST_F(PanelResize, ScrollingThePanelMovesItsContents) {
  open(40, 12);
  // At column 12 and row 4 the entry stays in view after scrolling by 5 columns and 2 rows, so
  // both pictures can show all of it.
  ASSERT_EQ(put_block(test::kPutField, test::field_put_block(entry(1, 4, 12, 150, 0))), 0);
  show();
  select_record();
  const CellMetrics cell = current_cell_metrics();
  const RECT before = control_rect(1);
  const test::WindowPicture first(window_);
  first.save("scroll_before");
  // One pixel near the entry's corner serves as the reference colour; pixels that differ from it
  // are counted as ink.
  const COLORREF face = first.at(before.left + 4, before.top + 4);

  select_record();
  // The new offsets are written straight into the record, and scroll_panel then has to bring the
  // controls to them.
  fx::FirstColumn::put(runtime_context().window.fixed, 5);
  fx::FirstRow::put(runtime_context().window.fixed, 2);
  ASSERT_EQ(scroll_panel(0, 0), 0);
  pump();
  const RECT after = control_rect(1);
  // Scrolling forward moves the contents left and up, so the earlier position less the later one
  // is positive.
  EXPECT_EQ(before.left - after.left, columns_to_pixels(cell, 5));
  EXPECT_EQ(before.top - after.top, rows_to_pixels(cell, 2));
  const test::WindowPicture second(window_);
  second.save("scroll_after");
  // The entry looks where the view put it as it looked before it moved.
  int differing = 0, inked = 0;
  // Both pictures are read relative to the entry's own corner, which takes the shift out of the
  // comparison.
  for (int y = 0; y < before.bottom - before.top; ++y) {
    for (int x = 0; x < before.right - before.left; ++x) {
      const COLORREF was = first.at(before.left + x, before.top + y);
      if (was != face) ++inked;
      if (second.at(after.left + x, after.top + y) != was) ++differing;
    }
  }
  EXPECT_GT(inked, 10);  // its text and frame, so that the comparison sees something
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace wdx
