// The drag frames of the items that are not fields: the current static item, a group and a
// repeat group by id. Their frame rectangle, their height at a press and the change of their
// definition when the drag is released; and the texts of a moved field's copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/window/drag_rules.h"

namespace wdx {

// The frame in the current window's client pixels; false when the item is not on the panel.
bool item_drag_frame(std::int16_t item, std::int16_t id, DragRect& rect);
// The item's height in tenths at a press: stored, or its kind's default; 0 when it has none.
// A group with members makes its first member the current field.
std::int32_t item_down_height(std::int16_t item, std::int16_t id, std::int32_t height16);
// Defines the item again at its dragged place and size, moving it through a copy of its record
// in the buffer: -1, and nothing changes, when the copy would not fit in capacity bytes, the
// record could not be defined again from it, or the item is gone. 0 done.
int apply_item_drag(std::int16_t item, std::int16_t id, const DragMotion& motion, const CellMetrics& cell,
                    std::uint8_t* buffer, std::size_t capacity);

// The copy of a field record (a block offset) with its texts put back into the program's code
// page, all but the class, which a put keeps as it is: a put of the copy stores the texts the
// field had.
void field_texts_for_put(std::uint32_t record, std::uint8_t* copy);

}  // namespace wdx
