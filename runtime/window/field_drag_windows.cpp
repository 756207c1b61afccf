// Decisions where the text leaves room:
// - Frames are offered for fields, rubber bands, the current static item, groups and repeat
//   groups; the other kinds live in item_drag_frames.cpp.
// - drag_apply takes the capacity of the caller's buffer and refuses a record that would not
//   fit, rather than write past it.
// - A resize applies each axis on its own: a width refused at 4 pixels still lets the height
//   follow.
// - A moved field's copy has its texts put back into the program's code page, since the put
//   translates them again.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_display.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/static_items.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/field_drag.h"
#include "runtime/window/item_drag_frames.h"
#include "runtime/window/mouse_cursor.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_message_handlers.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace fx = window_fixed;
namespace g = drag_grab;

// Turns mouse and key input into changes of one frame or split line held in the window layer's
// drag state. A press notes the start point and the grab letter, each move shifts or resizes the
// rectangle, and drag_apply or get_drag_result turns the motion into cells. Keys take the same
// path, as drag_by_key calls the press and move functions itself. Ink is inverted, so drawing must
// be strictly paired: the frame state tells whether ink is on the screen, and it has to be taken
// off before the rectangle changes.
DragFrameState& drag() { return window_layer_state().drag; }
// Handed out by reference, because drag_by_key switches the mode's lowest bit on for the time of a
// call.
int& mouse_mode() { return window_layer_state().mouse_capture.mode; }

// The standard cursors by number, as set-mouse-cursor takes them.
constexpr std::int16_t kArrowCursor = 0, kSizeNsCursor = 3;

std::int16_t cursor_of_letter(char letter) {
  switch (letter) {
    case g::kTopLeft: return 2;
    case g::kBottomRight: return 7;
    case g::kTop: return 3;
    case g::kBottom: return 8;
    case g::kTopRight: return 4;
    case g::kBottomLeft: return 9;
    case g::kRight: return 5;
    case g::kLeft: return 10;
    default: return kArrowCursor;
  }
}

std::uint8_t* block() { return runtime_context().panel.block; }
const std::uint8_t* fixed() { return runtime_context().window.fixed; }
std::int16_t first_column() { return fixed() != nullptr ? fx::FirstColumn::get(fixed()) : 0; }
std::int16_t first_row() { return fixed() != nullptr ? fx::FirstRow::get(fixed()) : 0; }
HWND current_window() { return static_cast<HWND>(current_window_handle()); }

void ink_rectangle(HDC dc, const DragRect& rect) {
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  const HGDIOBJ old_pen = SelectObject(dc, pen);
  const HGDIOBJ old_brush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  // R2_NOT inverts the pixels under the pen whatever their colour, so the same rectangle drawn
  // again restores them. The hollow brush leaves the inside untouched.
  const int old_mode = SetROP2(dc, R2_NOT);
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  SetROP2(dc, old_mode);
  // The old objects go back first, because a pen must not be deleted while it is selected into a
  // device context.
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
}

// Drawing the frame twice takes it away again.
void toggle_frame_ink() {
  HWND window = window_of(drag().window);
  if (window == nullptr) return;
  HDC dc = GetDC(window);
  if (dc == nullptr) return;
  ink_rectangle(dc, drag().rect);
  ReleaseDC(window, dc);
}

// Ink is toggled only from the shown state, so a second call while a change is under way does not
// draw the frame back. The caller has to set the shown state and toggle the ink once the rectangle
// is final.
void erase_for_change() {
  if (drag().frame == drag_frame::kShown) toggle_frame_ink();
  drag().frame = drag_frame::kChanging;
}

void hide_frame() {
  if (drag().frame == drag_frame::kShown) toggle_frame_ink();
  drag().frame = drag_frame::kHidden;
  // A request to stop taking presses belongs to the frame being hidden; the next frame starts
  // without it.
  drag().stop_requested = false;
}

// The handle is kept in two 32-bit halves, the low one in the field's own part and the high one in
// its attributes. Either being non-zero means there is a control.
bool field_has_control() {
  const CurrentField& field = runtime_context().field;
  return fb::HandleLow::get(block() + field.own_base) != 0 || fa::HandleHigh::get(block() + field.attributes) != 0;
}
HWND field_control() {
  const CurrentField& field = runtime_context().field;
  const std::uint64_t handle = fb::HandleLow::get(block() + field.own_base) |
                               (static_cast<std::uint64_t>(fa::HandleHigh::get(block() + field.attributes)) << 32);
  return window_of(handle);
}

// The tenths of a row a field shows when it stores no height, as the frame is shown.
std::int32_t shown_default_height(std::uint8_t frame_style) {
  // The cell height is held to at least 1, so the division below cannot fail.
  const std::int32_t cell = fixed() != nullptr ? std::max<std::int32_t>(fx::CellHeight::get(fixed()), 1) : 16;
  // The heights stand for 24 and 16 pixels, in tenths of a row. A 16-pixel cell gives 15 or 10
  // tenths, a 20-pixel cell 12 or 8.
  return (frame_style == 'l' ? 240 : 160) / cell;
}

// The frame around the current field, in the panel window's client pixels.
bool field_frame(DragRect& rect) {
  // Works in one of two ways: from the record's cells for a field without a native control, or
  // from the real window's place for one with a control. False, with the rectangle untouched, when
  // no field or window is current.
  const CurrentField& field = runtime_context().field;
  if (field.record == 0 || fixed() == nullptr) return false;
  const CellConversionSlots& slots = cell_conversions();
  const std::uint8_t kind = fa::ControlKind::get(block() + field.attributes);
  const std::uint8_t style = fa::BorderType::get(block() + field.attributes);
  const bool drawn = kind == field_kind::kNone || kind == field_kind::kPicture || kind == field_kind::kSubWindow;
  if (drawn || !field_has_control()) {
    const std::uint8_t* panel_fixed_part = block() + runtime_context().panel.fixed;
    // The field's column is relative to the panel, so the panel's origin is added and the view's
    // first column taken off to get a column of the visible window.
    const std::int32_t column = fb::Column::get(block() + field.own_base) +
                                panel_fixed::OriginColumn::get(panel_fixed_part) - first_column();
    const std::int32_t row =
        fb::Row::get(block() + field.own_base) + panel_fixed::OriginRow::get(panel_fixed_part) - first_row();
    std::int32_t height = fb::Height::get(block() + field.base);
    if (height == 0) height = shown_default_height(style);
    rect.left = slots.columns(column) - 2;
    rect.top = slots.rows(row) - 2;
    // The 4 makes up for the 2 taken off on the left and adds 2 on the right: a field from pixel
    // 80 with a width of 100 gets a frame from 78 to 182.
    rect.right = rect.left + 4 + slots.tenth_columns(fb::Width::get(block() + field.base));
    rect.bottom = rect.top + 4 + slots.tenth_rows(height);
    if (style == '3' || style == 't') {
      const std::int32_t grow = style == '3' ? 3 : 2;
      rect = {rect.left - 2, rect.top - 2, rect.right + grow, rect.bottom + grow};
    }
  } else {
    RECT control{};
    GetWindowRect(field_control(), &control);
    MapWindowPoints(nullptr, current_window(), reinterpret_cast<POINT*>(&control), 2);
    // The distances from the control to the frame on the left and top, and on the right and
    // bottom. Styles '3' and 't' widen them by kind, since their border lies outside the control
    // window.
    std::int32_t before = 2, after = 2;
    if (style == '3' || style == 't') {
      if (kind == field_kind::kSystemEntry) before = after = 4;
      if (kind == field_kind::kComboBox) before = 3, after = 4;
      if (kind == field_kind::kListBox) before = after = 5;
    }
    rect = {control.left - before, control.top - before, control.right + after, control.bottom + after};
    if (kind == field_kind::kComboBox) {
      // The window rectangle of a closed drop-down leaves out its list, so the bottom is worked
      // out from the stored height instead.
      rect.bottom = control.top + slots.tenth_rows(fb::Height::get(block() + field.base)) + after;
    }
  }
  // Applies to both ways of finding the frame: style 't' ends one pixel further in on each side
  // than the steps above made it.
  if (style == 't') rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  return true;
}

CellMetrics cell() { return current_cell_metrics(); }

// The item's height in tenths at the press: stored, or its kind's default, or the frame's.
std::int32_t down_height() {
  const DragFrameState& d = drag();
  const std::int32_t frame_pixels = d.rect.bottom - d.rect.top;
  // Converts pixels to tenths of a row: a frame of 32 pixels with a height16 of 256 gives 32 * 160
  // / 256 = 20. The maximum with 1 guards the division.
  const std::int32_t of_frame = frame_pixels * 160 / std::max(cell().height16, 1);
  if (d.item < 0) {
    const std::int32_t height = item_down_height(d.item, d.item_id, cell().height16);
    return height != 0 ? height : of_frame;
  }
  if (d.item == 0 || select_field(d.item) != 0) return of_frame;
  const CurrentField& field = runtime_context().field;
  const std::int32_t stored = fb::Height::get(block() + field.base);
  if (stored != 0) return stored;
  return default_field_height(fa::ControlKind::get(block() + field.attributes),
                              fa::BorderType::get(block() + field.attributes), cell().height16, frame_pixels);
}

// Sets the start point and the last point alike, so the first move is measured from the press. The
// view's first cell is kept beside them, because the noted cells count from the window's edge and
// the view may scroll during the drag.
void note_down_point(std::int32_t x, std::int32_t y) {
  DragMotion& m = drag().motion;
  m.down_x = m.last_x = x;
  m.down_y = m.last_y = y;
  m.down_column = m.last_column = pixel_column(cell(), x);
  m.down_row = m.last_row = pixel_row(cell(), y);
  drag().down_first_column = drag().result_first_column = first_column();
  drag().down_first_row = drag().result_first_row = first_row();
  // The base from which get_drag_result reports its first movement.
  drag().result_column = m.down_column;
  drag().result_row = m.down_row;
}

void start_split_drag(std::int32_t y) {
  DragFrameState& d = drag();
  d.split = split_line::kDragging;
  d.split_down_y = d.split_last_y = y;
  // The line is inked for the first time here; from now on every change of its place needs one
  // draw before it and one after.
  draw_split_line();
}

// The line is three pixels thick for the mouse: with split_y at 98, the rows 98, 99 and 100 hit
// it.
bool on_split_line(std::int32_t y) { return y >= drag().split_y && y <= drag().split_y + 2; }

std::int32_t visible_height() { return fixed() != nullptr ? cell_conversions().rows(fx::VisibleRows::get(fixed())) : 0; }
std::int32_t visible_width() {
  return fixed() != nullptr ? cell_conversions().columns(fx::VisibleColumns::get(fixed())) : 0;
}

}  // namespace

// A frame in the middle of a change counts as shown too, even while its ink is off.
bool drag_frame_shown() { return drag().frame != drag_frame::kHidden; }

char drag_frame_letter(std::int32_t x, std::int32_t y) { return hit_test_drag_frame(drag().rect, x, y); }

int drag_track(std::int16_t item, int mode, std::int16_t item_id) {
  DragFrameState& d = drag();
  if (mode == 2) {
    // The frame stays on the screen and only its presses are refused; without a frame the request
    // is dropped.
    if (d.frame != drag_frame::kHidden) d.stop_requested = true;
    return 0;
  }
  // With a frame up, mode 0 hides it whatever item was passed, so a second item cannot be marked
  // before the first frame is gone.
  if (mode == 1 || d.frame != drag_frame::kHidden) {
    if (d.frame == drag_frame::kHidden) return -1;
    hide_frame();
    return 0;
  }
  DragRect rect;
  if (item < 0) {
    if (!item_drag_frame(item, item_id, rect)) return -1;
  } else if (item == 0 || select_field(item) != 0 || !field_frame(rect)) {
    return -1;
  }
  // The state is filled only after the item has given a frame, so a refused item leaves it as it
  // was.
  d.rect = rect;
  d.item = item;
  d.item_id = item_id;
  d.grab = d.last_letter = g::kNone;
  d.window = window_value(current_window());
  // The view's first cell at the time of drawing; drag_scroll_adjust measures the scroll against
  // it.
  d.view_first_column = first_column();
  d.view_first_row = first_row();
  d.frame = drag_frame::kShown;
  toggle_frame_ink();
  return 0;
}

int drag_scroll_adjust(bool before) {
  DragFrameState& d = drag();
  if (before) {
    if (d.frame == drag_frame::kHidden) return -1;
    // The ink must go before the window's contents are shifted, or inverted pixels would travel
    // with them and the second drawing could not undo them.
    erase_for_change();
    // The repaint of the scroll leaves another static current.
    d.scrolled_static = d.item == drag_item::kStatic ? runtime_context().static_item.record : 0;
    return 0;
  }
  // Restored even when no frame is being changed, and cleared so that it happens once per scroll.
  if (d.scrolled_static != 0) {
    select_static_record(d.scrolled_static);
    d.scrolled_static = 0;
  }
  if (d.frame != drag_frame::kChanging) return 0;
  const CellConversionSlots& slots = cell_conversions();
  const std::int32_t columns = d.view_first_column - first_column(), rows = d.view_first_row - first_row();
  // The contents move against the scroll: going from first column 0 to 5 with 8-pixel columns
  // gives 0 - 40 = -40, so the frame moves left by 40 pixels.
  const std::int32_t dx = slots.columns(d.view_first_column) - slots.columns(first_column());
  const std::int32_t dy = slots.rows(d.view_first_row) - slots.rows(first_row());
  d.rect = {d.rect.left + dx, d.rect.top + dy, d.rect.right + dx, d.rect.bottom + dy};
  DragMotion& m = d.motion;
  // The press and last points move with the frame. Left where they were, the next mouse move would
  // count the scrolled distance a second time or lose it.
  m.down_x += dx;
  m.down_y += dy;
  m.last_x += dx;
  m.last_y += dy;
  m.down_column += columns;
  m.down_row += rows;
  m.last_column += columns;
  m.last_row += rows;
  d.view_first_column = first_column();
  d.view_first_row = first_row();
  d.frame = drag_frame::kShown;
  toggle_frame_ink();
  return 0;
}

int draw_drag_frame(void* dc, std::uint64_t window, bool force) {
  const DragFrameState& d = drag();
  // The paint of another window, or one that comes while the ink is off, must not draw: the extra
  // inversion would leave the frame out of step with its state.
  if (!force && (d.frame != drag_frame::kShown || window != d.window)) return 0;
  if (dc != nullptr) ink_rectangle(static_cast<HDC>(dc), d.rect);
  return 0;
}

int drag_mouse_down(std::int32_t x, std::int32_t y) {
  DragFrameState& d = drag();
  d.rubber_band_pending = false;
  if (d.frame == drag_frame::kHidden) {
    if (mouse_mode() != 1) return 0;
    // The split line is asked first, so a press on it does not begin a rubber band.
    if (d.split == split_line::kArmed && on_split_line(y)) {
      start_split_drag(y);
    } else {
      // Nothing is drawn yet. The band begins in drag_mouse_move once the held mouse has gone far
      // enough from this point, so a plain click leaves no frame.
      d.rubber_band_pending = true;
      note_down_point(x, y);
    }
    return 0;
  }
  if ((mouse_mode() & 1) == 0 || d.stop_requested) return 0;
  note_down_point(x, y);
  // Taken at the press and kept with the motion, so a field that stores no height still has a
  // height to start sizing from.
  d.motion.down_height = down_height();
  d.grab = drag_frame_letter(x, y);
  // A press outside takes the frame away, except during drag_by_key, which sets free_edges because
  // its anchor need not lie on the frame.
  if (d.grab == g::kOutside && !d.free_edges) {
    hide_frame();
    d.grab = g::kNone;
  } else if (d.item == drag_item::kRubberBand) {
    // A finished rubber band can only be moved, so a press on its edge counts as one inside it.
    d.grab = g::kInside;
  }
  return 0;
}

// Runs in a fixed order: start a band or serve the split line, keep the point within the view, set
// the cursor, then change the frame. The frame is drawn again only at the end and only when
// something changed.
int drag_mouse_move(std::int32_t x, std::int32_t y, bool held) {
  DragFrameState& d = drag();
  if (d.frame == drag_frame::kHidden) {
    if (d.rubber_band_pending && mouse_mode() == 1 && held && rubber_band_starts(d.motion.down_x, d.motion.down_y, x, y)) {
      d.rubber_band_pending = false;
      d.item = drag_item::kRubberBand;
      // A marker for the first move only: it passes the sizing code by and becomes the bottom
      // right corner below, as the rectangle already reaches to the mouse.
      d.grab = g::kStarting;
      d.rect = {d.motion.down_x - 2, d.motion.down_y - 2, x + 2, y + 2};
      d.motion.down_column = pixel_column(cell(), d.motion.down_x);
      d.motion.down_row = pixel_row(cell(), d.motion.down_y);
      d.window = window_value(current_window());
      d.view_first_column = first_column();
      d.view_first_row = first_row();
      // No ink is on the screen yet, so the state is changing rather than shown, and the end of
      // the function draws the band for the first time.
      d.frame = drag_frame::kChanging;
    } else if (d.split == split_line::kArmed && !held) {
      set_mouse_cursor(on_split_line(y) ? kSizeNsCursor : kArrowCursor);
      return 0;
    } else if (d.split == split_line::kDragging && held && mouse_mode() == 1) {
      const std::int32_t moved = split_line_step(d.split_y, y) - d.split_y;
      if (moved != 0) {
        // The first draw takes the line off its old place and the second puts it on the new one;
        // split_y may change only between them.
        draw_split_line();
        d.split_y += moved;
        // Moves by the same step as the line and not to the mouse, so finish_drag reports the
        // distance the line really went.
        d.split_last_y += moved;
        draw_split_line();
      }
      return 0;
    } else {
      return 0;
    }
  } else if ((mouse_mode() & 1) == 0) {
    set_mouse_cursor(kArrowCursor);
    finish_drag(nullptr);
    return 0;
  }
  const std::int32_t width = visible_width(), height = visible_height();
  // The point is held within the view: in a view 640 pixels wide, 700 becomes 639. Only a dragged
  // right edge keeps a negative x, and only a bottom edge a negative y.
  if (x < 0 && d.grab != g::kRight) x = 0;
  if (width > 0 && x >= width) x = width - 1;
  if (y < 0 && d.grab != g::kBottom) y = 0;
  if (height > 0 && y >= height) y = height - 1;
  // While nothing is grabbed, the cursor shows what a press would take. It is set only when the
  // letter changes, not at every mouse move.
  if (d.grab == g::kNone && d.item != drag_item::kRubberBand) {
    const char letter = drag_frame_letter(x, y);
    if (letter != d.last_letter) {
      d.last_letter = letter;
      set_mouse_cursor(cursor_of_letter(letter));
    }
  }
  if (!held) return 0;
  DragMotion& m = d.motion;
  const std::int32_t column = pixel_column(cell(), x), row = pixel_row(cell(), y);
  const bool sizing = grab_moves_top(d.grab) || grab_moves_bottom(d.grab) || grab_moves_left(d.grab) ||
                      grab_moves_right(d.grab);
  if (sizing) {
    // Sizing goes in steps of the cell grid measured from the last accepted point, so movements
    // too small for a step leave the frame alone.
    x = snap_x(cell(), m.last_x, x);
    y = snap_y(cell(), m.last_y, y);
  }
  std::int32_t next_x = x, next_y = y;
  if (d.grab == g::kInside || d.grab == g::kOutside) {
    // A move goes by whole cells. Within the same cell nothing is redrawn and the last cell stays,
    // so small movements add up until a cell border is crossed.
    if (column != m.last_column || row != m.last_row) {
      erase_for_change();
      const CellConversionSlots& slots = cell_conversions();
      // Converts both columns and takes the difference, which keeps the frame on the cell grid:
      // from column 4 to 6 with 8-pixel columns is 48 - 32 = 16.
      const std::int32_t dx = slots.columns(column) - slots.columns(m.last_column);
      const std::int32_t dy = slots.rows(row) - slots.rows(m.last_row);
      d.rect = {d.rect.left + dx, d.rect.top + dy, d.rect.right + dx, d.rect.bottom + dy};
    }
  } else if (sizing) {
    const FrameResize resized = resize_frame(d.rect, d.grab, x, y, x - m.last_x, y - m.last_y, d.free_edges);
    // The last point advances by what resize_frame accepted and not by what the mouse did, so an
    // edge that was held back does not lose its place under the mouse.
    next_x = m.last_x + resized.dx;
    next_y = m.last_y + resized.dy;
    if (resized.changed()) {
      // The old ink has to be removed with the old rectangle, hence before the new one is stored.
      erase_for_change();
      d.rect = resized.frame;
    }
  } else if (d.grab == g::kStarting) {
    d.grab = g::kBottomRight;
    d.frame = drag_frame::kChanging;
  }
  // Reached in the changing state only when the frame is new or was altered. In all other cases
  // the last point stays, and the next move is measured from it.
  if (d.frame == drag_frame::kChanging) {
    m.last_column = column;
    m.last_row = row;
    m.last_x = next_x;
    m.last_y = next_y;
    d.frame = drag_frame::kShown;
    toggle_frame_ink();
  }
  return 0;
}

int drag_apply(std::uint8_t* buffer, std::size_t capacity) {
  set_mouse_cursor(kArrowCursor);
  DragFrameState& d = drag();
  if (d.item < 0) {
    // Items with negative numbers are not fields. They get a copy of the motion with the grab
    // letter filled in, so the drag state itself is not changed by applying it.
    DragMotion motion = d.motion;
    motion.grab = d.grab;
    return apply_item_drag(d.item, d.item_id, motion, cell(), buffer, capacity);
  }
  if (d.item == 0 || select_field(d.item) != 0) return -1;
  const CurrentField& field = runtime_context().field;
  const ItemBox before{fb::Row::get(block() + field.own_base), fb::Column::get(block() + field.own_base),
                       fb::Width::get(block() + field.base), fb::Height::get(block() + field.base)};
  DragMotion motion = d.motion;
  motion.grab = d.grab;
  const ItemBox after = dragged_box(before, motion, cell());
  // Record cells are 16-bit; a result of 40000 is stored as 32767 instead of wrapping to a
  // negative number.
  const auto word = [](std::int32_t v) { return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32768, 32767)); };
  // A changed row or column needs the field to be defined anew, while a pure change of size can be
  // written in place. The outside grab takes the first way even when the cell is the same.
  const bool moved = d.grab == g::kOutside || after.row != before.row || after.column != before.column;
  if (moved) {
    const std::uint16_t length = get_u16le(block() + field.record);
    const std::uint16_t header = get_u16le(block() + field.record + 2);
    // The base part begins after the header and the word that holds the record's length: a header
    // of 10 puts it at byte 12.
    const std::size_t base_at = 2u + header;
    // All refusals come before the first change: a missing buffer, a record longer than it, or one
    // too short to hold the height leaves the field as it is.
    if (buffer == nullptr || length > capacity || length < base_at + fb::Height::end) return -1;
    std::memcpy(buffer, block() + field.record, length);
    put_u16le(buffer, 0);
    // Reads the texts from the stored record, so it has to run before delete_field takes that
    // record away.
    field_texts_for_put(field.record, buffer);
    delete_field(buffer);
    std::uint8_t* base = buffer + base_at;
    fb::Row::put(base, word(after.row));
    fb::Column::put(base, word(after.column));
    fb::Width::put(base, word(after.width));
    fb::Height::put(base, word(after.height));
    fb::TabPosition::put(base, 0);
    set_field_definition(buffer);
  } else {
    const std::int16_t number = d.item;
    std::uint8_t* state = field_state_byte(number);
    // The field is hidden while the record still has its old size, so the area cleared is the one
    // it was shown in.
    if (state != nullptr && (*state & panel_runtime::kShown) != 0) hide_field();
    // The state byte is looked up again after hide_field. The mask clears bits 0 and 6 and keeps
    // the others: 0x43 becomes 0x02.
    if ((state = field_state_byte(number)) != nullptr) *state &= static_cast<std::uint8_t>(~0x41u);
    // Selecting again renews the offsets in the runtime context before anything is written through
    // them.
    if (select_field(number) != 0) return -1;
    fb::Width::put(block() + runtime_context().field.base, word(after.width));
    fb::Height::put(block() + runtime_context().field.base, word(after.height));
  }
  // Both ways end here with the field selected again, so the refresh works on the new record and
  // not on offsets from before the change.
  if (select_field(d.item) != 0) return -1;
  refresh_field();
  if (fa::ControlKind::get(block() + runtime_context().field.attributes) == field_kind::kPicture) update_field_control();
  drain_messages();
  return 0;
}

// Plays a key as a press and a held move of the mouse. Without a grab it first presses at the
// anchor cell, then works out the pixel the key leads to and hands it to drag_mouse_move, so keys
// and mouse keep the same limits and steps.
int drag_by_key(std::int16_t key, std::int16_t row, std::int16_t column, std::int16_t anchor_row,
                std::int16_t anchor_column) {
  constexpr std::int16_t kUp = 328, kLeft = 331, kRight = 333, kDown = 336;
  constexpr std::int16_t kCtrlUp = 397, kCtrlLeft = 371, kCtrlRight = 372, kCtrlDown = 401, kPlace = 777;
  const bool plain = key == kUp || key == kLeft || key == kRight || key == kDown;
  const bool vertical = key == kCtrlUp || key == kCtrlDown;
  const bool horizontal = key == kCtrlLeft || key == kCtrlRight;
  if (!plain && !vertical && !horizontal && key != kPlace) return 2;
  DragFrameState& d = drag();
  const CellConversionSlots& slots = cell_conversions();
  // Cells arrive counted from the start of the contents; taking off the view's first cell makes
  // them pixels of the window.
  const std::int32_t x = slots.columns(column - first_column()), y = slots.rows(row - first_row());
  const std::int32_t ax = slots.columns(anchor_column - first_column()), ay = slots.rows(anchor_row - first_row());
  const int saved_mode = mouse_mode();
  // Puts the capture mode back on each return below, since the mouse functions need its lowest bit
  // set although no button may be down.
  struct Restore {
    int& mode;
    int saved;
    ~Restore() { mode = saved; }
  } restore{mouse_mode(), saved_mode};
  if (d.grab == g::kNone || d.frame == drag_frame::kHidden) {
    mouse_mode() |= 1;
    d.free_edges = true;
    drag_mouse_down(ax, ay);
    d.free_edges = false;
    // The press found no frame, so the key begins a rubber band itself, ready to be stretched at
    // its bottom right corner.
    if (d.frame == drag_frame::kHidden) {
      d.rubber_band_pending = false;
      d.item = drag_item::kRubberBand;
      d.grab = g::kBottomRight;
      // The band starts 4 by 5 pixels large with the usual margin of 2 around it: an anchor at 80,
      // 40 gives 78, 38 to 86, 47. The last point is its inner corner, from which the next steps
      // are measured.
      d.rect = {ax - 2, ay - 2, ax + 4 + 2, ay + 5 + 2};
      d.motion.last_x = ax + 4;
      d.motion.last_y = ay + 5;
      d.window = window_value(current_window());
      d.view_first_column = first_column();
      d.view_first_row = first_row();
      d.frame = drag_frame::kShown;
      toggle_frame_ink();
    } else if (d.item == drag_item::kRubberBand) {
      if (!plain) return 2;
      d.grab = g::kInside;
    } else {
      // The key chooses the edge: Ctrl with an arrow takes the edge on that side, and other keys
      // take the inside to move the item. This choice stays for later keys until the grab is given
      // up.
      d.grab = key == kCtrlUp ? g::kTop : key == kCtrlLeft ? g::kLeft : key == kCtrlRight ? g::kRight
             : key == kCtrlDown ? g::kBottom : g::kInside;
    }
  }
  const DragMotion& m = d.motion;
  const bool band = d.item == drag_item::kRubberBand && d.grab == g::kBottomRight;
  std::int32_t px = x, py = y;
  // While a band is stretched the point stays where it was, and the branches below change only the
  // axis the key stands for. The place key uses the given cell on both axes.
  if (band && key != kPlace) {
    px = m.last_x;
    py = m.last_y;
  }
  const CellMetrics metrics = cell();
  if (vertical) {
    if (!band && d.grab != g::kTop && d.grab != g::kBottom) return 1;
    const std::int32_t step = key == kCtrlUp ? -1 : 1;
    py = m.last_y;
    // Walks pixel by pixel until snap_y answers a place other than the last one, which is the
    // smallest move that counts. The limit of 4096 ends the loop if no such place turns up.
    for (std::int32_t i = 0; i < 4096 && snap_y(metrics, m.last_y, py) == m.last_y; ++i) py += step;
  } else if (horizontal) {
    if (!band && d.grab != g::kLeft && d.grab != g::kRight) return 1;
    const std::int32_t step = key == kCtrlLeft ? -1 : 1;
    px = m.last_x;
    // The same walk along the other axis.
    for (std::int32_t i = 0; i < 4096 && snap_x(metrics, m.last_x, px) == m.last_x; ++i) px += step;
  } else if (plain && d.grab != g::kInside) {
    return 1;
  }
  mouse_mode() |= 1;
  // Set only around the call, so a later mouse press outside the frame still hides it.
  d.free_edges = true;
  drag_mouse_move(px, py, true);
  d.free_edges = false;
  return d.frame == drag_frame::kHidden ? 2 : 0;
}

char get_drag_result(std::int16_t out[4]) {
  DragFrameState& d = drag();
  if (d.frame == drag_frame::kHidden || d.item != drag_item::kRubberBand || out == nullptr) return 0;
  const DragMotion& m = d.motion;
  // Adding the view's first cell makes the cells independent of scrolling, so a press and a result
  // from different views can be compared.
  const std::int32_t now_column = m.last_column + first_column(), now_row = m.last_row + first_row();
  if (d.grab == g::kBottomRight) {
    const std::int32_t down_column = m.down_column + d.down_first_column, down_row = m.down_row + d.down_first_row;
    out[0] = static_cast<std::int16_t>(down_column);
    out[1] = static_cast<std::int16_t>(down_row);
    // Both end cells belong to the band, hence the 1: from column 3 to column 7 is 7 - 3 + 1 = 5
    // columns.
    out[2] = static_cast<std::int16_t>(now_column - down_column + 1);
    out[3] = static_cast<std::int16_t>(now_row - down_row + 1);
    // Giving up the grab makes the size a one-time answer; later calls report movement.
    d.grab = g::kNone;
    return g::kBottomRight;
  }
  // The distance since the previous call, not since the press. The lines below make the present
  // cell the base for the next call, so a caller can add the answers up.
  out[0] = static_cast<std::int16_t>(now_column - (d.result_column + d.result_first_column));
  out[1] = static_cast<std::int16_t>(now_row - (d.result_row + d.result_first_row));
  d.result_column = m.last_column;
  d.result_row = m.last_row;
  d.result_first_column = first_column();
  d.result_first_row = first_row();
  return d.grab;
}

int arm_split_drag(CaptureZone& zone, std::int32_t window_y, std::int16_t own_id, std::int16_t owner_id) {
  DragFrameState& d = drag();
  d.split = split_line::kOff;
  const std::uint8_t* neighbour = nullptr;
  // next_window_record makes each window it visits the current one, so the context is kept here
  // and put back before anything is armed.
  const RuntimeContext saved = runtime_context();
  std::uint32_t left = 0;
  for (std::uint8_t* record = next_window_record(nullptr, left); record != nullptr;
       record = next_window_record(record, left)) {
    const std::uint8_t* f = runtime_context().window.fixed;
    // The first match wins; with more than two windows of one owner the order of the window
    // records decides.
    if (f != nullptr && fx::Owner::get(f) == owner_id && fx::Id::get(f) != own_id) {
      neighbour = f;
      break;
    }
  }
  std::int32_t neighbour_y = 0, neighbour_height = 0;
  std::uint64_t neighbour_window = 0;
  if (neighbour != nullptr) {
    neighbour_y = fx::Row::get(neighbour) * 4;
    neighbour_height = rows_to_pixels(cell_metrics(fx::CellWidth::get(neighbour), fx::CellHeight::get(neighbour)),
                                      fx::VisibleRows::get(neighbour));
    neighbour_window = fx::HandleLow::get(neighbour) | (static_cast<std::uint64_t>(fx::HandleHigh::get(neighbour)) << 32);
  }
  runtime_context() = saved;
  if (neighbour == nullptr) return 0;
  if (neighbour_y < window_y) {
    // The neighbour lies above: the line sits two pixels beyond the top edge, in the neighbour,
    // and the zone grows upward. With the window at 200 and the neighbour at 100, the top moves up
    // by 100 and the height grows by 100.
    d.split_y = -2;
    zone.top -= window_y - neighbour_y;
    zone.height += window_y - neighbour_y;
  } else if (window_y + zone.height <= neighbour_y) {
    // The line's place comes from the zone's old height and must be set before the next line
    // widens it. A height of 100 at 0, with a neighbour at 104 that is 60 high, gives a line at 98
    // and a zone of 164.
    d.split_y = zone.height - 2;
    zone.height = neighbour_y + neighbour_height - window_y;
  } else {
    // Windows that overlap in height have no line between them, and the split stays off.
    return 0;
  }
  d.split = split_line::kArmed;
  d.split_neighbour = neighbour_window;
  d.split_window = own_id;
  return 0;
}

int split_mouse_down(std::int32_t y) {
  DragFrameState& d = drag();
  if (d.frame == drag_frame::kHidden) {
    // A frame has precedence: the line can be grabbed only while no frame is up, and otherwise the
    // press takes the frame away.
    if (d.split == split_line::kArmed && on_split_line(y)) start_split_drag(y);
  } else if (!d.stop_requested) {
    hide_frame();
    set_mouse_cursor(kArrowCursor);
  }
  return 0;
}

int finish_drag(std::int32_t* distance) {
  DragFrameState& d = drag();
  if (d.split != split_line::kDragging) return 0;
  // A null pointer only asks whether a split drag is under way: the line stays on the screen and
  // the state is kept.
  if (distance != nullptr) {
    // Takes the ink off while split_y still holds the place where it was drawn.
    draw_split_line();
    *distance = d.split_last_y - d.split_down_y;
    d.split = split_line::kArmed;
    set_mouse_cursor(kArrowCursor);
  }
  return 1;
}

int map_split_position(std::int32_t& y, std::int32_t zone_top, std::int32_t zone_height, int flag) {
  const DragFrameState& d = drag();
  if (d.split == split_line::kDragging) {
    // While dragging, y follows the mouse four pixels behind and not below 0; with the line above
    // the window it is held at 0.
    y = d.split_y < 0 ? 0 : std::max(y - 4, 0);
    return 0;
  }
  const std::int32_t height = visible_height();
  // Only points outside this window but within the widened zone are mapped; all others keep their
  // y and answer 0.
  const bool above = y < 0 && y >= zone_top;
  const bool below = y >= height && y < zone_top + zone_height;
  if (!above && !below) return 0;
  if (flag == 1) {
    y = above ? 0 : height - 1;
    return 0;
  }
  if (above) {
    RECT client{};
    GetClientRect(window_of(d.split_neighbour), &client);
    // A point above counts back from the neighbour's lower edge: -10 with a client height of 300
    // becomes 290.
    y += client.bottom;
  } else {
    // A point below counts from this window's lower edge: 210 in a view 200 high becomes 10 in the
    // neighbour.
    y -= height;
  }
  return 1;
}

// Inverts the line, so calls must come in pairs like those for the frame. It finds its window by
// the id kept when the split was armed and puts the context back, so it can be called with another
// window current.
void draw_split_line() {
  const DragFrameState& d = drag();
  const RuntimeContext saved = runtime_context();
  HWND window = nullptr;
  std::int32_t height = 0;
  if (select_window_by_id(d.split_window) == 0) {
    window = current_window();
    height = visible_height();
  }
  runtime_context() = saved;
  std::int32_t y = d.split_y;
  if (y < 0 || y >= height) {
    HWND neighbour = window_of(d.split_neighbour);
    RECT client{};
    GetClientRect(neighbour, &client);
    // A line outside this window is drawn in the neighbour instead: -2 with a client height of 300
    // is its row 298, and a line below starts again from the neighbour's top.
    y = y < 0 ? client.bottom + y : y - height;
    window = neighbour;
  }
  if (window == nullptr) return;
  HDC dc = GetDC(window);
  if (dc == nullptr) return;
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  const HGDIOBJ old_pen = SelectObject(dc, pen);
  const int old_mode = SetROP2(dc, R2_NOT);
  MoveToEx(dc, 0, y, nullptr);
  // The length merely has to exceed the window's width; the device context clips the rest.
  LineTo(dc, 10000, y);
  SetROP2(dc, old_mode);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  ReleaseDC(window, dc);
}

std::int32_t split_line_y() { return drag().split_y; }
std::uint8_t split_line_state() { return drag().split; }

}  // namespace wdx
