// A column border of a grid dragged to a new column: the column left of the border takes the
// change in its width, and the grid is laid out again.
//
// Decisions where the text leaves room: the panel is shown again after the layout on every
// window system, since the runtime always draws with the window system's controls.
#include <algorithm>
#include <cstdint>

#include "runtime/converse/converse_services.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/grid_layout.h"
#include "runtime/model/item_display.h"
#include "runtime/model/runtime_context.h"
#include "runtime/common/converse_block.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/panel_window_services.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace cd = converse_data;

constexpr std::int16_t kOneColumn = 10;  // tenths

std::uint8_t* own_base() { return runtime_context().panel.block + runtime_context().field.own_base; }

// The field whose column is the greatest left of a column, 0 when none.
std::int16_t field_left_of(std::int16_t column) {
  std::int16_t found = 0;
  std::int16_t best = INT16_MIN;
  for (std::uint32_t offset = 0;;) {
    const std::uint32_t length = field_record_at(runtime_context().panel.fields_size, offset);
    if (length == 0) break;
    offset += length;
    if (fb::Occurrence::get(own_base()) >= fb::kFirstOccurrence) continue;
    const std::int16_t at = fb::Column::get(own_base());
    if (at < column && at > best) {
      best = at;
      found = fb::Number::get(own_base());
    }
  }
  return found;
}

}  // namespace

void resize_grid_column(std::int16_t key) {
  const ConverseArea data = runtime_context().converse.data_area();
  if (key != converse_key::kFrameReleased || !data.reaches(cd::FieldColumn::end)) return;
  if (runtime_context().panel.block == nullptr || !runtime_context().panel.has_image) return;
  const std::int16_t dragged = data.get<cd::EndingValue>();
  const std::int16_t new_column = data.get<cd::FieldColumn>();
  if (select_field(dragged) != 0) return;
  const std::int16_t dragged_column = fb::Column::get(own_base());
  const std::int16_t left = field_left_of(dragged_column);
  if (left == 0 || select_field(left) != 0) return;
  std::uint8_t* base = runtime_context().panel.block + runtime_context().field.base;
  const std::int16_t width = fb::Width::get(base);
  const std::int32_t moved = std::int32_t{new_column} - dragged_column;
  const std::int32_t widened = -moved * kOneColumn >= width ? kOneColumn : width + moved * kOneColumn;
  fb::Width::put(base, static_cast<std::int16_t>(std::clamp<std::int32_t>(widened, kOneColumn, INT16_MAX)));
  move_field_control(fb::Row::get(own_base()), fb::Column::get(own_base()));
  layout_grid();
  show_panel();
}

}  // namespace wdx
