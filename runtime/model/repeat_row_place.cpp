/*
 * Works out how far a scrolled group shifts the data of the current field's occurrence. The group
 * is looked up by the id in the field's definition, walking the repeat-groups area by record
 * lengths, and both public functions read their answer from that one record. A nonzero row-buffer
 * slot decides between them: such a group gets no byte shift.
 */
#include "runtime/model/repeat_row_place.h"

#include <algorithm>

#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace fa = field_attributes;
namespace rf = repeat_fixed;

// The record of the current field's repeat group, found by a walk that leaves the current
// group as it is; at == 0 when there is none.
RecordPlace field_group_record() {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return {};
  const std::int16_t id = get<fb::RepeatGroupId>(place.definition.s1);
  if (id == 0) return {};
  const std::uint32_t start = area_start(ImageArea::repeat_groups);
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::repeat_groups, offset)) != 0;
       offset += length) {
    const RecordPlace record = record_place(start + offset);
    if (get<rf::Id>(record.s1) == id) return record;
  }
  return {};
}

bool is_scroll_bar(const FieldPlace& place) {
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  return kind == field_kind::kVerticalBar || kind == field_kind::kHorizontalBar;
}

}  // namespace

std::uint32_t scrolled_row_bytes() {
  const FieldPlace place = current_field_place();
  // A scroll bar gets no shift, even when it belongs to a scrolled group.
  if (place.own.at == 0 || is_scroll_bar(place)) return 0;
  const RecordPlace group = field_group_record();
  if (group.at == 0 || get<rf::RowBufferSlot>(group.s1) != 0) return 0;
  // Negative words count as 0. First visible 3 with row length 20 gives 60 bytes, and two 16-bit
  // factors cannot overflow the 32-bit product.
  const std::int32_t first = std::max<std::int16_t>(get<rf::FirstVisible>(group.s1), 0);
  const std::int32_t row = std::max<std::int16_t>(get<rf::RowLength>(group.s1), 0);
  return static_cast<std::uint32_t>(first * row);
}

bool field_rows_in_row_buffer() {
  const RecordPlace group = field_group_record();
  return group.at != 0 && get<rf::RowBufferSlot>(group.s1) != 0;
}

}  // namespace wdx
