// converse_repeat_group: the steps of a conversation while the cursor is in a repeat group.
#include <cstdint>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/config/option_cache.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_events.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/cursor_view.h"
#include "runtime/converse/field_finding.h"
#include "runtime/converse/field_input.h"
#include "runtime/converse/key_translation.h"
#include "runtime/converse/repeat_conversation.h"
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
#include "runtime/model/repeat_scroll_rules.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_focus.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace fa = field_attributes;
namespace rf = repeat_fixed;
namespace ca = converse_action;
namespace cd = converse_data;
namespace ck = converse_key;

// Compared with a byte of the panel's options; in this mode an Up or Down that finds no further
// row can leave the group.
constexpr std::uint8_t kVerticalMovement = 'v';  // panel option byte 20
constexpr std::uint8_t kHighlightRows = 'h';     // group Select type
constexpr std::uint8_t kContinueRows = 'a', kKeepColumn = 'w';
constexpr std::int16_t kIbmAutoSkipRows = 4;     // ?IBM: the automatic skip continues into the next row
constexpr int kTabLeftPanel = 2;
constexpr int kSameMemberMove = 2;
// A HorizontalStep of -2 makes Up and Down look for the same member in the next row instead of
// that row's first enterable field.
constexpr std::int16_t kNoHorizontalRows = -2;

using CursorMovement = LeField<std::uint8_t, 20>;

ConverseArea data() { return runtime_context().converse.data_area(); }
ConverseEngineState& engine() { return converse_layer_state().engine; }
ConverseWaitState& cells() { return converse_wait_state(); }

// Looked up again at each use, so the word helpers follow whichever repeat group is current. After
// a call that may select another group, the wanted one must be selected again before they are
// used.
RecordPlace group() { return record_place(runtime_context().repeat_group.record); }
template <typename Word>
std::int16_t word() {
  return get<Word>(group().s1);
}
template <typename Word>
void set_word(std::int16_t value) {
  put<Word>(group().s1, value);
}
std::uint8_t movement_mode() { return get<repeat_type::MovementMode>(group().s2); }

std::int16_t current_number() {
  const FieldPlace place = current_field_place();
  return place.own.at != 0 ? get<fb::Number>(place.own.s1) : 0;
}
std::int16_t field_column() { return get<fb::Column>(current_field_place().own.s1); }
std::int16_t field_row() { return get<fb::Row>(current_field_place().own.s1); }
// An occurrence word below 1 counts as 1, so a field that stores 0 compares equal to the first
// row.
std::int16_t field_occurrence() { return std::max<std::int16_t>(get<fb::Occurrence>(current_field_place().own.s1), 1); }
// An occurrence answers with its master's number, so the fields of one column share a member
// number whatever row they are in.
std::int16_t field_member() {
  const FieldPlace place = current_field_place();
  return place.is_occurrence() ? get<fb::Master>(place.own.s1) : get<fb::Number>(place.own.s1);
}
std::int16_t field_maximum_length() { return get<fb::MaximumLength>(current_field_place().definition.s1); }
bool in_this_group(std::int16_t id) {
  const FieldPlace place = current_field_place();
  return place.own.at != 0 && get<fb::RepeatGroupId>(place.definition.s1) == id;
}
// Success leaves the field current. Callers that select a target just to read its column or length
// must select the old field again afterwards.
bool selects(std::int16_t number) { return number != 0 && select_field(number) == 0; }

std::uint8_t panel_option(std::size_t offset) {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block[panel.options + offset];
}

// An option block that is absent or too short to hold the mode byte counts as mode 0.
std::uint8_t window_scroll_mode() {
  const CurrentWindow& window = runtime_context().window;
  if (window.options == nullptr || window.options_length < window_options::ScrollMode::end) return 0;
  return window_options::ScrollMode::get(window.options);
}

bool all_rows_visible() { return word<rf::VisibleRows>() >= word<rf::Rows>(); }

// The field group of the current member when it highlights its rows; its id, else 0.
std::int16_t highlighting_field_group() {
  // find_group is called for its effect too: the record read below is the group it leaves current.
  const std::int16_t id = get<fb::GroupId>(current_field_place().definition.s1);
  if (id == 0 || find_group(id) != 0) return 0;
  return get<group_attributes::SelectType>(record_place(runtime_context().group.record).s2) == kHighlightRows ? id : 0;
}

// One step in the current field: the action.
std::uint16_t converse_one_field(std::int16_t group_id, std::int16_t occurrence, bool& highlighted) {
  // Four cases are tried in order and the first that fits returns: a waiting page change, a
  // display-only field, a member of a field group, and plain input.
  ConverseWaitState& wait = cells();
  if (wait.key == ck::kPageChange) {
    // The rows the view needs are asked of the program.
    data().put<cd::EndingKey>(ck::kPageChange);
    // The ending value carries the repeat group's id, which tells the program whose rows are
    // wanted.
    data().put<cd::EndingValue>(group_id);
    std::int16_t key = wait.key;
    // The key is copied and then cleared, so the next step does not take the same page change
    // again.
    wait.key = 0;
    return translate_converse_key(key, converse_key_context(false));
  }
  if (get_entry_protection() == static_cast<char>(fa::kDisplayOnly)) {
    // A display-only field takes no typing, so the panel gets the focus and one event is read
    // directly. The cursor is relative to the grid: origin row 2 and cursor row 5 give row 7.
    set_focus_to_panel();
    const PanelGrid grid = panel_grid();
    scroll_to_position(static_cast<std::int16_t>(grid.origin_row + engine().cursor_row),
                       static_cast<std::int16_t>(grid.origin_column + engine().cursor_column), 0, nullptr, 0, 0);
    std::int16_t key = read_converse_event();
    const std::uint16_t action = translate_converse_key(key, converse_key_context(false));
    data().put<cd::EndingKey>(key);
    converse_layer_state().loop.previous_key = key;
    return action;
  }
  if (const std::int16_t field_group = get<fb::GroupId>(current_field_place().definition.s1);
      field_group != 0 && find_group(field_group) == 0) {
    // The group conversation may make another repeat group current, so this one is kept here and
    // put back before returning.
    const CurrentRecord repeat = runtime_context().repeat_group;
    const std::int16_t field = current_number();
    highlighted = highlighting_field_group() != 0;
    // run() stores the new occurrence after the step, so CurrentOccurrence still names the row
    // left behind. Its highlight is drawn again with 0 before the new row takes over.
    if (highlighted && wait.next_field != 0 && occurrence != word<rf::CurrentOccurrence>()) {
      show_group_members(0, word<rf::CurrentOccurrence>());
    }
    // The highlight test and the drawing may have moved the current field and group, so both are
    // selected again before the conversation starts.
    select_field(field);
    find_group(field_group);
    const std::uint16_t action = converse_field_group();
    runtime_context().repeat_group = repeat;
    return action;
  }
  return field_input();
}

// The state of one converse_repeat_group call. Each step starts from a current field, leaves its
// target in StartField, and may leave a column offset in carry_ for the next step.
class RepeatConversation {
 public:
  explicit RepeatConversation(int entry) : entry_(entry != 0) {}
  std::uint16_t run();

 private:
  void position_at_entry();
  void remember_step_position() {
    data().put<cd::InputFirstVisible>(word<rf::FirstVisible>());
    data().put<cd::InputHorizontalPosition>(word<rf::HorizontalPosition>());
    data().put<cd::EndOccurrence>(field_occurrence());
  }
  void move_by_rows(std::uint8_t code);
  void page(std::uint16_t& action);
  // Distance of the cursor from a field's column: cursor 12 and column 10 give 2, cursor 8 gives
  // -2. The next step adds it to the column of the field it starts in.
  std::int16_t carry_to(std::int16_t column) const {
    return static_cast<std::int16_t>(engine().cursor_column - column);
  }

  bool entry_;
  // Set while StartField holds a target that the engine still has to go to; run() then returns a
  // pending-field action.
  bool moved_ = false;
  bool left_loop_ = false;  // the loop ended before its step was done
  // Used by one step and then reset to 0, so an offset does not leak into later moves.
  std::int16_t carry_ = 0;
  std::int16_t origin_ = 0;
  std::int16_t id_ = 0;
  bool hscroll_ = false;
};

void RepeatConversation::position_at_entry() {
  ConverseWaitState& wait = cells();
  const bool pending_other = wait.next_field != 0 && wait.next_field != current_number();
  // The row is chosen anew in three cases: an entry with a start occurrence, a page change with a
  // different field pending, or movement mode 0 with nothing pending.
  const bool positions = (entry_ && data().get<cd::StartOccurrence>() != 0) ||
                         (wait.key == ck::kPageChange && pending_other) ||
                         (movement_mode() == 0 && wait.next_field == 0);
  if (!positions) return;
  // Measured before the selection below, while the column is still that of the field the cursor
  // was placed in.
  if (entry_) carry_ = carry_to(field_column());
  // Row 1 is passed to the selection as 0; run() turns a 0 that remains back into 1.
  if (word<rf::CurrentOccurrence>() == 1) set_word<rf::CurrentOccurrence>(0);
  const std::int16_t field = current_number(), member = field_member();
  if (select_repeat_field_occurrence(field, member, word<rf::CurrentOccurrence>(), 0) == 0) {
    data().put<cd::StartField>(current_number());
    // An offset measured in one member means nothing in another, so it is dropped when a different
    // member was reached.
    if (field_member() != member) carry_ = 0;
  } else {
    select_field(field);
  }
}

void RepeatConversation::move_by_rows(std::uint8_t code) {
  const int step = code == ca::kDown ? 1 : -1;
  std::int16_t target = 0;
  // With horizontal rows the first enterable field of the next row is taken, otherwise the same
  // member.
  if (word<rf::HorizontalStep>() != kNoHorizontalRows) {
    target = move_repeat_row(step, 0);
    // move_repeat_row returns the starting field when it cannot move. If the whole group is
    // visible too, the loop ends with moved_ still false, so the Up or Down action goes back to
    // the caller unchanged.
    if (target == origin_ && panel_option(CursorMovement::offset) == kVerticalMovement && all_rows_visible()) {
      left_loop_ = true;
      return;
    }
  } else {
    target = move_repeat_row(step, kSameMemberMove);
  }
  data().put<cd::StartField>(target);
  moved_ = true;
  // The target is made current just long enough to measure its column, then the origin is selected
  // again because the move is not finished.
  if ((hscroll_ || movement_mode() == kKeepColumn) && selects(target)) {
    carry_ = carry_to(field_column());
    select_field(origin_);
  }
}

void RepeatConversation::page(std::uint16_t& action) {
  // The rows scroll first, since the choice of target below depends on what is then visible.
  scroll_repeat_group(ca::code_of(action), 0, 0);
  ConverseWaitState& wait = cells();
  std::int16_t target = 0;
  // A field already pending wins. Next comes the first visible field if the window scrolls by
  // repeat group, otherwise the first enterable one, and a result of 0 falls back to the origin.
  if (wait.next_field != 0) {
    target = wait.next_field;
  } else if (window_scroll_mode() == window_options::kScrollRepeat) {
    find_first_visible_field();
    target = wait.next_field;
  } else {
    target = first_enterable_repeat_field();
  }
  if (target == 0) target = origin_;
  data().put<cd::StartField>(target);
  moved_ = true;
  // The group's rows have taken the scroll, so the bit is cleared to keep the view from scrolling
  // as well.
  action = static_cast<std::uint16_t>(action & ~ca::kViewScroll);
  if (hscroll_ && selects(target)) {
    carry_ = carry_to(field_column());
    select_field(origin_);
  }
}

std::uint16_t RepeatConversation::run() {
  // Without a current repeat group the field is handled as an ordinary one.
  if (group().at == 0) return field_input();
  id_ = word<rf::Id>();
  hscroll_ = horizontal_scrolling_on(word<rf::HorizontalStep>());
  ConverseEngineState& e = engine();
  ConverseWaitState& wait = cells();
  // A cursor on the field's first column is moved along by the scrolled distance: column 10 and
  // position 3 give cursor 13 and a carry of 3.
  if (word<rf::HorizontalPosition>() != 0 && hscroll_ && e.cursor_column == field_column()) {
    carry_ = word<rf::HorizontalPosition>();
    e.cursor_column = static_cast<std::int16_t>(e.cursor_column + carry_);
  }
  position_at_entry();
  remember_step_position();
  if (word<rf::CurrentOccurrence>() == 0) set_word<rf::CurrentOccurrence>(1);
  // If the field selected above is outside this group, the loop never runs, and this flag turns
  // the result into a pending move to StartField.
  moved_ = true;
  origin_ = current_number();

  std::uint16_t action = 0;
  bool broke = false;
  bool highlighted = false;
  while (in_this_group(id_)) {
    moved_ = false;
    // The cursor is rebuilt from the current field at each step, so a carry must be set before the
    // next turn begins.
    e.cursor_row = field_row();
    e.cursor_column = static_cast<std::int16_t>(field_column() + carry_);
    carry_ = 0;
    const std::int16_t occurrence = field_occurrence();
    action = converse_one_field(id_, occurrence, highlighted);
    // The step may have selected other groups while it drew.
    if (select_repeat_group(id_) != 0) break;
    set_word<rf::CurrentOccurrence>(occurrence);
    const std::uint8_t code = ca::code_of(action);
    if (code != ca::kPageChange) {
      // The step may have ended in another field, so moves count from StartField. A page change
      // keeps the old origin and remembered position.
      origin_ = data().get<cd::StartField>();
      remember_step_position();
    }
    const std::int16_t w18 = data().get<cd::HorizontalPosition>();
    switch (code) {
      case ca::kPendingField:
        // A pending number may be negative; the sign is dropped, so -7 selects field 7.
        data().put<cd::StartField>(wait.next_field < 0 ? static_cast<std::int16_t>(-wait.next_field) : wait.next_field);
        if (hscroll_) carry_ = w18;
        break;
      case ca::kNextField:
      case ca::kAutoSkip:
      case ca::kCursorRight:
        data().put<cd::StartField>(next_tab_field(origin_));
        if (code == ca::kAutoSkip && movement_mode() == kKeepColumn) carry_ = carry_to(field_column());
        break;
      case ca::kPreviousField:
      case ca::kCursorLeft: {
        const std::int16_t previous = previous_tab_field(origin_);
        data().put<cd::StartField>(previous);
        // Moving left enters the previous field at its last character: a maximum length of 8 gives
        // a carry of 7.
        if (code == ca::kCursorLeft && selects(previous)) {
          carry_ = static_cast<std::int16_t>(field_maximum_length() - 1);
          select_field(origin_);
        }
        break;
      }
      case ca::kDown:
      case ca::kUp:
        // In a group of one row with several occurrences across, Up and Down have no row to go to,
        // so unless the movement mode is 0 the action is passed out.
        if (word<rf::Across>() > 1 && word<rf::Rows>() < 2 && movement_mode() != 0) {
          left_loop_ = true;
        } else {
          move_by_rows(code);
        }
        break;
      case ca::kPageUp:
      case ca::kPageDown: page(action); break;
      case ca::kPageLeft:
      case ca::kPageRight:
        // Without horizontal scrolling, these keys are treated like the other actions below.
        if (hscroll_) {
          scroll_repeat_group(code, 0, 0);
          action = static_cast<std::uint16_t>(action & ~ca::kViewScroll);
          carry_ = data().get<cd::HorizontalPosition>();
          break;
        }
        [[fallthrough]];
      default:
        // Actions of the field class are finished by the caller. Others stay in the loop, which
        // goes on with the field in StartField.
        if ((action & ca::kFieldClass) != 0) left_loop_ = true;
        break;
    }
    if (left_loop_) break;
    const std::int16_t reached = data().get<cd::StartField>();
    // This also makes the target current, which the loop condition and the row tests below rely
    // on.
    if (!selects(reached)) break;
    const bool ibm_skip = code == ca::kAutoSkip && (charset_mode() & kIbmAutoSkipRows) != 0;
    if (movement_mode() == kContinueRows || movement_mode() == kKeepColumn || ibm_skip) {
      continue_in_next_row(action, word<rf::CurrentOccurrence>(), origin_, moved_);
      // Continuing in the next row may have put another field in StartField, so it is selected
      // again.
      selects(data().get<cd::StartField>());
    }
    // The converse data holds the latest view. move_repeat_row writes its scroll there as well,
    // otherwise this copy would undo it.
    set_word<rf::FirstVisible>(data().get<cd::FirstVisible>());
    set_word<rf::HorizontalPosition>(data().get<cd::HorizontalPosition>());
    // In these two modes a tab that changes occurrence, or leaves the panel, goes out of the group
    // instead of on to the next row.
    if ((code == ca::kNextField || code == ca::kPreviousField) &&
        (field_occurrence() != occurrence || tab_move_result() == kTabLeftPanel) && in_this_group(id_) &&
        (movement_mode() == 0 || movement_mode() == kKeepColumn)) {
      broke = true;
      break;
    }
    if ((action & (ca::kEnds | ca::kReturnOnFieldExit)) != 0) break;
  }

  if (broke) {
    // StartField is set to the end of the group's run in the tab order, so a tab made from there
    // passes the remaining rows.
    data().put<cd::StartField>(ca::code_of(action) == ca::kNextField ? last_group_field_in_tab_run()
                                                                : first_group_field_in_tab_run());
  }
  // The row left current gets its highlight back, except on a page change, when its data is still
  // to be replaced.
  if (highlighted && ca::code_of(action) != ca::kPageChange && wait.key != ck::kPageChange && selects(origin_) &&
      highlighting_field_group() != 0) {
    show_group_members(1, word<rf::CurrentOccurrence>());
  }
  if (!broke) {
    const std::uint8_t code = ca::code_of(action);
    if (moved_) {
      // The action code is replaced but its other bits are kept. The target travels in next_field,
      // while StartField names the field the step was in.
      action = static_cast<std::uint16_t>((action & ~ca::kCodeMask) | ca::kPendingField);
      wait.next_field = data().get<cd::StartField>();
      data().put<cd::StartField>(origin_);
    } else if (code == ca::kNextField || code == ca::kPreviousField || code == ca::kAutoSkip) {
      // The engine makes the tab move from the field the step was in: it is made once.
      data().put<cd::StartField>(origin_);
    }
  }
  // The origin is current again on return in every case, even when a move is pending.
  select_field(origin_);
  return action;
}

}  // namespace

std::uint16_t converse_repeat_group(int entry) {
  RepeatConversation conversation(entry);
  return conversation.run();
}

}  // namespace wdx
