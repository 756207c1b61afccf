// scroll_repeat_group: the rows and the horizontal position of the current repeat group moved
// by a key, a page or a scroll-bar thumb.
#include <cstdint>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/converse/edit_flush.h"
#include "runtime/converse/repeat_conversation.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_conversation.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_group_rows.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/repeat_scroll_rules.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/panel_thread_handoff.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace fa = field_attributes;
namespace rf = repeat_fixed;
namespace cd = converse_data;
namespace rs = repeat_scroll;

constexpr std::uint8_t kHighlightRows = 'h';

RecordPlace group() { return record_place(runtime_context().repeat_group.record); }
template <typename Word>
std::int16_t word() {
  return get<Word>(group().s1);
}
template <typename Word>
void set_word(std::int16_t value) {
  put<Word>(group().s1, value);
}

std::uint8_t window_scroll_mode() {
  const CurrentWindow& window = runtime_context().window;
  if (window.options == nullptr || window.options_length < window_options::ScrollMode::end) return 0;
  return window_options::ScrollMode::get(window.options);
}

// The maximum length the horizontal position runs over: the current field's, or the first
// member's while a scroll bar of the group is current.
int scrolled_maximum_length() {
  const CurrentField kept = runtime_context().field;
  const FieldPlace place = current_field_place();
  const std::uint8_t kind = place.own.at != 0 ? get<fa::ControlKind>(place.definition.s2) : 0;
  if (place.own.at == 0 || kind == field_kind::kVerticalBar || kind == field_kind::kHorizontalBar) {
    if (select_field(repeat_group_member(0)) != 0) {
      runtime_context().field = kept;
      return 1;
    }
  }
  const int length = get<fb::MaximumLength>(current_field_place().definition.s1);
  runtime_context().field = kept;
  return length;
}

// A member of a field group that shows its current row in the group's colour loses it.
void remove_row_highlight() {
  const CurrentField kept = runtime_context().field;
  const CurrentRecord kept_group = runtime_context().group;
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return;
  const std::int16_t id = get<fb::GroupId>(place.definition.s1);
  if (id != 0 && find_group(id) == 0 &&
      get<group_attributes::SelectType>(record_place(runtime_context().group.record).s2) == kHighlightRows) {
    show_group_members(0, word<rf::CurrentOccurrence>());
  }
  runtime_context().field = kept;
  runtime_context().group = kept_group;
}

}  // namespace

int scroll_repeat_group(int direction, int value, int keep_edit) {
  if (group().at == 0) return 0;
  const CurrentField field = runtime_context().field;
  const ConverseArea data = runtime_context().converse.data_area();
  const RepeatScrollShape shape{word<rf::Rows>(),     word<rf::VisibleRows>(),    word<rf::PageStep>(),
                                word<rf::Across>(),   word<rf::HorizontalStep>(), scrolled_maximum_length()};
  const RepeatScrollPosition from{data.get<cd::FirstVisible>(), data.get<cd::HorizontalPosition>()};
  const bool vertical_thumb = direction == rs::kVerticalThumb, horizontal_thumb = direction == rs::kHorizontalThumb;
  const std::int64_t base_before = program_row_window().base;
  const int thumb_first = vertical_thumb && shape.rows > shape.visible_rows ? repeat_row_from_thumb(value) : 0;
  // A thumb beyond the program's row window moves the window: its rows are to be asked for even
  // when the first visible occurrence stays 0.
  const bool window_moved = program_row_window().base != base_before;
  const RepeatScrollPosition to = scrolled_position(shape, from, direction, value, thumb_first);
  const bool vertical_moved = to.first != from.first || window_moved;
  const bool horizontal_moved = to.horizontal != from.horizontal;
  if (!vertical_moved && !horizontal_moved && !vertical_thumb && !horizontal_thumb) return 0;
  data.put<cd::FirstVisible>(static_cast<std::int16_t>(to.first));
  data.put<cd::HorizontalPosition>(static_cast<std::int16_t>(to.horizontal));

  if (vertical_moved || horizontal_moved) {
    // The text being typed belongs to the row on screen now: it is kept before the row moves.
    if (from.first == word<rf::FirstVisible>() && keep_edit == 0 && take_handoff_flag(0) == 0) {
      flush_edit_text();
      remove_row_highlight();
    }
    refresh_repeat_group_view();
  }
  if ((vertical_moved || vertical_thumb) &&
      (word<rf::VerticalBar>() != 0 || window_scroll_mode() == window_options::kScrollRepeat)) {
    const std::int16_t first = word<rf::FirstVisible>();
    set_word<rf::FirstVisible>(data.get<cd::FirstVisible>());
    set_repeat_vscroll(vertical_thumb ? value : -1);
    set_word<rf::FirstVisible>(first);
  } else if ((horizontal_moved || horizontal_thumb) && word<rf::HorizontalBar>() != 0) {
    const std::int16_t horizontal = word<rf::HorizontalPosition>();
    set_word<rf::HorizontalPosition>(data.get<cd::HorizontalPosition>());
    set_repeat_hscroll(horizontal_thumb ? value : -1);
    set_word<rf::HorizontalPosition>(horizontal);
  }
  runtime_context().field = field;
  return 0;
}

}  // namespace wdx
