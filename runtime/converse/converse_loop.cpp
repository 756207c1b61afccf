/*
 * Runs the conversation of a panel in passes until an action ends it. Each pass settles the field
 * the cursor belongs to, or cursor mode when there is none, takes one step there, and turns the
 * resulting action into the next start field. The application's data and names areas carry both
 * the request and the answer, so several words are read on the way in and overwritten on the way
 * out. The current field, group and repeat group are shared selections that lookups change, so
 * code that still needs the earlier field must select it again.
 */
#include "runtime/converse/converse_loop.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/config/option_cache.h"
#include "runtime/converse/application_keys.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_events.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/cursor_view.h"
#include "runtime/converse/field_finding.h"
#include "runtime/converse/field_input.h"
#include "runtime/converse/key_translation.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_lookups.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_conversation.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_group_redraw.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/status_line.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_controls.h"

namespace wdx {

namespace {

namespace ca = converse_action;
namespace cd = converse_data;
namespace cn = converse_names;
namespace fb = field_base;
namespace fa = field_attributes;
namespace wf = window_fixed;
namespace wo = window_options;
namespace ck = converse_key;

using CursorMovement = LeField<std::uint8_t, 20>;  // panel options: 'v' up and down by position
constexpr std::uint8_t kVerticalMovement = 'v';
constexpr std::size_t kControlKeysText = 3;
constexpr std::uint8_t kHighlightRows = 'h';  // group Select type
constexpr std::uint8_t kGroupNotTabbedWithin = 'n';

ConverseArea data() { return runtime_context().converse.data_area(); }
ConverseArea names() { return runtime_context().converse.names_area(); }
template <typename Word>
std::int16_t w() {
  return data().get<Word>();
}
template <typename Word>
void set_w(std::int16_t value) {
  data().put<Word>(value);
}
// A names area too short for the byte reads as 0, and set_names_byte drops a write to it, so
// callers need no length test.
std::uint8_t names_byte(std::size_t offset) {
  const ConverseArea n = names();
  return n.reaches(offset + 1) ? n.at[offset] : 0;
}
void set_names_byte(std::size_t offset, std::uint8_t value) {
  const ConverseArea n = names();
  if (n.reaches(offset + 1)) n.at[offset] = value;
}

ConverseEngineState& engine() { return converse_layer_state().engine; }
ConverseWaitState& cells() { return converse_wait_state(); }

const CurrentPanel& panel() { return runtime_context().panel; }
std::uint8_t* panel_fixed_part() { return panel().block + panel().fixed; }
std::uint8_t panel_option(std::size_t offset) { return panel().block[panel().options + offset]; }

std::uint8_t* window_fixed_part() { return runtime_context().window.fixed; }
// Cursor mode lives in the window's options, not in the Conversation. Without options long enough
// to hold the byte the write is dropped, and in_cursor_mode answers false.
void set_no_field(std::uint8_t value) {
  const CurrentWindow& window = runtime_context().window;
  if (window.options != nullptr && window.options_length >= wo::NoField::end) wo::NoField::put(window.options, value);
}
bool in_cursor_mode() {
  const CurrentWindow& window = runtime_context().window;
  return window.options != nullptr && window.options_length >= wo::NoField::end && wo::NoField::get(window.options) != 0;
}

// Each entry is a two-byte field number, so an area of 10 bytes holds 5 entries. list_entry
// answers 0, no field, for an index past the end.
std::uint32_t list_count(ImageArea list) { return area_size(list) / 2; }
std::int16_t list_entry(ImageArea list, std::uint32_t index) {
  if (index >= list_count(list)) return 0;
  return get_i16le(panel().block + area_start(list) + 2 * index);
}

// Answers 0 when no field is current, so callers can use it as a test.
std::int16_t current_id() {
  const FieldPlace place = current_field_place();
  return place.own.at != 0 ? get<fb::Number>(place.own.s1) : 0;
}
std::int16_t field_row() { return get<fb::Row>(current_field_place().own.s1); }
std::int16_t field_column() { return get<fb::Column>(current_field_place().own.s1); }
std::int16_t field_repeat_group() { return get<fb::RepeatGroupId>(current_field_place().definition.s1); }
std::int16_t field_group() { return get<fb::GroupId>(current_field_place().definition.s1); }
std::uint8_t field_kind_letter() { return get<fa::ControlKind>(current_field_place().definition.s2); }
// Used as a test, but it also makes the field current on success. An id of 0 is refused without
// calling select_field, which leaves the current field alone.
bool selects(std::int16_t id) { return id != 0 && select_field(id) == 0; }

// A definition too short to hold a name yields blanks, so the target never keeps the name of an
// earlier field.
void copy_field_name(std::uint8_t* to) {
  if (to == nullptr) return;
  const FieldPlace place = current_field_place();
  const std::uint8_t* name = section_bytes(place.definition.s2);
  if (place.definition.s2.reaches(fa::Name::end)) {
    std::memcpy(to, name + fa::Name::offset, fa::Name::size);
  } else {
    std::memset(to, ' ', fa::Name::size);
  }
}

// Looked up on each call, so the repeat words follow whichever repeat group was selected last;
// select the group before reading or writing them.
RecordPlace current_repeat_record() { return record_place(runtime_context().repeat_group.record); }
template <typename Word>
std::int16_t repeat_word() {
  return get<Word>(current_repeat_record().s1);
}
template <typename Word>
void set_repeat_word(std::int16_t value) {
  put<Word>(current_repeat_record().s1, value);
}

bool grid_panel() { return (panel_options::Flags69::get(panel().block + panel().options) & panel_options::kGridPanel) != 0; }

// The panel's size in cells for the cursor in cursor mode.
struct PanelCells {
  std::int16_t width = 0, height = 0;
};
// The total size goes through a byte buffer because units_to_pixels_96 changes the two words in
// place. A total width of 0 makes both sizes come from Width and Height; the total height is not
// tested.
PanelCells panel_cells() {
  const std::uint8_t* fixed = panel_fixed_part();
  std::uint8_t words[4];
  put_i16le(words, panel_fixed::TotalWidth::get(fixed));
  put_i16le(words + 2, panel_fixed::TotalHeight::get(fixed));
  if (get_i16le(words) != 0) {
    if ((panel_options::Flags66::get(panel().block + panel().options) & panel_options::kSizeInHundredthsOfInch) != 0) {
      units_to_pixels_96(words, words + 2);
    }
    return {get_i16le(words), get_i16le(words + 2)};
  }
  return {panel_fixed::Width::get(fixed), panel_fixed::Height::get(fixed)};
}

}  // namespace

// The texts lie one after another, so the fourth begins after the lengths of the first three:
// lengths 4, 10 and 6 put it at offset 20. It counts as having no keys when it is empty, when its
// first word does not fit in the texts, or when that word is 0. A panel without an image answers 1
// as well.
int panel_has_no_control_keys() {
  if (panel().block == nullptr || !panel().has_image) return 1;
  const PanelRecordView view = view_panel_record(panel().block + panel().record);
  std::size_t start = 0;
  for (std::size_t i = 0; i < kControlKeysText; ++i) start += view.text_length(i);
  const std::size_t length = view.text_length(kControlKeysText);
  if (length == 0) return 1;
  if (start + 2 > view.texts_length) return 1;
  return get_i16le(view.texts + start) == 0 ? 1 : 0;
}

namespace {

// One conversation of converse_panel.
class Conversation {
 public:
  std::int16_t run();
  // Takes the place of start: the flags come from the caller and not from the data area, and the
  // engine's cursor cell stays as it was.
  void prepare_for(std::uint16_t mode_flags, bool first) {
    mode_flags_ = mode_flags;
    first_ = first;
    prepare_field();
  }

 private:
  void start();
  void prepare_field();
  std::uint16_t cursor_step();
  std::uint16_t field_step();
  void bring_occurrence_into_view();
  std::uint16_t after_field_step(std::uint16_t action);
  void refresh_current_field_words(std::uint16_t action);
  std::uint16_t field_move(std::uint16_t action);
  bool ending(std::uint16_t action);
  // The flag makes run choose cursor_step, and clearing the field keeps later code from reading
  // the one that was current before.
  void cursor_mode_here() {
    set_no_field(1);
    clear_current_field();
  }

  // The start flags hold for the first pass only; run zeroes them so that later passes do not go
  // back to the caller's start cell.
  std::uint16_t mode_flags_ = 0;
  // The scroll request, from the application or raised by bring_occurrence_into_view; it lasts for
  // one pass.
  std::int16_t repeat_mode_ = 0;
  bool first_ = true;
  // When set, run stops after the first prepare_field, before any event is read.
  bool position_only_ = false;
};

void Conversation::start() {
  ConverseEngineState& e = engine();
  e.cursor_row = 0;
  e.cursor_column = 0;
  mode_flags_ = static_cast<std::uint16_t>(w<cd::ModeFlags>());
  e.converse_mode_flags = mode_flags_;
  if ((mode_flags_ & cd::kStartAtCursorCell) != 0) {
    const bool captured = capture_is_for_this_window() != 0;
    const std::int16_t row = w<cd::CursorRow>(), column = w<cd::CursorColumn>();
    // A negative start row or column is ignored unless this window holds the mouse capture: -1
    // without capture leaves the cursor at 0, with capture it is taken as it stands.
    if (row >= 0 || captured) e.cursor_row = row;
    if (column >= 0 || captured) e.cursor_column = column;
  }
  repeat_mode_ = w<cd::ScrollRequest>();
  first_ = true;
  const std::uint8_t wait = names_byte(cn::WaitMode::offset);
  position_only_ = wait == converse_wait_mode::kPositionOnly ||
                   (wait == converse_wait_mode::kNormal && panel_has_no_control_keys() != 0);
}

// The field the cursor belongs to on this pass, or cursor mode.
void Conversation::prepare_field() {
  ConverseEngineState& e = engine();
  const PanelGrid grid = panel_grid();
  // Cleared first, so that each pass decides on cursor mode afresh.
  set_no_field(0);
  bool cursor_mode = false;
  if (list_count(ImageArea::tab_order) == 0 || capture_is_for_this_window() != 0 ||
      (mode_flags_ & cd::kStartInCursorMode) != 0) {
    cursor_mode = true;
  } else {
    std::int16_t w1 = w<cd::StartField>();
    bool done = false;
    if ((mode_flags_ & cd::kStartAtCursorCell) != 0) {
      // The cursor is relative to the panel origin; the search takes window cells.
      const std::int16_t hit = find_field_at(static_cast<std::int16_t>(grid.origin_row + e.cursor_row),
                                             static_cast<std::int16_t>(grid.origin_column + e.cursor_column), 0);
      // A display-only hit is not accepted: the choice falls through to the start words below. An
      // accepted hit skips them, so the cursor keeps the cell it was given and does not jump to
      // the start of the field.
      if (hit != 0 && get_entry_protection() != static_cast<char>(fa::kDisplayOnly)) {
        set_w<cd::StartField>(hit);
        done = true;
      }
    }
    if (!done) {
      // Without a start field the other start words are tried in order: tab position, field
      // number, then name. Both numbers count from 1, so tab position 3 takes entry 2 of the list.
      // A number out of range is passed over and the next word gets its turn.
      if (w1 == 0) {
        const std::int16_t w3 = w<cd::StartTabPosition>(), w2 = w<cd::StartFieldNumber>();
        const std::uint8_t* name = names().bytes<cn::StartFieldName>();
        if (w3 >= 1 && static_cast<std::uint32_t>(w3) <= list_count(ImageArea::tab_order)) {
          w1 = list_entry(ImageArea::tab_order, static_cast<std::uint32_t>(w3 - 1));
        } else if (w2 >= 1 && static_cast<std::uint32_t>(w2) <= list_count(ImageArea::field_order)) {
          w1 = list_entry(ImageArea::field_order, static_cast<std::uint32_t>(w2 - 1));
        } else if (name != nullptr && name[0] > ' ') {
          w1 = find_field_by_name(name);
        }
      }
      std::uint32_t search_start = 0;
      if (w1 != 0) {
        if (!selects(w1)) {
          w1 = 0;
        } else {
          char protection = 0;
          const std::int16_t w4 = w<cd::StartOccurrence>();
          // With this wait mode and an 'x' the protection is not looked up, so the cursor can be
          // positioned on a display-only field too.
          if (names_byte(cn::WaitMode::offset) == converse_wait_mode::kPositionOnly &&
              names_byte(cn::CursorShow::offset) == 'x') {
            // 0 stands for a field that may be entered, which skips the refusal below.
            protection = 0;
          } else if (field_repeat_group() != 0 && first_ && w4 != 0) {
            // The occurrence asked for may be protected differently from the one on the screen, so
            // its own protection decides. Greyed is treated as display-only here, so that one test
            // below covers both.
            protection = get_field_protection(w4);
            if (protection == static_cast<char>(fa::kGreyed)) protection = static_cast<char>(fa::kDisplayOnly);
          } else {
            protection = get_entry_protection();
          }
          // A display-only start field is refused, except in a repeat group when it is the very
          // field a pending move names.
          if (protection == static_cast<char>(fa::kDisplayOnly) &&
              (field_repeat_group() == 0 || w1 != cells().next_field)) {
            // The tab position counts from 1 and the list from 0, so the search begins just after
            // the refused field: position 4 is entry 3, and the search starts at entry 4. A
            // negative position starts it at the top.
            search_start = static_cast<std::uint32_t>(std::max(0, field_tab_position(w1)));
            w1 = 0;
          }
        }
      }
      if (w1 == 0) {
        const std::uint32_t count = list_count(ImageArea::tab_order);
        // Selecting comes before the protection test because get_entry_protection looks at the
        // current field. Entries that cannot be selected are passed over, and 0 means that none
        // was found.
        auto search = [&](std::uint32_t from) {
          for (std::uint32_t i = from; i < count; ++i) {
            const std::int16_t id = list_entry(ImageArea::tab_order, i);
            if (selects(id) && get_entry_protection() != static_cast<char>(fa::kDisplayOnly)) return id;
          }
          return std::int16_t{0};
        };
        w1 = search(search_start);
        // Wraps round to the start of the order, so the fields before the refused one are also
        // tried.
        if (w1 == 0 && search_start > 0) w1 = search(0);
      }
      if (w1 != 0 && selects(w1)) {
        set_w<cd::StartField>(w1);
        e.cursor_row = field_row();
        e.cursor_column = field_column();
        // The flag has to stand alone, not merely be set among others. A field in column 10 and a
        // cursor word of 3 give column 13; on later passes the flags are 0 and the cursor goes to
        // the first column.
        if (mode_flags_ == cd::kColumnInField) {
          e.cursor_column = static_cast<std::int16_t>(e.cursor_column + w<cd::CursorColumn>());
        }
      } else {
        // No field can take the cursor, so it goes to the first cell of the view. FirstRow is a
        // window cell, and taking off the origin makes it relative to the panel: row 12 with an
        // origin of 2 is 10.
        set_w<cd::StartField>(0);
        cursor_mode = true;
        const std::uint8_t* window = window_fixed_part();
        if (window != nullptr) {
          e.cursor_row = static_cast<std::int16_t>(wf::FirstRow::get(window) - grid.origin_row);
          e.cursor_column = static_cast<std::int16_t>(wf::FirstColumn::get(window) - grid.origin_column);
        }
      }
    }
  }
  if (cursor_mode) {
    cursor_mode_here();
    // The scroll takes window cells, so the origin is added back to the cursor's panel-relative
    // cell.
    scroll_to_position(static_cast<std::int16_t>(grid.origin_row + e.cursor_row),
                       static_cast<std::int16_t>(grid.origin_column + e.cursor_column), 0, nullptr, 0, 0);
  }
}

std::uint16_t Conversation::cursor_step() {
  ConverseEngineState& e = engine();
  show_field_status_text(0, -1);
  set_focus_to_panel();
  std::int16_t key = read_converse_event();
  // Drops any selection left by the wait, so translation runs with no current field, as cursor
  // mode requires.
  clear_current_field();
  const std::uint16_t action = translate_converse_key(key, converse_key_context(true));
  set_w<cd::EndingKey>(key);
  // Stored after translation, which still had to see the key of the step before.
  converse_layer_state().loop.previous_key = key;
  const std::uint8_t code = ca::code_of(action);
  if ((action & ca::kCursorClass) != 0) {
    // Arrow moves stop at the panel's edges: with a width of 80 the last column is 79. A mouse
    // cell is taken as it comes, without these limits.
    const PanelCells size = panel_cells();
    if (code == ca::kCursorLeft && e.cursor_column > 0) --e.cursor_column;
    if (code == ca::kCursorRight && e.cursor_column < size.width - 1) ++e.cursor_column;
    if (code == ca::kUp && e.cursor_row > 0) --e.cursor_row;
    if (code == ca::kDown && e.cursor_row < size.height - 1) ++e.cursor_row;
    if (code == ca::kMouseCell) {
      e.cursor_row = mouse_cell_row();
      e.cursor_column = mouse_cell_column();
    }
    return action;
  }
  if (code == ca::kPendingField) {
    // Nothing is current in cursor mode: the field the move names gives the cell.
    if (selects(static_cast<std::int16_t>(std::abs(cells().next_field)))) {
      e.cursor_row = field_row();
      e.cursor_column = field_column();
      clear_current_field();
    }
  }
  if ((action & ca::kViewScroll) != 0) {
    scroll_window_view(code, 0);
    const PanelGrid grid = panel_grid();
    // The cursor follows the scrolled view. Left at its old cell, it could make the next
    // prepare_field scroll straight back to it.
    if (const std::uint8_t* window = window_fixed_part()) {
      e.cursor_row = static_cast<std::int16_t>(wf::FirstRow::get(window) - grid.origin_row);
      e.cursor_column = static_cast<std::int16_t>(wf::FirstColumn::get(window) - grid.origin_column);
    }
  }
  return action;
}

// Repeat-group word 17 and the view follow the occurrence asked for in w4.
void Conversation::bring_occurrence_into_view() {
  const std::int16_t id = current_id();
  // Stays 0 unless this is the first pass and the field's group highlights rows; then it holds the
  // row that must be shown again once the current row has moved.
  std::int16_t remembered = 0;
  if (first_ && field_group() != 0 && find_group(field_group()) == 0 &&
      get<group_attributes::SelectType>(record_place(runtime_context().group.record).s2) == kHighlightRows) {
    remembered = repeat_word<repeat_fixed::CurrentOccurrence>();
  }
  const std::int16_t before = repeat_word<repeat_fixed::CurrentOccurrence>();
  std::int16_t w4 = w<cd::StartOccurrence>();
  // With rows 11 to 15 in view (f = 10, v = 5, h = 1), occurrence 8 scrolls to a first visible of
  // 7 and row 1, occurrence 13 is already in view as row 3, and occurrence 40 scrolls to 35 and
  // row 5. In each case first visible plus row gives the occurrence back. A request of 0 or less
  // leaves the current row alone.
  if (w4 > 0) {
    const int f = repeat_word<repeat_fixed::FirstVisible>();
    const int v = repeat_word<repeat_fixed::VisibleRows>();
    // At least one across, so a stored 0 cannot reduce the visible count v * h to nothing.
    const int h = std::max<int>(1, repeat_word<repeat_fixed::Across>());
    const int r = repeat_word<repeat_fixed::Rows>();
    if (w4 <= f) {
      set_w<cd::FirstVisible>(static_cast<std::int16_t>(w4 - 1));
      set_repeat_word<repeat_fixed::CurrentOccurrence>(1);
      repeat_mode_ = cd::kSetScrollPosition;
    } else if (w4 <= f + v * h) {
      set_repeat_word<repeat_fixed::CurrentOccurrence>(static_cast<std::int16_t>(w4 - f));
    } else {
      // A request past the end is cut to the last occurrence, and the start word is corrected to
      // match: 120 of 100 rows becomes 100.
      w4 = static_cast<std::int16_t>(std::min(static_cast<int>(w4), r * h));
      set_w<cd::StartOccurrence>(w4);
      set_w<cd::FirstVisible>(static_cast<std::int16_t>(w4 - v * h));
      set_repeat_word<repeat_fixed::CurrentOccurrence>(static_cast<std::int16_t>(v * h));
      repeat_mode_ = cd::kSetScrollPosition;
    }
  }
  if (remembered != 0 && repeat_word<repeat_fixed::CurrentOccurrence>() != before) show_group_members(0, remembered);
  // The position words flow in one of two directions: a scroll request carries them into the
  // repeat group, and otherwise the group's own position is reported to the application. The
  // redraw is skipped when neither position differs.
  if (repeat_mode_ == cd::kSetScrollPosition) {
    const std::int16_t w16 = w<cd::FirstVisible>(), w18 = w<cd::HorizontalPosition>();
    if (w16 != repeat_word<repeat_fixed::FirstVisible>() || w18 != repeat_word<repeat_fixed::HorizontalPosition>()) {
      set_repeat_word<repeat_fixed::FirstVisible>(w16);
      set_repeat_word<repeat_fixed::HorizontalPosition>(w18);
      redraw_repeat_group(2);
      // The redraw may leave another field current, so the field of this step is selected again.
      selects(id);
    }
  } else {
    set_w<cd::FirstVisible>(repeat_word<repeat_fixed::FirstVisible>());
    set_w<cd::HorizontalPosition>(repeat_word<repeat_fixed::HorizontalPosition>());
  }
}

std::uint16_t Conversation::field_step() {
  const std::int16_t id = current_id();
  if (first_) show_field_status_text(1, id);
  engine().edit_mode = converse_edit_mode::kModeUndecided;
  // The repeat group is tried before the group and the group before the single field, so a field
  // that has both is run by its repeat group. If the repeat group cannot be selected, the step
  // falls through to the next kind.
  if (const std::int16_t group = field_repeat_group(); group != 0 && select_repeat_group(group) == 0) {
    bring_occurrence_into_view();
    // Bringing the occurrence into view looks up groups and may redraw, so the field is made
    // current again before the repeat group takes over.
    selects(id);
    return converse_repeat_group(first_ ? 1 : 0);
  }
  if (const std::int16_t group = field_group(); group != 0 && find_group(group) == 0) {
    return converse_field_group();
  }
  // For a system entry this request gives the two position words another meaning: they are the
  // ends of the text selection. That is done on the first pass only, so a selection changed later
  // is not put back.
  if (first_ && w<cd::ScrollRequest>() == cd::kSelectCharacters && field_kind_letter() == field_kind::kSystemEntry) {
    set_edit_selection(w<cd::FirstVisible>(), w<cd::HorizontalPosition>());
  }
  return field_input();
}

std::uint16_t Conversation::after_field_step(std::uint16_t action) {
  const bool ncs = option_ncs() != 0;
  if ((action & ca::kViewScroll) != 0) {
    scroll_window_view(ca::code_of(action), 0);
    // Zeroed so that a value after find_first_visible_field can only come from that search.
    cells().next_field = 0;
    if (!ncs) {
      find_first_visible_field();
      if (cells().next_field != 0) {
        // Only the code byte is replaced, so flags such as the one that ends the conversation
        // survive and field_move takes the found field.
        action = static_cast<std::uint16_t>((action & ~ca::kCodeMask) | ca::kPendingField);
      } else {
        // No field is in view. The flag stays up over the following passes until run lowers it at
        // the end.
        engine().no_auto_scroll = 1;
      }
    } else {
      // The 's' marks that the view was scrolled away from the field; the next step that does not
      // scroll takes it off again.
      set_names_byte(cn::CursorShow::offset, 's');
    }
  } else if (ncs && names_byte(cn::CursorShow::offset) == 's') {
    set_names_byte(cn::CursorShow::offset, 0);
  }
  const std::uint8_t code = ca::code_of(action);
  const std::uint8_t kind = field_kind_letter();
  const bool button = kind == field_kind::kPushButton || kind == field_kind::kPicture;
  const bool right_click_on_field = code == ca::kRightClick && engine().right_click_field != 0;
  // A push button or picture normally leaves the end words describing the field before it. They
  // are refreshed for it only when the conversation returns on field exit, on a right click that
  // hit a field, or on a window switch.
  if (!button || (action & ca::kReturnOnFieldExit) != 0 || right_click_on_field || code == ca::kWindowSwitch) {
    refresh_current_field_words(action);
  }
  return field_move(action);
}

// w5 to w8, w13, w14, w17 and names 38-67 describe the field of the step.
void Conversation::refresh_current_field_words(std::uint16_t action) {
  const bool right_click = ca::code_of(action) == ca::kRightClick;
  // A right click may lie on a field other than the start field, so the clicked one is made
  // current and the words below describe it. The start field is selected again at the end.
  if (right_click && selects(engine().right_click_field) && field_repeat_group() != 0 &&
      select_repeat_group(field_repeat_group()) == 0) {
    set_w<cd::InputFirstVisible>(repeat_word<repeat_fixed::FirstVisible>());
    set_w<cd::EndOccurrence>(get<fb::Occurrence>(current_field_place().own.s1));
  }
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return;
  std::int16_t w5 = current_id();
  // Brings the order position up to date before it is read on the next line.
  update_field_order_index();
  set_w<cd::EndFieldNumber>(get<fb::OrderPosition>(current_field_place().own.s1));
  set_w<cd::EndTabPosition>(static_cast<std::int16_t>(field_tab_position(w5)));
  if (field_repeat_group() == 0) {
    set_w<cd::EndOccurrence>(0);
    // While characters are being selected in a system entry this word belongs to the selection, so
    // it is not reset.
    if (!(w<cd::ScrollRequest>() == cd::kSelectCharacters && field_kind_letter() == field_kind::kSystemEntry)) {
      set_w<cd::InputFirstVisible>(0);
    }
  } else {
    // The word comes in as the row within the visible part and goes out as the occurrence in the
    // whole group: row 3 with 10 rows scrolled off becomes 13, and a row of 0 counts as 1. Running
    // this twice for one step would add the scroll position twice.
    std::int16_t w8 = std::max<std::int16_t>(w<cd::EndOccurrence>(), 1);
    // Later occurrences have field numbers of their own; the application is told the master's
    // number together with the occurrence.
    if (get<fb::Occurrence>(place.own.s1) > 1) w5 = get<fb::Master>(place.own.s1);
    w8 = static_cast<std::int16_t>(w8 + w<cd::InputFirstVisible>());
    set_w<cd::EndOccurrence>(w8);
  }
  set_w<cd::EndField>(w5);
  // Reads the application's word, not mode_flags_, which is 0 after the first pass, so the column
  // stays relative to the field for the whole conversation.
  if (w<cd::ModeFlags>() == cd::kColumnInField) {
    set_w<cd::FieldRow>(0);
    set_w<cd::FieldColumn>(static_cast<std::int16_t>(engine().cursor_column - field_column()));
  } else {
    set_w<cd::FieldRow>(field_row());
    set_w<cd::FieldColumn>(field_column());
  }
  copy_field_name(names().bytes<cn::EndFieldName>());
  // field_move takes the current field as the one being left, so the start field and its repeat
  // group are put back.
  if (right_click && selects(w<cd::StartField>()) && field_repeat_group() != 0) {
    select_repeat_group(field_repeat_group());
  }
}

std::uint16_t Conversation::field_move(std::uint16_t action) {
  const std::int16_t left = current_id();
  std::int16_t w1 = w<cd::StartField>();
  switch (ca::code_of(action)) {
    case ca::kPendingField: {
      // The pending field may be stored negative; only its size names the field.
      w1 = static_cast<std::int16_t>(std::abs(cells().next_field));
      // Bit 2 makes a move by the next-field key return on field exit. Bit 1 keeps the cursor in
      // the field it was in and takes that return back, so with both bits set (3) only a field
      // with protection 'p' and program control 's' both moves and returns.
      const std::int16_t noj = option_noj();
      if (noj != 0 && w<cd::EndingKey>() == ck::kNextField) {
        if ((noj & 2) != 0) action |= ca::kReturnOnFieldExit;
        const FieldPlace place = current_field_place();
        const bool protected_select = place.own.at != 0 && get<fa::Protection>(place.definition.s2) == 'p' &&
                                      get<fa::ProgramControl>(place.definition.s2) == 's';
        if ((noj & 1) != 0 && !protected_select) {
          w1 = w<cd::EndField>();
          action &= static_cast<std::uint16_t>(~ca::kReturnOnFieldExit);
        }
      }
      break;
    }
    case ca::kNextField:
    case ca::kAutoSkip:
    case ca::kPreviousField: {
      const bool previous = ca::code_of(action) == ca::kPreviousField;
      // Read before the move, because the test for entering another group needs the group being
      // left.
      const std::int16_t group_left = left != 0 ? field_group() : 0;
      w1 = previous ? previous_tab_field(w1) : next_tab_field(w1);
      // Tells how the tab move just made came out: 1 also returns on field exit, and 2 becomes a
      // window switch. It has to be read before another tab move is made.
      const int result = tab_move_result();
      if (result == 1) action |= ca::kReturnOnFieldExit;
      if (result == 2) {
        set_w<cd::EndingKey>(ck::kPanelSwitch);
        // Replaces the whole word, so no flag of the tab key remains beside the switch.
        action = ca::kEnds | ca::kWindowSwitch;
      }
      // Going backwards into a group that is not tabbed within would land on its last member, so
      // group_member_changed chooses the member. A move inside the same group is left as it is.
      if (previous && result == 0 && panel().groups_size != 0 && selects(w1)) {
        const std::int16_t group = field_group();
        if (group != 0 && group != group_left && find_group(group) == 0 &&
            get<group_attributes::TabWithin>(record_place(runtime_context().group.record).s2) ==
                kGroupNotTabbedWithin) {
          w1 = group_member_changed();
        }
        // The look at the target made it current; the field being left is selected again, since
        // ending compares its repeat group with the target's.
        selects(w<cd::EndField>());
      }
      break;
    }
    case ca::kFirstField: w1 = list_entry(ImageArea::tab_order, 0); break;
    case ca::kLastField: {
      const std::uint32_t count = list_count(ImageArea::tab_order);
      if (count != 0) w1 = list_entry(ImageArea::tab_order, count - 1);
      break;
    }
    case ca::kUp:
    case ca::kDown:
      // Without this panel option the up and down keys leave the start field as it is.
      if (panel_option(CursorMovement::offset) == kVerticalMovement) {
        const ConverseEngineState& e = engine();
        w1 = ca::code_of(action) == ca::kUp ? nearest_field_above(e.cursor_row, e.cursor_column)
                                            : nearest_field_below(e.cursor_row, e.cursor_column);
      }
      break;
    default:
      break;
  }
  set_w<cd::StartField>(w1);
  return action;
}

// The ending words; true when the conversation goes on.
bool Conversation::ending(std::uint16_t action) {
  ConverseEngineState& e = engine();
  const PanelGrid grid = panel_grid();
  const std::uint8_t code = ca::code_of(action);
  const std::int16_t key = w<cd::EndingKey>();
  bool go_on = false;
  set_w<cd::EndingValue>(0);
  // Taken and cleared at every ending, whatever its cause, so a later page change cannot report an
  // earlier asker.
  const std::int16_t rows_asked_by = std::exchange(converse_state().rows_asked_by, std::int16_t{0});
  if ((action & ca::kReturnOnFieldExit) != 0) {
    // The key that caused the exit moves to the ending value and the field-exit key takes its
    // place; return on entry keeps its own key, with a value of 0.
    if (key != ck::kReturnOnEntry) {
      set_w<cd::EndingValue>(key);
      set_w<cd::EndingKey>(ck::kReturnOnFieldExit);
    }
  } else {
    const auto event_value = static_cast<std::int16_t>(cells().event_value);
    switch (code) {
      case ca::kMenuCommand: set_w<cd::EndingValue>(event_value); break;
      case ca::kWindowSwitch: {
        // Must come before the window is read, because the panel name and the start words are
        // meant for the window switched to.
        reselect_window_panel();
        const CurrentWindow& window = runtime_context().window;
        if (std::uint8_t* name = names().bytes<cn::PanelName>(); name != nullptr && window.options != nullptr) {
          std::memcpy(name, wo::PanelName::at(window.options), cn::PanelName::size);
        }
        // Without a pending field all four start words are emptied. Otherwise the next
        // conversation would look for the old panel's field by number, position or name.
        if (cells().next_field != 0) {
          set_w<cd::StartField>(static_cast<std::int16_t>(std::abs(cells().next_field)));
        } else {
          set_w<cd::StartField>(0);
          set_w<cd::StartFieldNumber>(0);
          set_w<cd::StartTabPosition>(0);
          if (std::uint8_t* name = names().bytes<cn::StartFieldName>()) std::memset(name, 0, cn::StartFieldName::size);
        }
        const std::int16_t previous = converse_layer_state().loop.previous_key;
        // The key of the step before is tested as well, so a menu choice still reports its item
        // when the ending key is a different one.
        if (key == ck::kMenuCommand || previous == ck::kMenuCommand) {
          // A close request is reported only if the application's key verdict for it is not 0.
          set_w<cd::EndingValue>(event_value);
        } else if (key == key_events::kCloseRequest && application_key_verdict(key_events::kCloseRequest, 2) != 0) {
          set_w<cd::EndingValue>(key_events::kCloseRequest);
        }
        break;
      }
      case ca::kPageChange:
        if (cells().next_field != 0) set_w<cd::StartField>(static_cast<std::int16_t>(std::abs(cells().next_field)));
        // The program learns whose rows to supply.
        set_w<cd::EndingValue>(rows_asked_by);
        break;
      case ca::kButtonKey: set_w<cd::EndingValue>(event_value); break;
      case ca::kCustomEvent: {
        const std::int16_t value = custom_control_query(event_value, e.button_key, names().bytes<cn::ControlValue>());
        set_w<cd::EndingValue>(value);
        break;
      }
      case ca::kValidationFailed: set_w<cd::EndingKey>(ck::kValidationFailed); break;
      default: break;
    }
    const bool report_cell = code == ca::kRightClick ||
                             (key == ck::kNextField && (w<cd::ModeFlags>() & cd::kReportClickCell) != 0) ||
                             key == ck::kTrayIcon || key == ck::kFrameReleased;
    if (report_cell) {
      set_w<cd::FieldRow>(static_cast<std::int16_t>(e.mouse_y / grid.cell_height - grid.origin_row));
      set_w<cd::FieldColumn>(static_cast<std::int16_t>(e.mouse_x / grid.cell_width - grid.origin_column));
      if (key == ck::kTrayIcon || key == ck::kFrameReleased) set_w<cd::EndingValue>(event_value);
    }
  }
  if (grid_panel()) {
    // A frame released on a grid resizes its column; the conversation goes on.
    resize_grid_column(w<cd::EndingKey>());
    if (w<cd::EndingKey>() == ck::kFrameReleased) go_on = true;
  }

  const std::int16_t w1 = w<cd::StartField>();
  if (!in_cursor_mode() && w1 != 0) {
    // Read before the target is selected. After a window switch, or with no current field, it is
    // 0, so no repeat group counts as the one being left.
    const std::int16_t group_left = code == ca::kWindowSwitch || current_id() == 0 ? 0 : field_repeat_group();
    if (selects(w1)) {
      e.cursor_row = field_row();
      e.cursor_column = field_column();
      update_field_order_index();
      set_w<cd::StartFieldNumber>(get<fb::OrderPosition>(current_field_place().own.s1));
      set_w<cd::StartTabPosition>(static_cast<std::int16_t>(field_tab_position(w1)));
      copy_field_name(names().bytes<cn::StartFieldName>());
      const FieldPlace place = current_field_place();
      const std::int16_t group = field_repeat_group();
      std::int16_t w4 = 0;
      if (group != 0 && select_repeat_group(group) == 0) {
        // The target's own row counts when the move stayed in the repeat group, when the group has
        // a movement mode, or when a field was named directly. Any other arrival goes to the
        // group's current row. Row 3 with 10 rows scrolled off gives start occurrence 13.
        const bool own_place = group == group_left ||
                               get<repeat_type::MovementMode>(current_repeat_record().s2) != 0 ||
                               code == ca::kPendingField || code == ca::kWindowSwitch;
        w4 = own_place ? get<fb::Occurrence>(place.own.s1) : repeat_word<repeat_fixed::CurrentOccurrence>();
        if (w4 == 0) w4 = 1;
        // As with the end words, a later occurrence is reported under its master, and the
        // occurrence word tells which one is meant.
        if (w4 > 1 && get<fb::Occurrence>(place.own.s1) > 1) set_w<cd::StartField>(get<fb::Master>(place.own.s1));
        w4 = static_cast<std::int16_t>(w4 + repeat_word<repeat_fixed::FirstVisible>());
      }
      set_w<cd::StartOccurrence>(w4);
      // Selecting the repeat group may have moved the current field, so the target is made current
      // again.
      selects(w1);
      const std::int16_t ended_by = w<cd::EndingValue>();
      // For a field of usage 'i', leaving by Enter or by the target's help key does not return to
      // the program: the words are written, but the loop runs on.
      if (get<fa::Usage>(place.definition.s2) == 'i' && w<cd::EndingKey>() == ck::kReturnOnFieldExit &&
          (ended_by == ck::kEnter || ended_by == get<fb::HelpKey>(place.own.s1))) {
        go_on = true;
      }
    }
  }
  // Written even when the conversation goes on, so the words match the engine's cursor cell.
  set_w<cd::CursorRow>(e.cursor_row);
  set_w<cd::CursorColumn>(e.cursor_column);
  return go_on;
}

std::int16_t Conversation::run() {
  start();
  std::uint16_t action = 0;
  for (;;) {
    prepare_field();
    // The start words and the cursor cell are already settled at this point, but ending is not
    // called and the caller gets 0.
    if (position_only_) {
      action = 0;
      break;
    }
    if (in_cursor_mode()) {
      action = cursor_step();
    } else {
      action = after_field_step(field_step());
    }
    // Return on field exit ends the conversation even without kEnds. ending has the last word,
    // since it can ask for another pass after writing its words.
    const bool ends = (action & (ca::kEnds | ca::kReturnOnFieldExit)) != 0;
    if (ends && !ending(action)) break;
    // What the application asked for applies to the first pass only. Left standing, the flags and
    // the scroll request would undo the user's moves on each later pass.
    mode_flags_ = 0;
    engine().converse_mode_flags = 0;
    repeat_mode_ = 0;
    first_ = false;
  }
  // Both ways out of the loop pass here, so neither the scroll flag nor the caret position
  // outlives the conversation.
  engine().no_auto_scroll = 0;
  forget_converse_caret();
  return static_cast<std::int16_t>(action);
}

}  // namespace

std::int16_t converse_panel() {
  const RuntimeContext& context = runtime_context();
  // Without a panel image or a data area there is nothing to converse with: the answer is a plain
  // end, and no word is written.
  if (context.panel.block == nullptr || !context.panel.has_image || context.converse.data == nullptr) {
    return static_cast<std::int16_t>(ca::kEnds);
  }
  Conversation conversation;
  return conversation.run();
}

void prepare_converse_field(std::uint16_t mode_flags, bool first) {
  const RuntimeContext& context = runtime_context();
  // Under the same conditions as in converse_panel nothing is prepared, and the caller is not
  // told.
  if (context.panel.block == nullptr || !context.panel.has_image || context.converse.data == nullptr) return;
  Conversation conversation;
  conversation.prepare_for(mode_flags, first);
}

}  // namespace wdx
