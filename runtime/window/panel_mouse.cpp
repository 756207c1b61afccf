/*
 * Turns client mouse positions into panel positions in stages: client pixel to content point,
 * content point to cell, then cell to field. Each stage measures by the current window's record,
 * so the right window must be current before a call. Finding a field also moves the runtime
 * context's current field, which callers wanting the old one must restore.
 */
#include "runtime/window/panel_mouse.h"

#include <algorithm>

#include "runtime/common/installed.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/click_conversation.h"

namespace wdx {

namespace fx = window_fixed;

ClickScale current_click_scale() {
  ClickScale scale;
  const std::uint8_t* fixed = runtime_context().window.fixed;
  if (fixed == nullptr) return scale;
  // A stored cell size of 0 or less counts as 1, so a scale taken from a record has no empty cell.
  scale.cell_width = std::max<std::int16_t>(1, fx::CellWidth::get(fixed));
  scale.cell_height = std::max<std::int16_t>(1, fx::CellHeight::get(fixed));
  const CellMetrics cell = current_cell_metrics();
  scale.width8 = cell.width8;
  scale.height16 = cell.height16;
  scale.first_column = fx::FirstColumn::get(fixed);
  scale.first_row = fx::FirstRow::get(fixed);
  return scale;
}

ContentPoint mouse_to_panel_pixels(std::int32_t x, std::int32_t y) {
  const ContentPoint point = content_point(x, y, current_click_scale());
  installed<ClickConversation>()->set_mouse_position(point.x, point.y);
  return point;
}

std::int16_t field_under_mouse(ContentPoint point) {
  const CellPoint cell = cell_of(point, current_click_scale());
  // Kept because the search moves the current field; a hit that no-field mode rejects must leave
  // it as it was.
  const CurrentField before = runtime_context().field;
  const std::int16_t found = installed<ClickConversation>()->find_field_at(cell.row, cell.column);
  if (found == 0) return 0;
  const std::uint8_t* options = runtime_context().window.options;
  if (options != nullptr && window_options::NoField::get(options) != 0) {
    const std::uint8_t kind = get<field_attributes::ControlKind>(current_field_place().definition.s2);
    if (kind != field_kind::kPushButton && kind != field_kind::kPicture) {
      runtime_context().field = before;
      return 0;
    }
  }
  return found;
}

std::size_t char_index_at(std::int16_t mouse_x, std::int16_t column, std::int32_t offset, std::size_t start,
                          std::span<const std::int32_t> prefix_extents) {
  // A scaled x of 130, a column starting at pixel 80 and an offset of 10 give 40 pixels into the
  // run.
  const std::int32_t target =
      window_scale_x(mouse_x, current_click_scale()) - cell_conversions().columns(column) - offset;
  return start + char_under(target, prefix_extents);
}

}  // namespace wdx
