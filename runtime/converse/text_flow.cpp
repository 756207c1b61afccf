// The lines of a word-wrap group as the program data holds them: line k + 1 follows line k
// directly, each as long as the field's maximum length; the group's rows bound them, and so
// does the panel's program length, so that no flow reaches outside the caller's record.
#include "runtime/converse/text_flow.h"

#include <algorithm>
#include <cstdint>

#include "runtime/converse/occurrence_state.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_group_rows.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace rf = repeat_fixed;

constexpr std::uint8_t kWordWrap = 'w';

struct GroupFacts {
  bool found = false;
  bool word_wrap = false;
  std::int16_t rows = 0;
  std::int16_t first_visible = 0;
};

// The current field's repeat group, read with the current group left as it was.
GroupFacts field_group() {
  GroupFacts facts;
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return facts;
  const std::int16_t id = get<fb::RepeatGroupId>(place.definition.s1);
  if (id <= 0) return facts;
  RuntimeContext& context = runtime_context();
  const CurrentRecord kept = context.repeat_group;
  if (select_repeat_group(id) == 0) {
    const RecordPlace group = record_place(context.repeat_group.record);
    facts.found = true;
    facts.word_wrap = get<repeat_type::MovementMode>(group.s2) == kWordWrap;
    facts.rows = get<rf::Rows>(group.s1);
    facts.first_visible = get<rf::FirstVisible>(group.s1);
  }
  context.repeat_group = kept;
  return facts;
}

// The current line's 1-based row in the group.
int absolute_row(const GroupFacts& group) {
  const std::int16_t occurrence = get<fb::Occurrence>(current_field_place().own.s1);
  return std::max<int>(occurrence, 1) + std::max<int>(group.first_visible, 0);
}

}  // namespace

bool in_text_flow_group() {
  const GroupFacts group = field_group();
  return group.found && group.word_wrap;
}

bool current_flow_lines(FlowLines& lines) {
  lines = FlowLines{};
  const GroupFacts group = field_group();
  if (!group.found || !group.word_wrap) return false;
  std::uint8_t* record = program_data_record();
  if (record == nullptr) return false;
  const int width = get<fb::MaximumLength>(current_field_place().definition.s1);
  const int row = absolute_row(group);
  if (width <= 0 || row > group.rows) return false;
  const std::int64_t line_at = field_data_offset();
  const std::int64_t first_at = line_at - std::int64_t{row - 1} * width;
  const std::int64_t record_length = get_program_length();
  if (first_at < 0 || line_at + width > record_length) return false;
  const std::int64_t fitting = (record_length - first_at) / width;
  lines.lines = reinterpret_cast<char*>(record + first_at);
  lines.width = width;
  lines.rows = static_cast<int>(std::min<std::int64_t>(group.rows, fitting));
  lines.current = row - 1;
  return lines.valid();
}

bool can_flow_forward() {
  const GroupFacts group = field_group();
  return group.found && group.word_wrap && absolute_row(group) < group.rows;
}

bool can_flow_backward() {
  const GroupFacts group = field_group();
  return group.found && group.word_wrap && absolute_row(group) >= 2;
}

void show_flowed_lines() {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return;
  // The repaint walks the group's occurrences; the field being edited stays current.
  RuntimeContext& context = runtime_context();
  const CurrentRecord kept = context.repeat_group;
  const CurrentField editing = context.field;
  if (select_repeat_group(get<fb::RepeatGroupId>(place.definition.s1)) == 0) refresh_repeat_group_view();
  context.repeat_group = kept;
  context.field = editing;
}

}  // namespace wdx
