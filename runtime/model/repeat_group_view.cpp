/*
 * Answers whether the current repeat group's visible rows are in its row buffer, and fills the
 * backgrounds behind its member columns. Both functions start from the group selected in the
 * runtime context and return 0 at once when there is none. The first just compares numbers from
 * the group record and the panel's runtime area; the second selects each member in turn, so the
 * current field may differ afterwards.
 */
#include "runtime/model/repeat_group_view.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"

namespace wdx {

namespace {

namespace rf = repeat_fixed;
namespace fb = field_base;
namespace fa = field_attributes;

// First-row word of a slot that holds no rows.
constexpr std::uint16_t kNothingLoaded = 0xFFFF;

// Without the clamp, a height of 100 over 400 rows gives 40000, which would wrap to -25536 as a
// 16-bit word.
std::int16_t clamp_to_word(std::int32_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                            std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

int repeat_rows_loaded() {
  const CurrentPanel& panel = runtime_context().panel;
  const RecordPlace group = record_place(runtime_context().repeat_group.record);
  if (group.at == 0 || panel.runtime_end == 0) return 0;
  const std::int16_t slot = get<rf::RowBufferSlot>(group.s1);
  if (slot != 1 && slot != 2) return 0;
  const std::uint8_t* area = panel.block + panel.runtime_area;
  const std::size_t entry = 2 * static_cast<std::size_t>(slot - 1);
  const std::uint16_t first = get_u16le(area + panel_runtime::kFirstLoadedRows + entry);
  const std::uint16_t count = get_u16le(area + panel_runtime::kLoadedRowCounts + entry);
  // With rows 10 to 29 loaded (first 10, count 20) and 15 shown, top 12 ends at 27 and passes; top
  // 18 ends at 33, beyond 30, and gives -1.
  const std::int32_t shown = std::min(get<rf::VisibleRows>(group.s1), get<rf::Rows>(group.s1));
  const std::int32_t top = get<rf::FirstVisible>(group.s1);
  const bool loaded = first != kNothingLoaded && top >= first && top + shown <= first + count;
  return loaded ? 0 : -1;
}

int paint_repeat_column_backgrounds() {
  const CurrentWindow& window = runtime_context().window;
  const std::uint32_t group_record = runtime_context().repeat_group.record;
  if (window.fixed == nullptr || group_record == 0) return 0;
  const std::int32_t cell_height = window_fixed::CellHeight::get(window.fixed);
  if (window_fixed::CellSubHeight::get(window.fixed) == 16 * cell_height) return 0;
  const std::int16_t visible_rows = get<rf::VisibleRows>(record_place(group_record).s1);
  std::vector<std::int16_t> members;
  // The numbers are gathered before the loop selects fields, so it does not depend on the group
  // staying selected.
  for (std::uint32_t i = 0, count = repeat_group_member_count(); i < count; ++i) members.push_back(repeat_group_member(i));
  for (const std::int16_t member : members) {
    if (select_field(member) != 0) continue;
    const FieldPlace place = current_field_place();
    const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
    const std::uint8_t colour = get<fa::ColourId>(place.definition.s2);
    if ((kind != field_kind::kNone && kind != field_kind::kSystemEntry) || get<fa::BorderType>(place.definition.s2) != 0 ||
        colour == 0) {
      continue;
    }
    const std::int16_t height = get<fb::Height>(place.own.s1);
    // A member height of 0 counts as 10, one line: over 5 visible rows it fills 50.
    item_display().erase_field_rect(get<fb::Row>(place.own.s1), 0, get<fb::Column>(place.own.s1), get<fb::Width>(place.own.s1),
                     clamp_to_word(static_cast<std::int32_t>(height != 0 ? height : 10) * visible_rows), colour);
  }
  return 0;
}

}  // namespace wdx
