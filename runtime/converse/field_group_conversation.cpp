// The conversation inside a field group: the members' input until the focus leaves the group,
// with the arrows moving between members and the marks following the select type.
//
// Decided where the text leaves room:
// - Entering an auto-select group puts the focus on the member it selects.
// - An arrow that finds no member taking entry within one round of the list stays on the field.
// - A move to a member that the group carries out itself (an arrow, a click on a member) clears
//   the pending next field once the member is reached, so that the wait does not answer it again.
#include <cstdlib>

#include "runtime/common/converse_block.h"
#include "runtime/converse/choice_marks.h"
#include "runtime/converse/control_display.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/entry_field_editor.h"
#include "runtime/converse/field_groups.h"
#include "runtime/converse/field_input.h"
#include "runtime/converse/key_translation.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_conversation.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_controls.h"

namespace wdx {

namespace {

namespace ca = converse_action;
namespace cd = converse_data;
namespace cn = converse_names;
namespace fa = field_attributes;
namespace fb = field_base;
namespace ga = group_attributes;

using CursorMovement = LeField<std::uint8_t, 20>;  // panel options: 'v' up and down by position
constexpr std::uint8_t kAutoSelect = 'a', kSingleSelect = 's';
constexpr std::uint8_t kNotTabbedWithin = 'n', kTabAndArrow = 'a';

struct GroupFacts {
  std::int16_t id = 0;
  std::uint8_t select = 0, tab_within = 0, border = 0;
};

GroupFacts current_group_facts() {
  GroupFacts facts;
  const RuntimeContext& context = runtime_context();
  if (context.group.record == 0) return facts;
  const RecordPlace record = record_place(context.group.record);
  facts.id = get<group_fixed::Id>(record.s1);
  facts.select = get<ga::SelectType>(record.s2);
  facts.tab_within = get<ga::TabWithin>(record.s2);
  facts.border = get<ga::BorderType>(record.s2);
  return facts;
}

bool colours_members(std::uint8_t select) { return select == 'c' || select == 't' || select == 'h'; }

ConverseArea data() { return runtime_context().converse.data_area(); }
std::int16_t w1() { return data().get<cd::StartField>(); }
void set_w1(std::int16_t value) { data().put<cd::StartField>(value); }

std::int16_t current_number() {
  const FieldPlace place = current_field_place();
  return place.own.at != 0 ? get<fb::Number>(place.own.s1) : std::int16_t{0};
}
std::int16_t current_occurrence() { return get<fb::Occurrence>(current_field_place().own.s1); }
std::int16_t current_group() { return get<fb::GroupId>(current_field_place().definition.s1); }
std::uint8_t current_kind() { return get<fa::ControlKind>(current_field_place().definition.s2); }
bool current_in_repeat_group() { return get<fb::RepeatGroupId>(current_field_place().definition.s1) != 0; }
bool display_only() { return get_entry_protection() == static_cast<char>(fa::kDisplayOnly); }
bool same_occurrence(std::int16_t a, std::int16_t b) { return (a == 0 ? 1 : a) == (b == 0 ? 1 : b); }

bool in_group(std::int16_t group, std::int16_t occurrence) {
  return current_field_place().own.at != 0 && current_group() == group && same_occurrence(current_occurrence(), occurrence);
}

bool is_choice(std::uint8_t kind) { return kind == field_kind::kCheckBox || kind == field_kind::kRadioButton; }

// Marks or unmarks the current field, and its control with it.
void mark_current(bool on, std::int16_t occurrence) {
  set_item_marked(on ? kMarkItem : 0, occurrence);
  if (is_choice(current_kind())) set_check_state(on ? 1 : 0, "");
}

// Program control 's' (return if selected) and 'o' (return on exit or select) make a selection a press.
void press_when_selection_returns() {
  const std::uint8_t control = get<fa::ProgramControl>(current_field_place().definition.s2);
  if (control == 's' || control == 'o') converse_wait_state().key = key_events::kButtonPress;
}

// Entering an auto-select group: the member to select is the one a click chose, else the one
// whose control or data says so, else the marked one, else the entered one.
void enter_auto_select_group(std::int16_t group, std::int16_t occurrence) {
  const std::int16_t start = current_number();
  std::int16_t selected = 0, marked = 0;
  for (const std::int16_t member : occurrence_members(occurrence)) {
    if (select_field(member) != 0) continue;
    if (field_item_marked() != 0) marked = member;
    if (sync_choice_selection(1, 0) != 0) selected = member;
  }
  if (const std::int16_t pending = static_cast<std::int16_t>(std::abs(converse_wait_state().next_field)); pending != 0) {
    selected = select_field(pending) == 0 && current_group() == group ? pending : 0;
  }
  if (selected == 0) selected = marked != 0 ? marked : start;
  if (selected != start && (select_field(selected) != 0 || display_only())) selected = start;
  if (selected != marked) {
    if (marked != 0 && select_field(marked) == 0) mark_current(false, current_occurrence());
    if (select_field(selected) == 0) {
      mark_current(true, current_occurrence());
      apply_field_exit_rule(0, true);
      press_when_selection_returns();
    }
  }
  if (select_field(selected) != 0) select_field(start);
  set_w1(current_number());
}

// The member an arrow moves to; the field of the input when none takes entry.
std::int16_t member_by_arrow(int& index, bool forward, std::int16_t occurrence, std::int16_t input_field) {
  const int count = static_cast<int>(group_member_count());
  std::int16_t reached = 0;
  const int found = arrow_member_index(index, count, forward, [&](int i) {
    const std::int16_t member = group_member(static_cast<std::uint32_t>(i));
    const bool selected = occurrence > 1 ? select_repeat_field_occurrence(member, member, occurrence, 1) == 0
                                         : select_field(member) == 0;
    if (!selected || display_only()) return false;
    reached = current_number();
    return true;
  });
  if (found < 0 || reached == 0 || found == index) {
    select_field(input_field);
    return input_field;
  }
  index = found;
  return reached;
}

// The position in the member list of the current field (for an occurrence, of its master).
void find_member_index(int& index) {
  const FieldPlace place = current_field_place();
  const std::int16_t number = get<fb::Number>(place.own.s1);
  const std::int16_t master = place.is_occurrence() ? get<fb::Master>(place.own.s1) : number;
  const std::uint32_t count = group_member_count();
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::int16_t member = group_member(i);
    if (member == number || (current_in_repeat_group() && member == master)) {
      index = static_cast<int>(i);
      return;
    }
  }
}

}  // namespace

std::uint16_t converse_field_group() {
  const GroupFacts group = current_group_facts();
  if (group.id == 0 || current_field_place().own.at == 0) return field_input();
  const std::int16_t occurrence = current_occurrence();
  const bool in_repeat = current_in_repeat_group();
  if (group.select != kAutoSelect) {
    if (colours_members(group.select)) show_group_members(1, occurrence);
  } else {
    enter_auto_select_group(group.id, occurrence);
  }

  std::int16_t last = w1();
  std::int16_t radio = group.select == kAutoSelect && current_kind() == field_kind::kRadioButton ? w1() : 0;
  std::int16_t input_field = current_number();
  int index = 0;
  std::uint16_t action = 0;
  bool carried_move = false;
  ConverseEngineState& engine = converse_layer_state().engine;
  ConverseWaitState& cells = converse_wait_state();
  const CurrentPanel& panel = runtime_context().panel;

  while (in_group(group.id, occurrence)) {
    // The input may have made another group current.
    if (find_group(group.id) != 0) break;
    find_member_index(index);
    if (group.select == kAutoSelect) {
      const bool follows = radio != 0 ? current_kind() == field_kind::kRadioButton && w1() != radio : w1() != last;
      if (follows) {
        const std::int16_t now = w1();
        if (select_field(radio != 0 ? radio : last) == 0) mark_current(false, current_occurrence());
        if (select_field(now) == 0) {
          mark_current(true, current_occurrence());
          apply_field_exit_rule(action, true);
          press_when_selection_returns();
          if (current_kind() == field_kind::kRadioButton) radio = now;
        }
      }
    }
    // A move the group carried out itself is done: left pending, the wait would answer it again.
    if (carried_move && std::abs(cells.next_field) == current_number()) cells.next_field = 0;
    carried_move = false;
    engine.cursor_row = get<fb::Row>(current_field_place().own.s1);
    engine.cursor_column = get<fb::Column>(current_field_place().own.s1);

    ConverseArea names = runtime_context().converse.names_area();
    const bool has_full_byte = names.reaches(cn::Modified::end);
    const std::uint8_t saved = has_full_byte ? names.at[cn::Modified::offset] : std::uint8_t{0};
    if (has_full_byte) names.at[cn::Modified::offset] = 0;
    input_field = current_number();
    action = field_input();
    names = runtime_context().converse.names_area();
    bool full = false;
    if (has_full_byte) {
      full = names.at[cn::Modified::offset] != 0;
      if (!full) names.at[cn::Modified::offset] = saved;
    }
    last = w1();

    const std::uint8_t movement = panel.block[panel.options + CursorMovement::offset];
    if (arrow_stays_in_group(action, group.tab_within, in_repeat, movement, group.border)) action |= ca::kCursorClass;
    const std::uint8_t code = ca::code_of(action);
    if ((action & ca::kCursorClass) == 0) {
      if (code == ca::kNextField || code == ca::kAutoSkip || code == ca::kPreviousField) {
        if (code == ca::kPreviousField) {
          if (group.tab_within == kNotTabbedWithin) {
            const std::int16_t first = first_enterable_group_member();
            if (first != 0) last = first;
          }
          set_w1(previous_tab_field(last));
        } else {
          if (group.tab_within == kNotTabbedWithin && code == ca::kNextField) {
            const std::int16_t end = last_field_of_group_run();
            select_field(input_field);
            if (end != 0) last = end;
          }
          set_w1(next_tab_field(last));
        }
        if (w1() == last) break;
      } else if ((action & ca::kFieldClass) != 0) {
        if (cells.next_field == 0 || in_repeat) break;
        set_w1(static_cast<std::int16_t>(std::abs(cells.next_field)));
        carried_move = true;
      }
    } else if ((group.tab_within == kNotTabbedWithin || group.tab_within == kTabAndArrow) && code >= ca::kCursorLeft &&
               code <= ca::kDown) {
      const bool forward = code == ca::kCursorRight || code == ca::kDown;
      const std::uint16_t ruled = apply_field_exit_rule(static_cast<std::uint16_t>(action | ca::kFieldClass), full);
      const std::int16_t reached = member_by_arrow(index, forward, occurrence, input_field);
      set_w1(reached);
      action = static_cast<std::uint16_t>((ruled & ~ca::kCodeMask) | ca::kPendingField);
      cells.next_field = reached;
      carried_move = true;
    }
    if (group.select == kSingleSelect && code == ca::kButtonPress) {
      const std::int16_t was_marked = unmark_other_group_members();
      if (select_field(w1()) == 0) {
        if (w1() != was_marked) action = apply_field_exit_rule(action, true);
        mark_current(true, current_occurrence());
      }
    }
    if (select_field(w1()) != 0) break;
    if ((action & ca::kEnds) != 0) break;
    if ((action & ca::kReturnOnFieldExit) == 0) continue;
    if (group.select != kAutoSelect || current_group() != group.id) break;
  }

  if (w1() != input_field) select_field(input_field);
  set_w1(last);
  if (in_repeat) {
    const std::int16_t repeat_group = get<fb::RepeatGroupId>(current_field_place().definition.s1);
    if (select_repeat_group(repeat_group) == 0 &&
        data().get<cd::FirstVisible>() != get<repeat_fixed::FirstVisible>(record_place(runtime_context().repeat_group.record).s1)) {
      return action;
    }
  }
  if (colours_members(group.select) && find_group(group.id) == 0) show_group_members(0, occurrence);
  return action;
}

}  // namespace wdx
