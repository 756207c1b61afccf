// Settled here where the text leaves room: a group whose horizontal scrolling is off shows its
// fields from their first character, whatever its horizontal position word holds; and one rule
// serves the painted fields, the system entries and the keystroke editor: every group that
// scrolls horizontally (not only a cursor movement of -1) shifts them all alike, so that the
// field being edited never stands apart from its rows.
#include "runtime/model/repeat_text_shift.h"

#include <algorithm>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_scroll_rules.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace rf = repeat_fixed;

RecordPlace field_repeat_group_place() {
  const CurrentPanel& panel = runtime_context().panel;
  const FieldPlace place = current_field_place();
  if (panel.block == nullptr || !panel.has_image || place.own.at == 0) return {};
  const std::int16_t id = get<field_base::RepeatGroupId>(place.definition.s1);
  if (id == 0) return {};
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::repeat_groups, offset)) != 0;
       offset += length) {
    const RecordPlace record = record_place(panel.repeat_groups + offset);
    if (get<rf::Id>(record.s1) == id) return record;
  }
  return {};
}

bool field_group_scrolls_horizontally() {
  const RecordPlace group = field_repeat_group_place();
  return group.at != 0 && horizontal_scrolling_on(get<rf::HorizontalStep>(group.s1));
}

std::size_t repeat_text_start() {
  const RecordPlace group = field_repeat_group_place();
  if (group.at == 0 || !horizontal_scrolling_on(get<rf::HorizontalStep>(group.s1))) return 0;
  return static_cast<std::size_t>(std::max<std::int16_t>(get<rf::HorizontalPosition>(group.s1), 0));
}

}  // namespace wdx
