// Dragging on a real panel window: an entry field moved and sized with posted mouse messages
// and with the keys, snapped to tenths of a cell, the rubber band drawn in inverting ink and
// read back as cells, the record copied only into a buffer that holds it, the split line
// between two stacked windows of one owner dragged in steps of 4 pixels, and static items,
// groups and repeat groups moved and sized by their frames.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/static_items.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/drag_frame_state.h"
#include "runtime/window/field_drag.h"
#include "runtime/window/mouse_capture_state.h"
#include "runtime/window/panel_mouse_capture.h"
#include "runtime/window/panel_resize.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;
using test::FieldDef;
namespace fx = window_fixed;

// Runs drags from start to end on a real window. drag_track shows the frame of an item, mouse
// messages or key codes change it, drag_track with 1 as its second argument hides it, and
// drag_apply turns the result into a changed record. FieldDrag builds a panel with two entry
// fields, and ItemDrag adds the other kinds of items. Frame and grab are read from the shared
// window layer state, stored results through the get operations. The calls work on the current
// window, so the helpers select the drag window again around pumping.
constexpr std::int16_t kOpenWindow = 0, kDisplayPanel = 3, kPutPanel = 5, kTerminate = 16, kSetCurrentPanel = 18;
constexpr std::int16_t kColumns = 40, kRows = 12, kFieldLength = 8;
constexpr std::size_t kRecordRoom = 512;
constexpr std::uint8_t kGuard = 0xA5;

// Handles what is queued and returns without waiting. The limit of 1000 ends the loop even if a
// window keeps asking for paint, since PM_REMOVE does not take a WM_PAINT off the queue while its
// update region remains.
void pump() {
  MSG message;
  for (int i = 0; i < 1000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

FieldDef entry(std::int16_t number, std::int16_t row, std::int16_t column) {
  FieldDef f;
  f.number = number;
  f.row = row;
  f.column = column;
  // The width counts tenths of a cell, so 8 characters are 80, while the two lengths count
  // characters.
  f.width = kFieldLength * 10;
  f.maximum_length = kFieldLength;
  f.program_length = kFieldLength;
  f.tab_position = number;
  f.named("ENTRY" + std::to_string(number));
  // Word 14 is 0 for field 1 and 8 for field 2, which places them one behind the other in the 16
  // bytes that SetUp gives the panel as program length.
  f.base_words = {{14, static_cast<std::int16_t>(kFieldLength * (number - 1))}};
  return f;
}

// A field's place as read back from its record: row and column in cells, width and height in
// tenths of a cell, and order as its position in the field order.
struct FieldBox {
  std::int16_t row, column, width, height, order;
};

class FieldDrag : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    window_ = open_window("DRAG", 0);
    ASSERT_NE(window_, nullptr);
    test::PanelSpec panel;
    panel.name = "DRAG";
    panel.width = kColumns;
    panel.height = kRows;
    std::vector<std::uint8_t> put = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put), 0);
    std::vector<std::uint8_t> select = test::name_block("DRAG");
    ASSERT_EQ(dispatch(kSetCurrentPanel, select), 0);
    // Field 1 at row 2 comes before field 2 at row 8, so the field order starts as 1, 2. The move
    // test relies on this when it drags field 1 below field 2.
    for (const FieldDef& f : {entry(1, 2, 3), entry(2, 8, 20)}) {
      std::vector<std::uint8_t> field = test::field_put_block(f);
      ASSERT_EQ(dispatch(test::kPutField, field), 0);
    }
    // Written straight into the panel's fixed part, after the fields are put and before the panel
    // is displayed.
    panel_fixed::ProgramLength::put(runtime_context().panel.block + runtime_context().panel.fixed, 2 * kFieldLength);
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    pump();
    select_drag_window();
    // The metrics belong to the current window, so the selection has to come first. x_of and y_of,
    // and with them all expected pixels, depend on this value.
    cell_ = current_cell_metrics();
    hold_mouse();
  }
  // The terminate operation runs while the runtime state still exists; the base class clears that
  // state afterwards.
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }

  // Returns null when the operation refuses the block, so callers have to check. The panel size
  // goes into the raw block before the dispatch, and the window is shown without being activated,
  // so it does not take the focus.
  HWND open_window(const std::string& name, std::int16_t owner) {
    test::WindowSpec spec;
    spec.name = name;
    spec.columns = kColumns;
    spec.rows = kRows;
    spec.show = 0;
    spec.owner = owner;
    spec.title = name;
    std::vector<std::uint8_t> block = test::window_block(spec);
    fx::PanelColumns::put(block.data() + window_record::kFixedOffset, kColumns);
    fx::PanelRows::put(block.data() + window_record::kFixedOffset, kRows);
    if (dispatch(kOpenWindow, block) != 0) return nullptr;
    HWND window = test::window_of(name);
    if (window != nullptr) ShowWindow(window, SW_SHOWNOACTIVATE);
    pump();
    return window;
  }
  // Names are compared as 8 bytes padded with blanks, hence the four spaces behind DRAG.
  void select_drag_window() { ASSERT_NE(find_window_by_name(reinterpret_cast<const std::uint8_t*>("DRAG    ")), 0); }

  // The capture with dragging that the conversation's mouse request 'd' gives.
  void hold_mouse() {
    panel_mouse_capture(capture_mode::kHeld, 0);
    window_layer_state().mouse_capture.mode = capture_mode::kHeld;
  }

  std::int32_t x_of(std::int16_t column) const { return columns_to_pixels(cell_, column); }
  std::int32_t y_of(std::int16_t row) const { return rows_to_pixels(cell_, row); }

  // The message goes through the queue to the window's own procedure, and the real pointer stays
  // where it is. Coordinates are client pixels, packed into two 16-bit halves.
  void press(HWND window, std::int32_t x, std::int32_t y) {
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    pump();
  }
  void move(HWND window, std::int32_t x, std::int32_t y) {
    PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    pump();
  }
  void release(HWND window, std::int32_t x, std::int32_t y) {
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    pump();
  }

  // The frame ended and the drag applied through a buffer with guard bytes behind its room.
  void apply() {
    select_drag_window();
    // The frame is hidden before the drag is applied; drag_apply works from what the ended drag
    // left in the shared state.
    ASSERT_EQ(drag_track(1, 1, 0), 0);
    std::vector<std::uint8_t> buffer(kRecordRoom + 32, kGuard);
    ASSERT_EQ(drag_apply(buffer.data(), kRecordRoom), 0);
    EXPECT_TRUE(std::all_of(buffer.begin() + kRecordRoom, buffer.end(), [](std::uint8_t b) { return b == kGuard; }));
    pump();
  }

  FieldBox box(std::int16_t number) {
    std::vector<std::uint8_t> block = test::field_get_block(number);
    EXPECT_EQ(dispatch(test::kGetField, block), 0);
    // The words are listed in the order of FieldBox, not of the record: the field order, word 16,
    // lies between the place and the size.
    return {test::base_word(block, 10), test::base_word(block, 12), test::base_word(block, 22),
            test::base_word(block, 24), test::base_word(block, 16)};
  }

  HWND window_ = nullptr;
  CellMetrics cell_;
};

TEST_F(FieldDrag, TheFrameOfAnEntryFieldLiesTwoPixelsOutsideIt) {
  ASSERT_EQ(drag_track(1, 0, 0), 0);
  const DragRect& frame = window_layer_state().drag.rect;
  EXPECT_EQ(frame, (DragRect{x_of(3) - 2, y_of(2) - 2, x_of(3) + 2 + x_of(kFieldLength), y_of(2) + 2 + y_of(1)}));
  // Two pixels in from both edges is still the corner '1'. Three pixels in at half height is
  // already the inside 'i'.
  EXPECT_EQ(drag_frame_letter(frame.left + 2, frame.top + 2), '1');
  EXPECT_EQ(drag_frame_letter(frame.left + 3, (frame.top + frame.bottom) / 2), 'i');
  EXPECT_EQ(drag_track(1, 1, 0), 0);
  EXPECT_EQ(drag_track(1, 1, 0), -1);  // none shown
  EXPECT_EQ(drag_track(-2, 0, 4), -1);
}

TEST_F(FieldDrag, DraggingTheInsideMovesTheFieldByWholeCellsIntoItsNewPlaceInTheFieldOrder) {
  ASSERT_EQ(drag_track(1, 0, 0), 0);
  // The field covers columns 3 to 10 of row 2, so column 6 is well away from the edges that would
  // size it.
  const std::int32_t x = x_of(6) + 2, y = y_of(2) + 8;
  press(window_, x, y);
  EXPECT_EQ(window_layer_state().drag.grab, 'i');
  move(window_, x + x_of(2) + 3, y + y_of(3));
  const DragRect& frame = window_layer_state().drag.rect;
  // Column 3 plus 2 cells is 5. The 3 spare pixels do not reach another cell and are dropped, and
  // the frame keeps its 2 pixels outside the field.
  EXPECT_EQ(frame.left, x_of(5) - 2);
  EXPECT_EQ(frame.top, y_of(5) - 2);
  move(window_, x + x_of(2) + 3, y + y_of(7));
  release(window_, x + x_of(2) + 3, y + y_of(7));
  apply();
  const FieldBox moved = box(1);
  EXPECT_EQ(moved.row, 9);
  EXPECT_EQ(moved.column, 5);
  EXPECT_EQ(moved.width, kFieldLength * 10);
  EXPECT_EQ(moved.order, 2);  // now behind field 2 at row 8
  EXPECT_EQ(box(2).order, 1);
}

TEST_F(FieldDrag, DraggingEdgesSizesTheFieldInTenthsOfACell) {
  ASSERT_EQ(drag_track(1, 0, 0), 0);
  // A copy, because the rectangle in the shared state changes with every move and the later checks
  // need the starting edge.
  const DragRect start = window_layer_state().drag.rect;
  // The right edge is exclusive, so right - 1 is the last pixel of the frame; half height keeps
  // the press off the corners.
  const std::int32_t x = start.right - 1, y = (start.top + start.bottom) / 2;
  press(window_, x, y);
  EXPECT_EQ(window_layer_state().drag.grab, 'r');
  // 7 pixels are 8 tenths of an 8-pixel cell, which snap back to 6 pixels.
  move(window_, x + 7, y);
  // For an 8-pixel cell width8 is 64: 7 * 80 / 64 is cut from 8.75 to 8 tenths, and 8 tenths are
  // 6.4 pixels, cut to 6.
  EXPECT_EQ(window_layer_state().drag.rect.right, start.right + tenth_columns_to_pixels(cell_, 7 * 80 / cell_.width8));
  // 20 pixels more are 25 tenths, whole pixels again.
  move(window_, x + 26, y);
  // The step counts from the snapped edge: 26 - 6 = 20 pixels, which 25 tenths match exactly, so
  // nothing is cut this time.
  EXPECT_EQ(window_layer_state().drag.rect.right, start.right + 26);
  release(window_, x + 26, y);
  apply();
  // With width8 at 64, 26 * 80 / 64 gives 32 tenths, so the stored width grows from 80 to 112. The
  // column stays, as only the right edge was pulled.
  EXPECT_EQ(box(1).width, kFieldLength * 10 + 26 * 80 / cell_.width8);
  EXPECT_EQ(box(1).column, 3);

  // The new frame is taken from the stored record, so it already has the larger width.
  ASSERT_EQ(drag_track(1, 0, 0), 0);
  const DragRect sized = window_layer_state().drag.rect;
  const std::int32_t bottom_x = (sized.left + sized.right) / 2, bottom_y = sized.bottom - 1;
  press(window_, bottom_x, bottom_y);
  EXPECT_EQ(window_layer_state().drag.grab, 'b');
  move(window_, bottom_x, bottom_y + y_of(1));
  release(window_, bottom_x, bottom_y + y_of(1));
  apply();
  EXPECT_EQ(box(1).height, 20);  // one row of 10 tenths stored as 0, and one more
  EXPECT_EQ(box(1).row, 2);
}

TEST_F(FieldDrag, ResizingStopsShortOfAFrameOfFivePixels) {
  ASSERT_EQ(drag_track(1, 0, 0), 0);
  const DragRect start = window_layer_state().drag.rect;
  const std::int32_t x = start.right - 1, y = (start.top + start.bottom) / 2;
  press(window_, x, y);
  // The pointer goes to one pixel right of the left edge, which would leave almost no frame.
  move(window_, start.left + 1, y);
  const DragRect& frame = window_layer_state().drag.rect;
  EXPECT_GT(frame.right - frame.left, 4);
  // Measured from the old left edge, so a frame that kept its width by sliding to the left would
  // not pass.
  EXPECT_GT(frame.right, start.left + 4);
}

TEST_F(FieldDrag, KeysMoveAndSizeTheFrame) {
  ASSERT_EQ(drag_track(1, 0, 0), 0);
  // Behind the key come the new row and column, then the old ones. Enter returns 2, a key that
  // changed the frame 0, and a key that does not fit the current grab 1.
  EXPECT_EQ(drag_by_key(13, 2, 3, 2, 3), 2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(drag_by_key(372, 2, 3, 2, 3), 0) << i;  // Ctrl+Right
  EXPECT_EQ(window_layer_state().drag.grab, 'r');
  EXPECT_EQ(drag_by_key(336, 3, 3, 2, 3), 1);  // a plain arrow does not size
  const std::int32_t grown = window_layer_state().drag.motion.last_x - window_layer_state().drag.motion.down_x;
  EXPECT_EQ(grown, 5);  // a tenth of 0.8 pixels each, taken a pixel at a time
  apply();
  // With width8 at 64, 5 * 80 / 64 is cut from 6.25 to 6 tenths, so 80 becomes 86.
  EXPECT_EQ(box(1).width, kFieldLength * 10 + grown * 80 / cell_.width8);

  // A frame shown anew is no longer held by its right edge, so the plain arrows that were refused
  // above now move it.
  ASSERT_EQ(drag_track(1, 0, 0), 0);
  EXPECT_EQ(drag_by_key(333, 2, 4, 2, 3), 0);  // Right
  EXPECT_EQ(drag_by_key(336, 3, 4, 2, 4), 0);  // Down
  EXPECT_EQ(window_layer_state().drag.grab, 'i');
  apply();
  EXPECT_EQ(box(1).column, 4);
  EXPECT_EQ(box(1).row, 3);
}

TEST_F(FieldDrag, AFrameFollowsTheContentsWhenTheViewScrolls) {
  EXPECT_EQ(drag_scroll_adjust(true), -1);  // none shown
  ASSERT_EQ(drag_track(1, 0, 0), 0);
  const DragRect before = window_layer_state().drag.rect;
  const std::int32_t x = x_of(6), y = y_of(2) + 8;
  press(window_, x, y);
  // Kept before the scroll, because the scroll rewrites the press position along with the frame.
  const std::int32_t down_column = window_layer_state().drag.motion.down_column;
  select_drag_window();
  // The first visible column is set in the record, then the contents are brought in line with it.
  // Everything on the panel moves two columns to the left.
  fx::FirstColumn::put(runtime_context().window.fixed, 2);
  scroll_panel_contents(0, 0);
  const DragFrameState& d = window_layer_state().drag;
  EXPECT_EQ(d.frame, drag_frame::kShown);
  EXPECT_EQ(d.rect, (DragRect{before.left - x_of(2), before.top, before.right - x_of(2), before.bottom}));
  // The press point has to shift with the contents; otherwise the next mouse move would count the
  // scrolled distance as part of the drag.
  EXPECT_EQ(d.motion.down_x, x - x_of(2));
  EXPECT_EQ(d.motion.down_column, down_column - 2);
  test::WindowPicture picture(window_);
  const std::int32_t middle = (d.rect.left + d.rect.right) / 2;
  // The top edge must differ from the pixel 6 above it, which shows that the frame was drawn at
  // its new place and not just recorded there.
  EXPECT_NE(picture.at(middle, d.rect.top), picture.at(middle, d.rect.top - 6));
}

TEST_F(FieldDrag, ARecordLongerThanTheBufferIsRefusedAndNothingIsWrittenPastIt) {
  ASSERT_EQ(drag_track(1, 0, 0), 0);
  const std::int32_t x = x_of(6), y = y_of(2) + 8;
  press(window_, x, y);
  move(window_, x + x_of(2), y);
  release(window_, x + x_of(2), y);
  ASSERT_EQ(drag_track(1, 1, 0), 0);
  // Too short for the field's record. The guard check covers the whole buffer, so a refusal may
  // not write part of the record into the room either.
  constexpr std::size_t kShortRoom = 40;
  std::vector<std::uint8_t> buffer(kShortRoom + 64, kGuard);
  EXPECT_EQ(drag_apply(buffer.data(), kShortRoom), -1);
  EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == kGuard; }));
  // The frame was dragged two columns, but the refused apply leaves the stored field at column 3.
  EXPECT_EQ(box(1).column, 3);
  EXPECT_EQ(drag_apply(nullptr, 0), -1);
}

TEST_F(FieldDrag, ARubberBandIsDrawnInInvertingInkAndGivesItsCells) {
  // Column 25 of row 4 lies outside both fields and no frame is shown, so the press can only start
  // a rubber band.
  const std::int32_t x = x_of(25), y = y_of(4) + 4;
  press(window_, x, y);
  move(window_, x - 10, y - 10);  // left and up never start a band
  EXPECT_FALSE(drag_frame_shown());
  move(window_, x + 60, y + 50);
  ASSERT_TRUE(drag_frame_shown());
  const DragRect frame = window_layer_state().drag.rect;
  // The band reaches 2 pixels beyond the press point and the pointer on all sides: 60 by 50 pixels
  // of travel give a frame of 64 by 54.
  EXPECT_EQ(frame, (DragRect{x - 2, y - 2, x + 62, y + 52}));
  test::WindowPicture picture(window_);
  picture.save("field_drag_rubber_band");
  const COLORREF inside = picture.at(x + 30, y + 25);
  EXPECT_NE(picture.at(x + 30, frame.top), inside);
  EXPECT_NE(picture.at(frame.left, y + 25), inside);
  EXPECT_NE(picture.at(x + 30, frame.bottom - 1), inside);
  // Six pixels below the top edge the panel shows through unchanged, so the band is an outline and
  // not a filled area.
  EXPECT_EQ(picture.at(x + 30, frame.top + 6), inside);
  std::int16_t cells[4] = {};
  EXPECT_EQ(get_drag_result(cells), '3');
  const std::int16_t column = static_cast<std::int16_t>(pixel_column(cell_, x));
  const std::int16_t row = static_cast<std::int16_t>(pixel_row(cell_, y));
  EXPECT_EQ(cells[0], column);
  EXPECT_EQ(cells[1], row);
  // Both end cells count, hence the + 1. With 8-pixel columns the band runs from column 25 to
  // column 32, as 260 / 8 is 32, which makes 8 columns.
  EXPECT_EQ(cells[2], pixel_column(cell_, x + 60) - column + 1);
  EXPECT_EQ(cells[3], pixel_row(cell_, y + 50) - row + 1);
  release(window_, x + 60, y + 50);
  // Item 0 is the rubber band, and hiding it has to draw the same ink a second time.
  ASSERT_EQ(drag_track(0, 1, 0), 0);
  test::WindowPicture after(window_);
  EXPECT_EQ(after.at(x + 30, frame.top), inside);  // drawn twice, the ink is gone
}

TEST_F(FieldDrag, TheSplitLineBetweenTwoWindowsOfOneOwnerMovesInStepsOfFourPixels) {
  // Read now, because opening the next two windows changes the current one.
  const std::int16_t owner = fx::Id::get(runtime_context().window.fixed);
  HWND upper = open_window("SPLA", owner);
  HWND lower = open_window("SPLB", owner);
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(find_window_by_name(reinterpret_cast<const std::uint8_t*>("SPLB    ")), 0);
  // The rows are written into the records only and the windows themselves are not moved. Row 0 for
  // SPLA and row 60 for SPLB make them neighbours, one above the other.
  fx::Row::put(runtime_context().window.fixed, 60);
  ASSERT_NE(find_window_by_name(reinterpret_cast<const std::uint8_t*>("SPLA    ")), 0);
  fx::Row::put(runtime_context().window.fixed, 0);
  // The capture is taken again with SPLA current and both rows in place, since the split line
  // belongs to the window that is current here.
  hold_mouse();
  ASSERT_EQ(split_line_state(), 1);
  RECT client{};
  GetClientRect(upper, &client);
  EXPECT_EQ(split_line_y(), client.bottom - 2);
  // Row 60 counts 4 pixels each, 240 in all, and the lower window adds its 12 rows of cells.
  EXPECT_EQ(window_layer_state().mouse_capture.zone.height, 240 + y_of(kRows));

  const std::int32_t line = split_line_y();
  // One pixel below the line is near enough to take hold of it, and the state goes from 1 to 2.
  press(upper, 50, line + 1);
  ASSERT_EQ(split_line_state(), 2);
  move(upper, 50, line + 3);  // less than 4 pixels: the line stays
  EXPECT_EQ(split_line_y(), line);
  // Offsets from the line's first place are cut toward zero to a multiple of 4: 3 gives 0, -7
  // gives -4 and 11 gives 8.
  move(upper, 50, line - 7);
  EXPECT_EQ(split_line_y(), line - 4);
  test::WindowPicture picture(upper);
  picture.save("field_drag_split_line");
  EXPECT_NE(picture.at(50, line - 4), picture.at(50, line - 20));
  move(upper, 50, line + 11);
  EXPECT_EQ(split_line_y(), line + 8);  // past this window's rows: drawn in the neighbour's
  release(upper, 50, line + 11);
  std::int32_t distance = 0;
  EXPECT_EQ(finish_drag(&distance), 1);
  // The net distance from where the line began, not the sum of the moves up and down.
  EXPECT_EQ(distance, 8);
  EXPECT_EQ(split_line_state(), 1);
  // The result is handed out once. The line is ready to be taken again, but a second call has
  // nothing to report.
  EXPECT_EQ(finish_drag(&distance), 0);
}


constexpr std::int16_t kStaticId = 5, kGroupId = 7, kRepeatId = 3;

// Adds statics, groups and repeat groups to the panel of FieldDrag. They are put after the panel
// is on the screen, so each is drawn by pumping before its frame is asked for.
class ItemDrag : public FieldDrag {
 protected:
  // Drags from a point by a distance with the button held, releases, hides the frame of the
  // item and applies the drag through a buffer of that room with guard bytes behind it.
  int drag(std::int16_t item, std::int16_t id, std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy,
           std::size_t room = kRecordRoom) {
    press(window_, x, y);
    // A stop halfway makes the drag two moves, so the result has to follow the last position and
    // may not add up rounded steps.
    move(window_, x + dx / 2, y + dy / 2);
    move(window_, x + dx, y + dy);
    release(window_, x + dx, y + dy);
    select_drag_window();
    EXPECT_EQ(drag_track(item, 1, id), 0);
    std::vector<std::uint8_t> buffer(room + 32, kGuard);
    const int result = drag_apply(buffer.data(), room);
    EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(room), buffer.end(),
                            [](std::uint8_t b) { return b == kGuard; }));
    pump();
    // Pumping can leave another window current, and the callers go on with the next frame or with
    // the panel's items.
    select_drag_window();
    return result;
  }

  // Puts an item by its operation's block and shows it; the drag window's record is current again.
  void put_item(std::int16_t code, std::vector<std::uint8_t> block) {
    ASSERT_EQ(dispatch(code, block), 0);
    pump();
    select_drag_window();
  }
  void put_static(const test::StaticDef& item) {
    put_item(test::kPutStatic, test::static_put_block(item));
    ASSERT_NE(find_static(item.id, item.row, item.column, nullptr), 0u);  // the frame marks the current one
  }
  // A text static of 5 cells at row 4, column 10.
  static test::StaticDef label() {
    test::StaticDef item;
    item.id = kStaticId;
    item.row = 4;
    item.column = 10;
    item.width = 50;
    item.text = "LABEL";
    return item;
  }
  // Fixed words 1 to 4 of a static by id.
  std::vector<std::int16_t> static_box(std::int16_t id) {
    // Row and column 0 with an id look the static up by its id; id 0 with a row and column looks
    // it up by its place.
    std::vector<std::uint8_t> block = test::static_get_block(id, 0, 0);
    EXPECT_EQ(dispatch(test::kGetStatic, block), 0);
    const test::BlockAreas areas = test::areas_of(block);
    return words_of(areas.binary, 1, 4);
  }
  static std::vector<std::int16_t> words_of(const std::vector<std::uint8_t>& bytes, std::size_t first,
                                            std::size_t count) {
    std::vector<std::int16_t> words;
    // Stops where the bytes end, so a short area gives fewer words instead of a read behind it.
    // Callers compare the whole vector or check its size.
    for (std::size_t i = first; i < first + count && 2 * i + 2 <= bytes.size(); ++i) {
      // Words are stored with the low byte first.
      words.push_back(static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
    }
    return words;
  }

  // Pixels of a column of the window that are not the panel's background, between two rows.
  int ink_in_column(std::int32_t x, std::int16_t row, std::int16_t rows) {
    test::WindowPicture picture(window_);
    // The last cell of the last row holds no field or item in these tests, so its colour stands
    // for the bare panel.
    const COLORREF background = picture.at(x_of(kColumns - 1), y_of(kRows - 1));
    return picture.count_not(background, x, y_of(row), x + 1, y_of(static_cast<std::int16_t>(row + rows)));
  }
};

TEST_F(ItemDrag, AStaticItemMovesByWholeCells) {
  put_static(label());
  ASSERT_EQ(drag_track(drag_item::kStatic, 0, kStaticId), 0);
  const DragRect frame = window_layer_state().drag.rect;
  EXPECT_EQ(frame, (DragRect{x_of(10) - 2, y_of(4) - 2, x_of(10) + 2 + x_of(5), y_of(4) + 2 + y_of(1)}));
  // Taken before the drag; its bottom right cell also supplies the background colour for the
  // checks after it.
  test::WindowPicture picture(window_);
  picture.save("item_drag_static_frame");
  const std::int32_t x = x_of(12) + 3, y = y_of(4) + 5;
  EXPECT_NE(picture.at(x, frame.top), picture.at(x, frame.top - 6));  // the frame's ink
  EXPECT_EQ(drag(drag_item::kStatic, kStaticId, x, y, x_of(3), y_of(2)), 0);
  // Row 4 + 2 and column 10 + 3, with width and height as before; the 3 and 5 spare pixels of the
  // press point do not count.
  EXPECT_EQ(static_box(kStaticId), (std::vector<std::int16_t>{6, 13, 50, 0}));
  std::vector<std::uint8_t> old_place = test::static_get_block(0, 4, 10);
  // A lookup at row 4, column 10 returns 1, as no static is left there.
  EXPECT_EQ(dispatch(test::kGetStatic, old_place), 1);
  // The text is drawn at its new place only.
  EXPECT_GT(test::WindowPicture(window_).count_not(picture.at(x_of(kColumns - 1), y_of(kRows - 1)), x_of(13),
                                                  y_of(6), x_of(18), y_of(7)),
            0);
  EXPECT_EQ(test::WindowPicture(window_).count_not(picture.at(x_of(kColumns - 1), y_of(kRows - 1)), x_of(10),
                                                  y_of(4), x_of(13), y_of(5)),
            0);
}

TEST_F(ItemDrag, AStaticItemOnlySizedIsErasedOverItsOldAreaAndStoresItsNewSize) {
  test::StaticDef line;
  line.id = kStaticId;
  line.row = 6;
  line.column = 5;
  line.width = 200;
  line.kind = 'l';
  line.text = "\xC4";
  put_static(line);
  // At width 200 the line covers columns 5 to 24, after the drag columns 5 to 14. Column 22 lies
  // only in the old length and column 12 in both, so the pair tells erasing from drawing again.
  ASSERT_GT(ink_in_column(x_of(22), 6, 1), 0);
  ASSERT_EQ(drag_track(drag_item::kStatic, 0, kStaticId), 0);
  const DragRect frame = window_layer_state().drag.rect;
  const std::int32_t x = frame.right - 1, y = (frame.top + frame.bottom) / 2;
  // Pulled 10 cells to the left, which takes 100 tenths off the width of 200.
  EXPECT_EQ(drag(drag_item::kStatic, kStaticId, x, y, -x_of(10), 0), 0);
  EXPECT_EQ(static_box(kStaticId), (std::vector<std::int16_t>{6, 5, 100, 0}));
  EXPECT_EQ(ink_in_column(x_of(22), 6, 1), 0);  // the old right end is gone
  EXPECT_GT(ink_in_column(x_of(12), 6, 1), 0);  // the shorter line is drawn again
}

TEST_F(ItemDrag, AStaticFrameFollowsAScrollAndTheStaticStaysCurrent) {
  put_static(label());
  // Kept to show that scrolling does not select another static. The frame goes with the current
  // one, so a change would tie the drag to the wrong item.
  const std::uint32_t record = runtime_context().static_item.record;
  ASSERT_EQ(drag_track(drag_item::kStatic, 0, kStaticId), 0);
  const DragRect before = window_layer_state().drag.rect;
  fx::FirstColumn::put(runtime_context().window.fixed, 2);
  scroll_panel_contents(0, 0);
  const DragFrameState& d = window_layer_state().drag;
  EXPECT_EQ(d.frame, drag_frame::kShown);
  EXPECT_EQ(d.rect, (DragRect{before.left - x_of(2), before.top, before.right - x_of(2), before.bottom}));
  EXPECT_EQ(runtime_context().static_item.record, record);
}

TEST_F(ItemDrag, AGroupMovesWithItsMembersAndAZeroMemberCount) {
  test::GroupDef group;
  group.id = kGroupId;
  group.row = 1;
  group.column = 2;
  group.width = 120;
  group.height = 30;
  group.members = {1};
  group.border_type = 'l';
  put_item(test::kPutGroup, test::group_put_block(group));
  ASSERT_EQ(drag_track(drag_item::kGroup, 0, kGroupId), 0);
  // The group's border runs through the middle of the cells around it. With 8-pixel columns the
  // frame's left edge is 16 - 2 + 4 - 8 = 10 and its right edge 16 + 3 + 96 + 4 = 119.
  const std::int32_t half_column = x_of(1) / 2, half_row = y_of(1) / 2;
  EXPECT_EQ(window_layer_state().drag.rect,
            (DragRect{x_of(2) - 2 + half_column - x_of(1), y_of(1) - 2 + half_row - y_of(1),
                      x_of(2) + 3 + x_of(12) + half_column, y_of(1) + 3 + y_of(3) + half_row}));
  const std::int32_t x = x_of(8) + 3, y = y_of(2) + 5;
  test::WindowPicture(window_).save("item_drag_group_frame");
  // A buffer too short for the record leaves the group where it is.
  EXPECT_EQ(drag(drag_item::kGroup, kGroupId, x, y, x_of(2), y_of(3), 40), -1);
  // The refused drag has already hidden the frame, so it has to be shown again before the next
  // try.
  ASSERT_EQ(drag_track(drag_item::kGroup, 0, kGroupId), 0);
  EXPECT_EQ(drag(drag_item::kGroup, kGroupId, x, y, x_of(2), y_of(3)), 0);
  std::vector<std::uint8_t> get = test::group_get_block(kGroupId);
  ASSERT_EQ(dispatch(test::kGetGroup, get), 0);
  const test::BlockAreas areas = test::areas_of(get);
  // The group goes from row 1, column 2 to row 4, column 4 with its size kept. The last word, the
  // member count, reads 0.
  EXPECT_EQ(words_of(areas.binary, 0, 6), (std::vector<std::int16_t>{kGroupId, 4, 4, 120, 30, 0}));
  // The variable area still lists field 1 although the count is 0, and the field's own word 38
  // still names the group. Membership cannot be judged by the count alone.
  EXPECT_EQ(words_of(areas.variable, 0, 1), (std::vector<std::int16_t>{1}));
  std::vector<std::uint8_t> member = test::field_get_block(1);
  ASSERT_EQ(dispatch(test::kGetField, member), 0);
  EXPECT_EQ(test::base_word(member, 38), kGroupId);
}

TEST_F(ItemDrag, ARepeatGroupMovesAndIsDefinedAgainWithoutItsMembers) {
  test::RepeatDef repeat;
  repeat.id = kRepeatId;
  repeat.row = 8;
  repeat.column = 18;
  repeat.width = 150;
  repeat.height = 20;
  repeat.style = '3';
  repeat.members = {2};
  put_item(test::kPutRepeatGroup, test::repeat_put_block(repeat));
  ASSERT_EQ(drag_track(drag_item::kRepeatGroup, 0, kRepeatId), 0);
  // This frame lies 4 pixels outside at the left and top and 5 at the right and bottom, wider than
  // the 2 of fields and statics. 150 and 20 tenths are 15 columns and 2 rows.
  EXPECT_EQ(window_layer_state().drag.rect,
            (DragRect{x_of(18) - 4, y_of(8) - 4, x_of(18) + 5 + x_of(15), y_of(8) + 5 + y_of(2)}));
  const std::int32_t x = x_of(24) + 3, y = y_of(9) + 3;
  // Four columns to the left and one row down: column 18 becomes 14 and row 8 becomes 9.
  EXPECT_EQ(drag(drag_item::kRepeatGroup, kRepeatId, x, y, -x_of(4), y_of(1)), 0);
  std::vector<std::uint8_t> get = test::repeat_get_block(kRepeatId);
  ASSERT_EQ(dispatch(test::kGetRepeatGroup, get), 0);
  const test::BlockAreas areas = test::areas_of(get);
  const std::vector<std::int16_t> words = words_of(areas.binary, 0, 22);
  // Checked first, because the lines below index up to word 21.
  ASSERT_EQ(words.size(), 22u);
  EXPECT_EQ((std::vector<std::int16_t>{words[0], words[1], words[2], words[3], words[4]}),
            (std::vector<std::int16_t>{kRepeatId, 9, 14, 150, 20}));
  EXPECT_EQ(words[10], 0);
  EXPECT_EQ(words[16], 0);
  EXPECT_EQ(words[21], 0);
  EXPECT_EQ(test::list_word(get, 3), 0);  // no members section
  std::vector<std::uint8_t> member = test::field_get_block(2);
  ASSERT_EQ(dispatch(test::kGetField, member), 0);
  // Unlike a group's member, field 2 loses its link: word 40 no longer names the repeat group, in
  // step with the empty members section.
  EXPECT_EQ(test::base_word(member, 40), 0);
}

TEST_F(ItemDrag, AnItemThatIsNotThereHasNoFrame) {
  EXPECT_EQ(drag_track(drag_item::kGroup, 0, 44), -1);
  EXPECT_EQ(drag_track(drag_item::kRepeatGroup, 0, 44), -1);
  // With no current static, id 0 has nothing to fall back on.
  runtime_context().static_item = CurrentRecord{};
  EXPECT_EQ(drag_track(drag_item::kStatic, 0, 0), -1);
  // -4 names no kind of item and is refused like an id that does not exist.
  EXPECT_EQ(drag_track(-4, 0, 0), -1);
  EXPECT_FALSE(drag_frame_shown());
}

}  // namespace
}  // namespace wdx
