// Row moves inside a repeat group over the panel's tab order.
#include <algorithm>
#include <cstdint>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/repeat_conversation.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_group_redraw.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/repeat_scroll_rules.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace fa = field_attributes;
namespace rf = repeat_fixed;
namespace ca = converse_action;
namespace cd = converse_data;

// Mode 0 (the first field of the row) is the default walk.
constexpr int kFirstMet = 1, kSameMember = 2;

RecordPlace group() { return record_place(runtime_context().repeat_group.record); }
template <typename Word>
std::int16_t word() {
  return get<Word>(group().s1);
}
template <typename Word>
void set_word(std::int16_t value) {
  put<Word>(group().s1, value);
}

// 0 when no field is current, which the row moves take as nothing to start from.
std::int16_t current_number() {
  const FieldPlace place = current_field_place();
  return place.own.at != 0 ? get<fb::Number>(place.own.s1) : 0;
}

// A field of the tab order as the walk sees it, read without leaving it current.
struct TabField {
  std::int16_t number = 0;
  bool in_group = false;  // a row field of the current group (its scroll bars are not rows)
  std::int16_t occurrence = 0;
  std::int16_t member = 0;
  bool enterable = false;
};

// at() makes fields current in order to read them, and the destructor puts back the field that was
// current at construction. Read the current field before creating a walk, and select a new one
// after it ends, or the selection is lost.
class TabWalk {
 public:
  TabWalk() : kept_(runtime_context().field) {}
  ~TabWalk() { runtime_context().field = kept_; }
  TabWalk(const TabWalk&) = delete;
  TabWalk& operator=(const TabWalk&) = delete;

  // Entries are two bytes each, so an area of 12 bytes holds 6 fields.
  int count() const { return static_cast<int>(area_size(ImageArea::tab_order) / 2); }
  TabField at(int index) const {
    TabField field;
    // An index outside the order gives an empty field with in_group false, which is what stops the
    // loops that run past either end.
    if (index < 0 || index >= count()) return field;
    field.number = get_i16le(runtime_context().panel.block + area_start(ImageArea::tab_order) + 2 * index);
    // A field that cannot be selected keeps its number but stays outside the group, so it ends a
    // run.
    if (field.number == 0 || select_field(field.number) != 0) return field;
    const FieldPlace place = current_field_place();
    const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
    field.in_group = group().at != 0 && get<fb::RepeatGroupId>(place.definition.s1) == word<rf::Id>() &&
                     kind != field_kind::kVerticalBar && kind != field_kind::kHorizontalBar;
    // Raised to at least 1, which leaves 0 free to mean "skip no occurrence" in walk_rows.
    field.occurrence = std::max<std::int16_t>(get<fb::Occurrence>(place.own.s1), 1);
    field.member = place.is_occurrence() ? get<fb::Master>(place.own.s1) : field.number;
    field.enterable = get_entry_protection() != static_cast<char>(fa::kDisplayOnly);
    return field;
  }
  bool in_run(int index, std::int16_t occurrence) const {
    const TabField field = at(index);
    return field.in_group && field.occurrence == occurrence;
  }

 private:
  CurrentField kept_;
};

// The index itself is not tested, just its neighbours. With occurrences 1, 1, 2, 2, 2 in the tab
// order, index 4 and occurrence 2 give 2.
int run_start(const TabWalk& walk, int index, std::int16_t occurrence) {
  while (walk.in_run(index - 1, occurrence)) --index;
  return index;
}
int run_end(const TabWalk& walk, int index, std::int16_t occurrence) {
  while (walk.in_run(index + 1, occurrence)) ++index;
  return index;
}

// The first enterable field of the run of an occurrence from an index on, 0 none.
std::int16_t first_enterable_in_run(const TabWalk& walk, int index, std::int16_t occurrence) {
  // The search ends at the first field outside the run, so a later run with the same occurrence is
  // not reached.
  for (; walk.in_run(index, occurrence); ++index) {
    const TabField field = walk.at(index);
    if (field.enterable) return field.number;
  }
  return 0;
}

// The same member in an occurrence, enterable; 0 none.
std::int16_t same_member(std::int16_t member, std::int16_t occurrence) {
  // The field is kept and restored here because the selection below changes it, and the caller may
  // be in the middle of a walk.
  const CurrentField kept = runtime_context().field;
  std::int16_t found = 0;
  if (select_repeat_field_occurrence(member, member, occurrence, 1) == 0 &&
      get_entry_protection() != static_cast<char>(fa::kDisplayOnly)) {
    found = current_number();
  }
  runtime_context().field = kept;
  return found;
}

// The target a walk found at an index, as the mode takes it.
std::int16_t take_target(const TabWalk& walk, int index, int step, int mode, std::int16_t member) {
  const TabField found = walk.at(index);
  // If the same member is missing or display-only in that row, the choice falls through to the
  // default rule below.
  if (mode == kSameMember) {
    if (const std::int16_t same = same_member(member, found.occurrence)) return same;
  } else if (mode == kFirstMet) {
    return found.number;
  }
  // A walk upward meets a row from its far end, so it goes back to the row's start. If fields 4, 5
  // and 6 form the row and 6 is met first, 4 is taken when it is enterable.
  if (step < 0) {
    const std::int16_t first = first_enterable_in_run(walk, run_start(walk, index, found.occurrence), found.occurrence);
    if (first != 0) return first;
  }
  return found.number;
}

struct WalkEnd {
  int index = -1;  // of the target; -1 at the edge of the group
};

// Walks from an index (not itself looked at) by a stride until a target or the edge.
WalkEnd walk_rows(const TabWalk& walk, int from, int stride, std::int16_t skipped_occurrence) {
  for (int index = from + stride; index >= 0 && index < walk.count(); index += stride) {
    const TabField field = walk.at(index);
    // The first field outside the group is the edge, even if more of the group's fields follow
    // later in the tab order.
    if (!field.in_group) return {};
    // Display-only fields and the occurrence being left are passed over, so a move does not end in
    // its own row.
    if (field.occurrence != skipped_occurrence && field.enterable) return {index};
  }
  return {};
}

}  // namespace

std::int16_t move_repeat_row(int step, int mode) {
  // Read before the walk exists, since the walk changes the current field. An invalid call returns
  // this same field, which callers read as no move.
  const std::int16_t start = current_number();
  if (group().at == 0 || start == 0 || (step != 1 && step != -1)) return start;
  const TabWalk walk;
  // The tab index is 1-based; a result of 0 becomes -1 here and means the field is not in the tab
  // order.
  const int start_index = tab_order_index(start) - 1;
  if (start_index < 0) return start;
  const TabField origin = walk.at(start_index);
  const int rows = word<rf::Rows>(), across = std::max<int>(word<rf::Across>(), 1);
  // With several rows and several occurrences across, one row down is a whole line of entries
  // away: across 4 takes index 5 to 9. Otherwise the walk goes field by field.
  const int stride = rows > 1 && across > 1 ? step * across : step;

  WalkEnd end = walk_rows(walk, start_index, stride, origin.occurrence);
  if (end.index >= 0) return take_target(walk, end.index, step, mode, origin.member);

  // The edge: the rows scroll by one occurrence and the walk looks again at the row the cursor
  // is on, which now shows the next (previous) row of data.
  const std::int16_t first = word<rf::FirstVisible>();
  const RepeatScrollShape shape{rows, word<rf::VisibleRows>(), 0, across, 0, 1};
  // Scrolling down stops at the last position that still fills the visible rows, scrolling up at
  // 0.
  const bool can_scroll = step > 0 ? first < last_first_visible(shape) : first > 0;
  if (!can_scroll) return start;
  // Changed before the second search and put back if that finds nothing, so a failed move leaves
  // the view as it was.
  set_word<rf::FirstVisible>(static_cast<std::int16_t>(first + step));
  const int resume = step > 0 ? run_start(walk, start_index, origin.occurrence)
                              : run_end(walk, start_index, origin.occurrence);
  const TabField at_resume = walk.at(resume);
  // walk_rows does not look at its starting index, so the resume field is tested here first. The 0
  // lets the cursor's own row count this time, since it now stands for other data.
  end = at_resume.in_group && at_resume.enterable ? WalkEnd{resume} : walk_rows(walk, resume, step, 0);
  if (end.index < 0) {
    set_word<rf::FirstVisible>(first);
    return start;
  }
  const std::int16_t target = take_target(walk, end.index, step, mode, origin.member);
  // The conversation loop copies this value back into the group after each step, so the scroll
  // must be recorded here too. The redraw waits until a target is certain.
  runtime_context().converse.data_area().put<cd::FirstVisible>(word<rf::FirstVisible>());
  redraw_repeat_group(2);
  return target;
}

int continue_in_next_row(std::uint16_t action, std::int16_t previous_occurrence, std::int16_t origin, bool& moved) {
  if (group().at == 0) return 0;
  const std::uint8_t code = ca::code_of(action);
  const bool forward = code == ca::kNextField || code == ca::kAutoSkip || code == ca::kCursorRight;
  const bool backward = code == ca::kPreviousField || code == ca::kCursorLeft;
  if (!forward && !backward) return 0;
  // The caller has already selected the field the tab move reached; it is compared below with the
  // row the step started in.
  const std::int16_t reached = current_number();
  bool stays_in_order = false;
  {
    // The inner block ends the walk, and so restores the current field, before the origin is
    // selected further down.
    const TabWalk walk;
    const TabField field = walk.at(tab_order_index(reached) - 1);
    // The move needs no help if it reached another field of the group without turning back. A Tab
    // from occurrence 3 to occurrence 1 has wrapped round, so the rows are moved instead.
    stays_in_order = reached != origin && field.in_group &&
                     (forward ? field.occurrence >= previous_occurrence : field.occurrence <= previous_occurrence);
  }
  if (stays_in_order) return 0;
  const std::int16_t first = word<rf::FirstVisible>();
  const RepeatScrollShape shape{word<rf::Rows>(), word<rf::VisibleRows>(), 0, word<rf::Across>(), 0, 1};
  // No hidden rows are left in that direction, so the tab move stands as it was.
  if (forward ? first >= last_first_visible(shape) : first <= 0) return 0;
  // move_repeat_row starts from the current field, so the origin must be selected first.
  if (select_field(origin) != 0) return 0;
  // The first field met is taken, so a backward move enters the previous row at its last enterable
  // field, as Shift+Tab does within a row.
  const std::int16_t target = move_repeat_row(forward ? 1 : -1, kFirstMet);
  runtime_context().converse.data_area().put<cd::StartField>(target);
  select_field(target);
  moved = true;
  return 0;
}

std::int16_t last_group_field_in_tab_run() {
  const std::int16_t start = current_number();
  const TabWalk walk;
  int index = tab_order_index(start) - 1;
  // A field that is not in the tab order is returned unchanged.
  if (index < 0) return start;
  while (walk.at(index + 1).in_group) ++index;
  return walk.at(index).number != 0 ? walk.at(index).number : start;
}

std::int16_t first_group_field_in_tab_run() {
  const std::int16_t start = current_number();
  const TabWalk walk;
  int index = tab_order_index(start) - 1;
  // As in the forward search, a field without a place in the tab order is its own answer.
  if (index < 0) return start;
  while (walk.at(index - 1).in_group) --index;
  return walk.at(index).number != 0 ? walk.at(index).number : start;
}

int first_index_of_occurrence_run(int index) {
  const TabWalk walk;
  // The occurrence comes from the current field, not from the given index. If that index lies in
  // another row and its neighbour does not match either, it is returned as it is.
  const TabField current = walk.at(tab_order_index(current_number()) - 1);
  return run_start(walk, index, current.occurrence);
}

int last_index_of_occurrence_run(int index) {
  const TabWalk walk;
  const TabField current = walk.at(tab_order_index(current_number()) - 1);
  return run_end(walk, index, current.occurrence);
}

}  // namespace wdx
