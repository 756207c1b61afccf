// Settled here where the text leaves room: the insert key toggles the insert state here, as
// key translation leaves it alone; a click counts as in the field when its cell lies on the
// field's row within its width; a move at the left edge of the first member of a field group, or
// at the right edge of the last of its run, stays in the field; the cursor report after editing
// records a request of kind -3 with no run.
#include "runtime/converse/entry_field_editor.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/common/converse_block.h"
#include "runtime/config/option_cache.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/converse_events.h"
#include "runtime/converse/entry_edit_round.h"
#include "runtime/converse/field_finding.h"
#include "runtime/converse/field_groups.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/field_value_display.h"
#include "runtime/converse/input_validation.h"
#include "runtime/converse/kept_input.h"
#include "runtime/converse/key_translation.h"
#include "runtime/converse/occurrence_state.h"
#include "runtime/converse/stored_input.h"
#include "runtime/converse/text_flow.h"
#include "runtime/model/edit_mask.h"
#include "runtime/model/field_colours.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/mask_display.h"
#include "runtime/model/field_values.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_text_shift.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/caret.h"
#include "runtime/window/drawing_services.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_focus.h"
#include "runtime/window/message_pump.h"
#include "runtime/window/panel_mouse.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace ca = converse_action;

// Panel option bytes.
constexpr std::size_t kCursorSkipByte = 18, kCursorShowByte = 19, kBlankNumericsByte = 22;
// Attribute bits.
constexpr std::uint8_t kRefreshOnlyOnChange = 0x80;  // byte 48
constexpr std::uint8_t kBlankIfZeroBlanks = 4;      // ?IBM: the blank-if-zero field keeps it
// Names byte 103 asks for a caret shape; 's' for none of its own.
constexpr std::uint8_t kCaretSelectionLetter = 's';
constexpr std::uint16_t kStartAtCursorColumn = 2;  // ConverseData word 10
constexpr std::int16_t kPfkBlockCaret = 2;

const CurrentPanel& panel() { return runtime_context().panel; }

std::uint8_t panel_option(std::size_t offset) {
  if (panel().block == nullptr || !panel().has_image) return 0;
  const PanelRecordView view = view_panel_record(panel().block + panel().record);
  return offset < view.options_length ? view.options[offset] : 0;
}

std::int16_t panel_fixed_word(std::size_t offset) {
  if (panel().block == nullptr || !panel().has_image) return 0;
  const PanelRecordView view = view_panel_record(panel().block + panel().record);
  return offset + 2 <= view.fixed_length ? static_cast<std::int16_t>(view.fixed[offset] | (view.fixed[offset + 1] << 8))
                                         : 0;
}

std::uint8_t attribute(std::size_t offset) { return section_byte(current_field_place().definition.s2, offset); }

bool is_set(std::uint8_t letter) { return letter != 0 && letter != ' '; }

std::string expanded_mask() {
  std::size_t length = 0;
  const char* mask = field_edit_mask(length);
  if (mask == nullptr || length == 0) return {};
  char expanded[kExpandedMaskSize] = {};
  const std::size_t n = expand_edit_mask(mask, length, expanded, sizeof expanded);
  return std::string(expanded, std::min(n, sizeof expanded));
}

bool is_date_field() { return get<fa::DataType>(current_field_place().definition.s2) == 'd'; }
bool is_numeric_field() { return get<fa::DataType>(current_field_place().definition.s2) == 'n'; }
bool has_special_format() { return get<fa::SpecialFormat>(current_field_place().definition.s2) == 'y'; }

// The field's cells on the panel's grid, the panel origin added.
struct FieldCells {
  std::int16_t row = 0, column = 0, width = 0;
};
FieldCells cells_of_field() {
  const FieldPlace place = current_field_place();
  return {static_cast<std::int16_t>(get<fb::Row>(place.own.s1) + panel_fixed_word(panel_fixed::OriginRow::offset)),
          static_cast<std::int16_t>(get<fb::Column>(place.own.s1) + panel_fixed_word(panel_fixed::OriginColumn::offset)),
          get<fb::Width>(place.definition.s1)};
}

std::int16_t visible_window_columns() {
  const CurrentWindow& window = runtime_context().window;
  if (window.fixed == nullptr || window.fixed_length < window_fixed::VisibleColumns::end) return 0;
  return window_fixed::VisibleColumns::get(window.fixed);
}

char drawn_caret(char shape, bool insert, bool calculator, bool decided) {
  if (calculator && shape == 'v') return 'v';
  if (shape == 'v' && (option_pfk() & kPfkBlockCaret) != 0) shape = 'b';
  if (!decided) return shape;
  if (shape == 'v' && !insert) return 'b';
  if (shape != 'v' && shape != 'n' && insert) return 'b';
  return shape;
}

// The value of the field formatted for display into the buffer.
void load_field_value(EditBuffer& text, int n) {
  std::size_t length = 0;
  char source = 0;
  const char* value = get_field_value(length, source);
  std::string shown(static_cast<std::size_t>(std::max(n, 0)) + 1, ' ');
  const std::size_t got = value != nullptr ? format_for_display(value, length, source, shown.data(), shown.size()) : 0;
  text.assign(shown.data(), std::min(got, static_cast<std::size_t>(std::max(n, 0))));
}

// The field's edit pass as the editor's rounds see it, with what they ask of the panel.
class FieldEditHost final : public EditHost {
 public:
  FieldEditHost(EditPass& pass, const EditField& field, std::uint8_t colour)
      : pass_(pass), field_(field), colour_(colour) {}
  bool accept_char(char c, int position) override { return check_typed_char_and_report(c, position) != 0; }
  void store_and_format(EditBuffer& text) override {
    text[field_.length] = 0;
    store_field_input(text.data());
    load_field_value(text, field_.length);
  }
  int mouse_index() override {
    if (field_contains_cell(mouse_cell_row(), mouse_cell_column(), 0) == 0) return -1;
    const FieldPlace place = current_field_place();
    const PanelGrid grid = panel_grid();
    const auto column = static_cast<std::int16_t>(grid.origin_column + get<fb::Column>(place.own.s1));
    const int first = std::clamp(pass_.first_visible, 0, std::max(field_.length, 0));
    const std::size_t index =
        char_index_at_mouse(converse_layer_state().engine.mouse_x, column, pass_.text.data(),
                            static_cast<std::size_t>(first), static_cast<std::size_t>(field_.length - first),
                            get<fb::Width>(place.definition.s1));
    return static_cast<int>(index);
  }
  void blank_year(EditBuffer& text, int position) override {
    blank_year_at_position(text.data(), static_cast<std::size_t>(field_.length), static_cast<std::size_t>(position));
  }
  void redraw() override {
    const int first = std::clamp(pass_.first_visible, 0, std::max(field_.length, 0));
    show_field_text(ShownValue{pass_.text.data(), static_cast<std::size_t>(field_.length),
                               static_cast<std::size_t>(first), colour_, static_cast<std::size_t>(kEditLengthCut)});
  }
  void set_colour(std::uint8_t colour) { colour_ = colour; }
  // In a group tabbed within, the edges lead to the neighbouring members (the group's
  // conversation moves there), and in a word-wrap group to the neighbouring lines; the member
  // moved to by Left starts at the end of its text.
  std::uint16_t at_left_edge(std::uint16_t action) override {
    action = group_left_edge(action);
    return field_.text_flow && can_flow_backward() ? static_cast<std::uint16_t>(action | ca::kFieldClass) : action;
  }
  std::uint16_t at_right_edge(std::uint16_t action) override {
    action = group_right_edge(action);
    return field_.text_flow && can_flow_forward() ? static_cast<std::uint16_t>(action | ca::kFieldClass) : action;
  }
  FlowResult flow_on(EditBuffer& text, int& moved) override {
    return flow(text, [&moved](FlowLines& lines) { return flow_forward(lines, moved); });
  }
  FlowResult flow_back(EditBuffer& text) override {
    return flow(text, [](FlowLines& lines) { return flow_backward(lines); });
  }
  FlowResult split_line(EditBuffer& text, int& cursor) override {
    return flow(text, [&cursor](FlowLines& lines) { return split_paragraph(lines, cursor); });
  }
  void hand_on(int cursor, std::int16_t key) override {
    EntryEditState& shared = converse_layer_state().entry_edit;
    shared.flow_cursor = cursor;
    shared.flow_key = key;
  }
  void hand_deletion_on(int mode) override { converse_layer_state().entry_edit.pending_deletion = mode; }
  void refuse_key() override { beep(); }

 private:
  static std::uint16_t group_left_edge(std::uint16_t action) {
    if (!in_group_tabbed_within()) return action;
    const std::int16_t w1 = runtime_context().converse.data_area().get<converse_data::StartField>();
    const bool first = group_member_changed() == w1;
    select_field(w1);
    if (first) return action;
    converse_wait_state().key = key_events::kGroupMemberChanged;
    return static_cast<std::uint16_t>(action | ca::kFieldClass);
  }
  static std::uint16_t group_right_edge(std::uint16_t action) {
    if (!in_group_tabbed_within()) return action;
    const std::int16_t w1 = runtime_context().converse.data_area().get<converse_data::StartField>();
    const bool last = last_field_of_group_run() == w1;
    select_field(w1);
    return last ? action : static_cast<std::uint16_t>(action | ca::kFieldClass);
  }

  static bool in_group_tabbed_within() {
    const std::int16_t group = get<fb::GroupId>(current_field_place().definition.s1);
    if (group == 0 || find_group(group) != 0) return false;
    const std::uint8_t tab_within = get<group_attributes::TabWithin>(record_place(runtime_context().group.record).s2);
    return tab_within == 'n' || tab_within == 'a';
  }

  // The buffer goes into the program data, the lines flow, and the buffer is loaded again from
  // the current line; a refused flow leaves the data as it was.
  template <typename Flow>
  FlowResult flow(EditBuffer& text, Flow run) {
    FlowLines lines;
    if (!current_flow_lines(lines)) return FlowResult::none;
    const char* line = lines.line(lines.current);
    const std::string before(line, line + lines.width);
    text[field_.length] = 0;
    store_field_input(text.data());
    const FlowResult result = run(lines);
    if (result == FlowResult::refused) {
      std::memcpy(lines.line(lines.current), before.data(), before.size());
      return result;
    }
    if (result == FlowResult::flowed) show_flowed_lines();
    load_field_value(text, field_.length);
    return result;
  }

  EditPass& pass_;
  const EditField& field_;
  std::uint8_t colour_;
};

// While it lives, the pass's buffer is published and the field's record carries the pass's
// changes (the extra position's width, a suspended Blank if zero); both go back at its end.
class PublishedPass {
 public:
  PublishedPass(EditPass& pass, int length) : state_(converse_layer_state().entry_edit) {
    state_.buffer = pass.text.data();
    state_.length = length;
    state_.modified = &pass.modified;
    state_.first_visible = &pass.first_visible;
    const FieldPlace place = current_field_place();
    state_.field = place.own.at != 0 ? get<fb::Number>(place.own.s1) : 0;
  }
  ~PublishedPass() {
    state_.buffer = nullptr;
    state_.length = 0;
    state_.modified = nullptr;
    state_.first_visible = nullptr;
    state_.field = 0;
    runtime_context().justification = 0;
  }
  PublishedPass(const PublishedPass&) = delete;
  PublishedPass& operator=(const PublishedPass&) = delete;

 private:
  EntryEditState& state_;
};

struct SuspendedAttributes {
  bool widened = false;
  std::int16_t width = 0;
  bool blank_if_zero = false;
  std::uint8_t blank_if_zero_letter = 0;
};

void set_editing_flag(bool on) {
  if ((attribute(fa::Flags48::offset) & kRefreshOnlyOnChange) == 0) return;
  const std::int16_t occurrence = get<fb::Occurrence>(current_field_place().own.s1);
  std::uint8_t* item = on ? make_occurrence_item(occurrence_item::kFlagKind, occurrence)
                          : find_occurrence_item(occurrence_item::kFlagKind, occurrence);
  if (item == nullptr) return;
  std::uint8_t& flags = item[occurrence_item::Flags::offset];
  flags = static_cast<std::uint8_t>(on ? flags | occurrence_item::kEditing : flags & ~occurrence_item::kEditing);
}

// The field's Case letter, else ?CAS; 'u' and 'l' only.
char field_case_letter() {
  const std::uint8_t letter = attribute(fa::Case::offset);
  if (letter == 'u' || letter == 'l') return static_cast<char>(letter);
  const char option = option_case_letter();
  return option == 'u' || option == 'l' ? option : 0;
}

EditField describe_field(char justify, char protection) {
  const FieldPlace place = current_field_place();
  EditField field;
  field.mask = expanded_mask();
  field.date = is_date_field();
  field.numeric = is_numeric_field();
  field.literal_stops = (has_special_format() || field.date) && !field.mask.empty();
  // In a group scrolled sideways the cursor comes in at the column the group carries.
  field.starts_at_column = has_special_format() || field.date || field_group_scrolls_horizontally();
  field.calculator = is_calculator_entry() != 0;
  field.justified = justify;
  field.usage = static_cast<char>(get<fa::Usage>(place.definition.s2));
  field.cursor_skip = panel_option(kCursorSkipByte) != 'n';
  field.protected_p = protection == 'p' || field.usage == 'm';
  field.case_mode = field_case_letter();
  field.caret = edit_cursor_shape();
  field.decimal = decimal_char();
  field.dec = option_table().dec;
  field.text_flow = in_text_flow_group();
  int n = std::max<int>(field_data_length(), 0);
  if (n > kEditLengthCut && field.usage != 'm') n = kEditLengthCut;
  field.length = n;
  return field;
}

// ?DEC 16: a field whose right edge lies inside the window's visible columns gets one more place.
void widen_for_extra_position(EditField& field, SuspendedAttributes& suspended) {
  if ((field.dec & dec_option::kExtraPosition) == 0 || field.length <= 0) return;
  const FieldCells cells = cells_of_field();
  if (cells.column + cells.width / 10 >= visible_window_columns()) return;
  const FieldPlace place = current_field_place();
  suspended.widened = true;
  suspended.width = cells.width;
  put<fb::Width>(place.definition.s1, static_cast<std::int16_t>(cells.width + 2 * cells.width / field.length));
  field.length += 1;
  field.widened = true;
}

// Blank if zero is suspended for a Required or calculator-style field.
void suspend_blank_if_zero(const EditField& field, SuspendedAttributes& suspended) {
  const FieldPlace place = current_field_place();
  const std::uint8_t letter = get<fa::BlankIfZero>(place.definition.s2);
  if (!is_set(letter) || (charset_mode() & kBlankIfZeroBlanks) != 0) return;
  if (get<fa::Required>(place.definition.s2) != 'y' && !field.calculator) return;
  suspended.blank_if_zero = true;
  suspended.blank_if_zero_letter = letter;
  put<fa::BlankIfZero>(place.definition.s2, 0);
}

void restore_blank_if_zero(const SuspendedAttributes& suspended) {
  if (suspended.blank_if_zero) put<fa::BlankIfZero>(current_field_place().definition.s2, suspended.blank_if_zero_letter);
}

// A member of a group that shows its colour while current keeps that colour when it is left.
std::uint8_t colour_when_left() {
  const std::uint8_t group = group_colour_for_field();
  return group != 0 ? group : static_cast<std::uint8_t>(field_colour(0));
}

std::uint8_t pass_colour(bool& focus_colour_used) {
  focus_colour_used = false;
  const std::uint8_t own = static_cast<std::uint8_t>(field_colour(0));
  std::int16_t focus = group_colour_for_field();
  if (focus == 0) focus = get_focus_colour(attribute(fa::CurrentColour::offset));
  if (focus > 0) {
    focus_colour_used = true;
    return static_cast<std::uint8_t>(focus);
  }
  return own;
}

// Places the caret, scrolling the text while the cursor lies beyond the field's width.
void place_edit_caret(EditPass& pass, const EditField& field, FieldEditHost& host, char shape) {
  const FieldCells cells = cells_of_field();
  for (int tries = 0; tries <= field.length; ++tries) {
    const int first = std::clamp(pass.first_visible, 0, std::max(pass.cursor, 0));
    pass.first_visible = first;
    const int shown = std::max(field.length - first, 0);
    const int answer = place_caret(cells.row, cells.column, static_cast<std::int16_t>(pass.cursor - first),
                                   pass.text.data() + first, static_cast<std::size_t>(shown), cells.width, shape);
    if (answer == 0 || pass.cursor <= first) return;
    ++pass.first_visible;
    host.redraw();
  }
}

// The converse scrolled the field's repeat group away from the rows or the position the pass
// began in (its working words 16 and 18 against the group's words 8 and 14).
bool group_moved_away() {
  const RecordPlace group = field_repeat_group_place();
  if (group.at == 0) return false;
  const ConverseArea data = runtime_context().converse.data_area();
  if (!data.reaches(converse_data::HorizontalPosition::end)) return false;
  return data.get<converse_data::FirstVisible>() != get<repeat_fixed::FirstVisible>(group.s1) ||
         data.get<converse_data::HorizontalPosition>() != get<repeat_fixed::HorizontalPosition>(group.s1);
}

}  // namespace

char mask_literal_at(int position) {
  if (current_field_place().own.at == 0) return 0;
  EditField field;
  field.mask = expanded_mask();
  field.date = is_date_field();
  field.literal_stops = (has_special_format() || field.date) && !field.mask.empty();
  return mask_literal_at(field, position);
}

char edit_cursor_shape() { return edit_cursor_state(0); }

char edit_cursor_state(int what) {
  const ConverseArea names = runtime_context().converse.names_area();
  const std::uint8_t asked = names.get<converse_names::CursorShow>();
  if (what == 1) return static_cast<char>(converse_layer_state().engine.edit_mode & converse_edit_mode::kInsertMode);
  if (what == 2) return asked == kCaretSelectionLetter ? 's' : 0;
  if (is_set(asked) && asked != kCaretSelectionLetter) return static_cast<char>(asked);
  if (current_field_place().own.at != 0) {
    if (attribute(fa::ControlKind::offset) == field_kind::kPicture) return 'n';
    const std::uint8_t own = attribute(fa::CursorShow::offset);
    if (is_set(own)) return static_cast<char>(own);
  }
  return static_cast<char>(panel_option(kCursorShowByte));
}

int is_calculator_entry() {
  if (current_field_place().own.at == 0) return 0;
  if ((option_table().dec & dec_option::kCalculatorEntry) == 0) return 0;
  if (attribute(fa::Justify::offset) != 'r') return 0;
  if (!is_numeric_field() && !is_date_field() && !has_special_format()) return 0;
  std::size_t length = 0;
  const char* mask = field_edit_mask(length);
  return mask != nullptr && length != 0 ? 1 : 0;
}

int mask_decimal_index() {
  EditField field;
  field.mask = expanded_mask();
  return mask_decimal_index(field);
}

char* current_edit_buffer(int* length) {
  const EntryEditState& state = converse_layer_state().entry_edit;
  if (length != nullptr) *length = state.buffer != nullptr ? state.length : 0;
  return state.buffer;
}

void mark_edit_buffer_modified() {
  const EntryEditState& state = converse_layer_state().entry_edit;
  if (state.modified != nullptr) *state.modified = true;
}

std::uint16_t edit_entry_field() {
  if (current_field_place().own.at == 0) return ca::kEnds;
  ConverseEngineState& engine = converse_layer_state().engine;
  EntryEditState& shared = converse_layer_state().entry_edit;
  namespace em = converse_edit_mode;

  // Start of the pass.
  if ((engine.edit_mode & em::kModeUndecided) != 0) {
    engine.edit_mode = edit_cursor_shape() == 'v' ? em::kInsertMode : 0;
  }
  const bool entered_by_jump = converse_wait_state().next_field != 0;
  const char justify = field_justify_letter(1);
  runtime_context().justification = justify;
  const char protection = get_entry_protection();
  EditField field = describe_field(justify, protection);
  SuspendedAttributes suspended;
  widen_for_extra_position(field, suspended);
  suspend_blank_if_zero(field, suspended);
  const bool required_suspension = suspended.blank_if_zero && !field.calculator;

  // The jump that brought the conversation here is taken up with the focus.
  set_focus_to_panel();

  EditPass pass(field.length);
  PublishedPass published(pass, field.length);
  // Only a flowing text hands a deletion on to the occurrence it moves to.
  pass.pending_deletion = field.text_flow ? shared.pending_deletion : 0;
  shared.pending_deletion = 0;
  pass.entered_by_jump = entered_by_jump;
  pass.insert = (engine.edit_mode & em::kInsertMode) != 0;
  {
    std::string kept(static_cast<std::size_t>(pass.text.size()), ' ');
    if (restore_kept_input(kept.data(), kept.size()) != 0) {
      pass.text.assign(kept.data(), static_cast<std::size_t>(field.length));
      pass.modified = true;
    } else {
      load_field_value(pass.text, field.length);
    }
  }
  bool focus_colour_used = false;
  const std::uint8_t colour = pass_colour(focus_colour_used);
  FieldEditHost host(pass, field, colour);

  const std::int16_t field_column = get<fb::Column>(current_field_place().own.s1);
  const int offset = engine.cursor_column - field_column;
  if (field.calculator && field.numeric) begin_calculator_text(pass, field);
  pass.cursor = starting_cursor(pass, field, offset);
  const bool reflowing = field.text_flow && pass.pending_deletion != 0;
  if (engine.converse_mode_flags == kStartAtCursorColumn && !shared.started && !reflowing) {
    pass.cursor = std::max(offset, 0);
  }
  shared.started = true;
  // A text flowing on from the occurrence before goes on here.
  std::int16_t flowed_key = 0;
  if (shared.flow_cursor >= 0 && field.text_flow && !reflowing) {
    pass.cursor = std::clamp(shared.flow_cursor, 0, std::max(field.length - 1, 0));
    flowed_key = shared.flow_key;
  }
  shared.flow_cursor = -1;
  shared.flow_key = 0;
  pass.cursor = std::clamp(pass.cursor, 0, std::max(field.length, 0));
  // The text starts where the group's position scrolled it, unless the cursor lies left of it.
  if (field_group_scrolls_horizontally()) {
    const int position = static_cast<int>(std::min<std::size_t>(repeat_text_start(), kEditLengthCut));
    pass.first_visible = std::min(position, pass.cursor);
    if (pass.first_visible != position) host.redraw();
  }

  pass.blank_first = attribute(fa::BlankFirst::offset) == 'y' ||
                     (field.numeric && protection != 'p' && !field.calculator && panel_option(kBlankNumericsByte) != 'n');
  pass.blank_first_at_start = pass.blank_first;
  set_editing_flag(true);

  if ((justify != 0 && !has_special_format() && !field.date) || field_fills_from_right() != 0) {
    pass.text.left_justify(field.length);
    host.redraw();
  } else if (focus_colour_used) {
    host.redraw();
  }
  if (required_suspension) restore_blank_if_zero(suspended);
  if (field.usage == 'm') {
    pass.literal_passes = 2;
    pass.on_literal = true;
  }

  // The rounds.
  std::uint16_t action = 0;
  std::int16_t previous_key = 0;
  EditStep step = settle_edit_pass(pass, field, host);
  for (;;) {
    while (!step.leaves) {
      const bool decided = (engine.edit_mode & em::kModeUndecided) == 0;
      place_edit_caret(pass, field, host, drawn_caret(field.caret, pass.insert, field.calculator, decided));
      runtime_context().justification = 0;
      std::int16_t key = flowed_key != 0 ? flowed_key : wait_for_terminating_event();
      flowed_key = 0;
      ConverseArea data = runtime_context().converse.data_area();
      data.put<converse_data::EndingKey>(key);
      KeyContext context;
      context.previous_key = previous_key;
      context.capture_mode = static_cast<std::uint8_t>(window_layer_state().mouse_capture.mode);
      context.click_in_field = host.mouse_index() >= 0;
      const std::uint16_t translated = translate_converse_key(key, context);
      data.put<converse_data::EndingKey>(key);
      previous_key = key;
      runtime_context().justification = justify;
      if (ca::code_of(translated) == ca::kInsertToggle && decided) {
        engine.edit_mode ^= em::kInsertMode;
      }
      pass.insert = (engine.edit_mode & em::kInsertMode) != 0;
      step = edit_key(pass, field, host, translated, key);
    }
    action = step.action;
    if (field.protected_p || !step.validates) break;
    pass.text[field.length] = 0;
    int cursor = pass.cursor;
    int first = pass.first_visible;
    const int valid = validate_field_input(pass.text.data(), &action, &cursor, &first, 'p');
    // The override leaves whatever validation says: nothing else could end the pass then.
    if (valid == 0 || (action & ca::kOverride) != 0) break;
    // The pass stays in this occurrence: nothing it handed on goes to the next one.
    shared.pending_deletion = 0;
    shared.flow_cursor = -1;
    shared.flow_key = 0;
    pass.blank_first = pass.blank_first_at_start;
    pass.cursor = std::clamp(cursor, 0, std::max(field.length - 1, 0));
    pass.first_visible = std::clamp(first, 0, pass.cursor);
    host.redraw();
    step = settle_edit_pass(pass, field, host);
  }

  // End of the pass.
  set_editing_flag(false);
  action = apply_field_exit_rule(action, pass.modified);
  if (!required_suspension) restore_blank_if_zero(suspended);
  if (suspended.widened) put<fb::Width>(current_field_place().definition.s1, suspended.width);
  // Rows scrolled away under the pass were stored before they moved, and the field's place now
  // shows another row: neither the text nor the screen is the pass's any more.
  if (!group_moved_away()) {
    runtime_context().justification = field_justify_letter(0);
    const bool always_store = (field.dec & dec_option::kAlwaysStore) != 0;
    const bool caret_outside = get_last_run_width(0) != 0;
    if (caret_outside) get_last_run_width(1);
    if (pass.modified || field_fills_from_right() != 0 || suspended.blank_if_zero || always_store || caret_outside) {
      if ((action & ca::kOverride) == 0 && (pass.modified || always_store)) {
        pass.text[field.length] = 0;
        store_field_input(pass.text.data());
      }
      load_field_value(pass.text, field.length);
    }
    if (!field_group_scrolls_horizontally()) pass.first_visible = 0;
    if (focus_colour_used) host.set_colour(colour_when_left());
    // The field is drawn at its own width again; its last edit stays on the screen.
    field.length = std::min(field.length, std::max<int>(field_data_length(), 0));
    host.redraw();
    if (panel().block != nullptr && panel().runtime_area != 0 &&
        (panel_runtime::Flags::get(panel().block + panel().runtime_area) & panel_runtime::kCursorRequestPending) != 0) {
      set_cursor_request(-3, 0, 0);
    }
  }
  engine.cursor_column = static_cast<std::int16_t>(field_column + pass.cursor);
  return action;
}

}  // namespace wdx
