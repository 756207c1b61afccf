// Moving and sizing panel items with the mouse and the keys: a frame in inverting ink marks
// the item, its inside moves it by whole cells, its edges and corners size it in tenths of a
// cell, and on empty space a rubber band is drawn whose cells the caller reads back. A second,
// simpler drag moves the split line between two stacked windows of one owner.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/window/capture_zone.h"

namespace wdx {

// Mode 0 toggles the frame of an item (a field number, or drag_item's kinds with their id),
// mode 1 hides a shown frame (-1 when none is shown), mode 2 asks a shown frame to stop taking
// presses. 0, or -1 when the item has no frame to give.
int drag_track(std::int16_t item, int mode, std::int16_t item_id);
// Draws the frame into a device context; without force only when it is shown on that window.
int draw_drag_frame(void* dc, std::uint64_t window, bool force);
// Presses and moves in the current window's client pixels. 0.
int drag_mouse_down(std::int32_t x, std::int32_t y);
int drag_mouse_move(std::int32_t x, std::int32_t y, bool held);
// Before a scroll of the view (true) the frame's ink is taken off: -1 when none is shown; after
// it (false) the frame follows the contents and is drawn again. 0.
int drag_scroll_adjust(bool before);
// Whether a frame is on the screen.
bool drag_frame_shown();
// Gives the dragged item its new row, column, width and height. A move (for a group or repeat
// group any change) defines the item again from a copy of its record made in `buffer`: -1, and
// nothing changes, when the record does not fit in `capacity` bytes or no item was dragged.
// 0 done.
int drag_apply(std::uint8_t* buffer, std::size_t capacity);
// The keys that drive a frame (arrows move, Ctrl+arrows size, 777 places at the cell): 0 done,
// 1 key not applicable to the grab, 2 no frame or key not handled.
int drag_by_key(std::int16_t key, std::int16_t row, std::int16_t column, std::int16_t anchor_row,
                std::int16_t anchor_column);
// A rubber band's cells (column, row, width, height) with '3', or the cells moved since the last
// call with the grab letter; 0 with `out` untouched when no frame is shown or it marks an item.
char get_drag_result(std::int16_t out[4]);
// The letter of the shown frame under a point.
char drag_frame_letter(std::int32_t x, std::int32_t y);

// Arms the line between the current window (own id, its y in pixels) and the first other window
// of its owner, widening the zone to reach into that window. 0.
int arm_split_drag(CaptureZone& zone, std::int32_t window_y, std::int16_t own_id, std::int16_t owner_id);
int split_mouse_down(std::int32_t y);
// Ends a split drag: 1 with the distance moved (when asked for), else 0.
int finish_drag(std::int32_t* distance);
// A point of the zone outside the window made relative to the neighbour (1), or kept in this
// window (flag 1) or following the line (while dragging). 0.
int map_split_position(std::int32_t& y, std::int32_t zone_top, std::int32_t zone_height, int flag);
void draw_split_line();
// The split line's place and state, for the paint and the tests.
std::int32_t split_line_y();
std::uint8_t split_line_state();

}  // namespace wdx
