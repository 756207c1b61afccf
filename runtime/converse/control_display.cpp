// The display of system entries, push buttons, check boxes and radio buttons, combo boxes and
// scroll bars; list boxes are in list_display.cpp.
//
// Decisions where the text leaves room:
// - A system entry gets the value's length up to the display's limit; a combo box its value
//   cut or blank-padded to the item length.
// - A scroll bar's program data is read as its decimal digits (other characters are skipped)
//   and written back zero-filled over the program length.
#include "runtime/converse/control_display.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/converse/choice_marks.h"
#include "runtime/converse/control_calls.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/occurrence_state.h"
#include "runtime/converse/protection_state.h"
#include "runtime/converse/stored_input.h"
#include "runtime/model/field_colours.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_group_rows.h"
#include "runtime/model/repeat_text_shift.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace oi = occurrence_item;

constexpr std::uint8_t kDefaultPushButton = 1;        // attributes byte 30 of a push button
constexpr std::uint8_t kBitmapRadioButton = 3;        // attributes byte 30 of a picture
constexpr std::uint8_t kBitmapCheckBox = 4;
constexpr std::uint8_t kProtectedButtonShown = 0x80;  // window options byte 28
constexpr std::size_t kTextFilePrefix = 9;            // "TEXTFILE="
constexpr int kLargestBarValue = 100;

const CurrentPanel& panel() { return runtime_context().panel; }

// What every routine reads of the current field first.
struct FieldFacts {
  std::int16_t number = 0;
  // The state byte's shown bit as it stood when the facts were read; false as well when the field
  // has no state byte.
  bool shown = false;
  int protection = kProtectionNormal;
  // True when update_protection_state answered a change, so the control still has to be told.
  bool protection_changed = false;
};

// The number is read first because the state byte is looked up by it. The protection answer is
// kept in the facts, so the frame decision and apply_protection work from the same one.
FieldFacts field_facts_with_protection() {
  FieldFacts facts;
  facts.number = get<fb::Number>(current_field_place().own.s1);
  const std::uint8_t* state = field_state_byte(facts.number);
  facts.shown = state != nullptr && (*state & panel_runtime::kShown) != 0;
  facts.protection_changed = update_protection_state(facts.protection) != 0;
  return facts;
}

// The last step of every routine: a changed protection goes to the control, and a control shown
// for the first time is drawn.
void apply_protection(const FieldFacts& facts) {
  // Enabling or hiding comes before the first draw, so the control is drawn in its final
  // protection.
  if (facts.protection_changed) control_calls().show_enable_control(facts.protection);
  if (!facts.shown) control_calls().redraw_control();
}

// An edit pass is recognised by its buffer. While it runs, a system entry or combo box that is
// already shown normally keeps the text on its control.
bool edit_pass_running() { return converse_layer_state().entry_edit.buffer != nullptr; }

bool in_horizontally_scrolled_group() { return field_group_scrolls_horizontally(); }

// Cuts or blank-pads to exactly size bytes: "AB" becomes "AB  " for 4 and "A" for 1; null text
// gives all blanks. Two values brought to one size this way can be compared directly.
std::string padded(const char* text, std::size_t length, std::size_t size) {
  std::string out(size, ' ');
  if (text != nullptr) std::memcpy(out.data(), text, std::min(length, size));
  return out;
}

// The length must exceed the prefix, so "TEXTFILE=" with nothing after it is an ordinary value.
// The length test also has to come before memcmp, which reads nine bytes.
bool is_text_file_value(const char* value, std::size_t length) {
  return value != nullptr && length > kTextFilePrefix && std::memcmp(value, "TEXTFILE=", kTextFilePrefix) == 0;
}

int value_from_digits(const std::uint8_t* data, std::size_t length) {
  int value = 0;
  for (std::size_t i = 0; i < length; ++i) {
    // Capping at every digit keeps the next multiplication inside an int however long the data is.
    // "0 4 2" gives 42, "250" gives 250 and is cut to 100 at the return, and data without digits
    // gives 0.
    if (data[i] >= '0' && data[i] <= '9') value = std::min(value * 10 + (data[i] - '0'), 100000);
  }
  return std::min(value, kLargestBarValue);
}

// Fills from the last byte backwards, so 42 over four bytes becomes "0042". Digits that do not fit
// on the left are dropped. The value must not be negative, or the remainder would not give a
// digit.
void write_digits(int value, std::uint8_t* data, std::size_t length) {
  for (std::size_t i = length; i-- > 0;) {
    data[i] = static_cast<std::uint8_t>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

bool panel_display_state() {
  return panel().block != nullptr && panel_options::DisplayState::get(panel().block + panel().options) != 0;
}

// The answer 0 means the border type has no frame here; callers test for it before drawing.
std::uint8_t control_frame_letter(std::uint8_t border_type) {
  if (border_type == '3') return 'S';
  if (border_type == 't') return 'T';
  return 0;
}

// The field's row and column are relative to the panel, so the panel's origin is added: row 4 with
// origin row 2 draws at 6. The panel block is used without a test, so a panel must be current.
int draw_control_frame(std::uint8_t letter, bool erase) {
  const FieldPlace place = current_field_place();
  const std::uint8_t* fixed = panel().block + panel().fixed;
  const auto row = static_cast<std::uint16_t>(get<fb::Row>(place.own.s1) + panel_fixed::OriginRow::get(fixed));
  const auto column = static_cast<std::uint16_t>(get<fb::Column>(place.own.s1) + panel_fixed::OriginColumn::get(fixed));
  const auto width = static_cast<std::uint16_t>(get<fb::Width>(place.definition.s1));
  const std::int16_t height = get<fb::Height>(place.definition.s1);
  const std::uint8_t colour = get<fa::ColourId>(place.definition.s2);
  // The same letter goes in as the style to erase, with 0 as the style to draw; the drawing call
  // below has the two the other way round.
  if (erase) return control_calls().draw_field_frame(row, column, width, height, 0, letter, colour);
  return control_calls().draw_field_frame(row, column, width, height, letter, 0, colour);
}

int show_control_value(ValueRoutine routine, const ShownValue& value) {
  switch (routine) {
    case ValueRoutine::system_entry: return show_system_entry(value);
    case ValueRoutine::push_button: return show_push_button(value);
    case ValueRoutine::check_or_radio: return show_check_or_radio(value);
    case ValueRoutine::list_box: return show_list_box(value);
    case ValueRoutine::combo_box: return show_combo_box(value);
    case ValueRoutine::icon: return show_icon_value(value);
    case ValueRoutine::scrollbar: return show_scrollbar();
    default: return 0;
  }
}

int show_system_entry(const ShownValue& value) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  // Not const, unlike in the other routines: loading a text file below changes the protection
  // after it was first read.
  FieldFacts facts = field_facts_with_protection();
  const std::uint8_t letter = control_frame_letter(get<fa::BorderType>(place.definition.s2));
  if (letter != 0 && (panel_display_state() || !facts.shown || facts.protection_changed)) {
    if (facts.protection != kProtectionHidden) {
      draw_control_frame(letter, false);
    } else if (facts.protection_changed) {
      // A hidden field's frame is erased only on the display that finds the protection changed;
      // later displays leave the area alone.
      draw_control_frame(letter, true);
    }
  }
  const bool windowed_static = (get<fa::Flags52>(place.definition.s2) & fa::kWindowedStatic) != 0;
  // Scrolled rows show their own values, the edited one too: its control now stands for another row.
  if (!edit_pass_running() || repeat_rows_repainting() || !facts.shown || (windowed_static && panel_display_state())) {
    std::size_t initial_length = 0;
    const char* initial = field_initial_value(initial_length);
    if (is_multiline_entry() != 0 && is_text_file_value(initial, initial_length)) {
      if (!facts.shown) {
        // Done on the first display only. Later displays skip the text altogether, since putting
        // the value would replace the file's text on the control.
        load_text_file_into_entry(initial, initial_length);
        // The file's text is shown, never edited.
        put<fa::Protection>(current_field_place().definition.s2, 'p');
        // The protection was read before 'p' was stored, so it is asked again. The earlier answer
        // is or-ed in because the control has not been told of that change yet, and a second call
        // may report none.
        facts.protection_changed = update_protection_state(facts.protection) != 0 || facts.protection_changed;
      }
    } else {
      // A value of 30 bytes with a limit of 20 passes 20; null text empties the control.
      const std::size_t length = value.text != nullptr ? std::min(value.length, value.limit) : 0;
      control_calls().put_edit_text(value.text != nullptr ? value.text : "", static_cast<int>(length));
    }
  }
  if (in_horizontally_scrolled_group()) {
    // The position is cut to 32767 before the cast, as a larger one would turn negative in 16
    // bits.
    control_calls().scroll_edit_to_char(static_cast<std::int16_t>(std::min<std::size_t>(value.first_visible, 32767)));
  }
  apply_protection(facts);
  return 0;
}

int show_push_button(const ShownValue& value) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const FieldFacts facts = field_facts_with_protection();
  if (facts.protection_changed) control_calls().show_enable_control(facts.protection);
  // The caption is replaced only on a button already shown, and only when there is text.
  if ((get<fa::Flags52>(place.definition.s2) & fa::kPushButtonFieldsArea) != 0 && facts.shown && value.text != nullptr) {
    set_field_caption(value.text, value.length, 0);
  }
  CurrentWindow& window = runtime_context().window;
  // The options may be absent or shorter than the flag byte, so both are tested before it is
  // touched. The bit is only set here: a button in normal or restored protection does not clear
  // it.
  if (facts.protection != kProtectionNormal && facts.protection != kProtectionRestored && window.options != nullptr &&
      window.options_length >= window_options::Flags28::end) {
    window_options::Flags28::put(window.options,
                                 static_cast<std::uint8_t>(window_options::Flags28::get(window.options) |
                                                           kProtectedButtonShown));
  }
  if (!facts.shown) control_calls().redraw_control();
  if (get<fa::DataType>(current_field_place().definition.s2) == kDefaultPushButton) {
    // Written on each display, so of several default buttons the one displayed last is recorded.
    panel_fixed::DefaultButton::put(panel().block + panel().fixed, facts.number);
  }
  return 0;
}

int show_check_or_radio(const ShownValue& value) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const std::int16_t number = get<fb::Number>(place.own.s1);
  const std::int16_t occurrence = get<fb::Occurrence>(place.own.s1);
  const std::uint8_t* state = field_state_byte(number);
  const bool shown = state != nullptr && (*state & panel_runtime::kShown) != 0;
  const std::size_t program_length = field_program_length();
  if (!shown && program_length != 0) {
    std::size_t initial_length = 0, list_length = 0;
    const char* initial = field_initial_value(initial_length);
    const char* list = field_value_list(list_length);
    if (initial != nullptr && list != nullptr &&
        padded(initial, initial_length, program_length) == padded(list, list_length, program_length)) {
      // On the first display the choice starts marked when its initial value equals the list's
      // "on" entry: with program length 1, "Y" against the list "YN" matches. Only the mark is
      // set, because sync_choice_selection must still find the callback byte and data as the
      // program left them.
      set_item_marked(kMarkItem | kMarkStateOnly, occurrence);
    }
  }
  // Read after the initial marking, so that mark counts as the current choice below.
  const int marked = current_item_marked();
  // The program can overrule the mark: an unmarked field whose callback byte is 'y' comes back as
  // 1. That differs from marked, so the mark, callback byte and data are then brought into line.
  const int selected = sync_choice_selection(1, marked);
  const bool changed = (selected != 0) != (marked != 0);
  if (changed) set_item_marked(selected != 0 ? kMarkItem : 0, occurrence);
  const bool in_group = get<fb::RepeatGroupId>(current_field_place().definition.s1) != 0;
  bool set_state = !shown || changed || in_group;
  if (!set_state && panel_display_state()) {
    // Asked only when nothing above already requires setting the control, and only while the
    // panel's display state is on.
    set_state = control_calls().is_not_page_range_panel() == 1 || field_colour(0) != 0;
  }
  if (set_state) {
    // The copy ends the caption with a NUL, which the control call needs because it gets no
    // length.
    const std::string caption = value.text != nullptr ? std::string(value.text, value.length) : std::string();
    control_calls().set_check_state(selected != 0 ? 1 : 0, caption.c_str());
  }
  apply_protection(field_facts_with_protection());
  return 0;
}

int show_icon_value(const ShownValue& value) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const std::uint8_t type = get<fa::DataType>(place.definition.s2);
  // Only these two picture types carry a mark to reconcile with the program; other pictures go
  // straight to their value.
  if (type == kBitmapRadioButton || type == kBitmapCheckBox) {
    const int marked = current_item_marked();
    const int selected = sync_choice_selection(1, marked);
    if ((selected != 0) != (marked != 0)) {
      set_item_marked(selected != 0 ? kMarkItem : 0, get<fb::Occurrence>(place.own.s1));
    }
  }
  bool changed = false;
  if (const std::size_t item_length = field_item_length(); item_length != 0) {
    // The value is kept at the full item length, so "A.BMP" with item length 8 is stored with
    // three blanks. With item length 0 nothing is kept and the pictures are shown as unchanged.
    const std::string kept = padded(value.text, value.length, item_length);
    changed = set_occurrence_value(kept.data(), kept.size()) != 0;
  }
  return show_icon_pictures(value, changed);
}

int show_combo_box(const ShownValue& value) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const FieldFacts facts = field_facts_with_protection();
  const std::uint8_t letter = control_frame_letter(get<fa::BorderType>(place.definition.s2));
  if (letter != 0 && (panel_display_state() || !facts.shown)) draw_control_frame(letter, false);
  // Text being edited is not overwritten; the frame and protection are still handled.
  if (!edit_pass_running()) {
    const std::size_t item_length = field_item_length();
    const std::string text = padded(value.text, value.length, item_length);
    control_calls().put_combo_value(text.c_str(), item_length);
  }
  apply_protection(facts);
  return 0;
}

int show_scrollbar() {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const bool in_group = get<fb::RepeatGroupId>(place.definition.s1) != 0;
  if (!in_group) {
    std::uint8_t* kept = find_occurrence_item(oi::kValueKind, 1);
    // A new item starts at 0, so a first value of 0 counts as unchanged and the position call is
    // skipped.
    if (kept == nullptr && (kept = make_occurrence_item(oi::kValueKind, 1)) != nullptr) put_u16le(kept, 0);
    const int kept_value = kept != nullptr ? get_u16le(kept) : 0;
    int value = kept_value;
    const std::size_t program_length = field_program_length();
    if (const std::uint8_t* callback = choice_callback_byte(1)) {
      // The callback byte holds the position itself here, not 'y' or 'n', and goes before the
      // program data. A byte above 100 counts as 0, whereas digits above 100 are cut to 100.
      value = *callback > kLargestBarValue ? 0 : *callback;
    } else if (std::uint8_t* data = field_program_data(program_length)) {
      // Empty data receives the kept position and is then read back: a kept 42 over four bytes
      // becomes "0042" and reads as 42, so the bar stays where it is.
      if (is_empty_data(data, program_length)) write_digits(kept_value, data, program_length);
      value = value_from_digits(data, program_length);
    }
    // The control is moved only on a difference. Without a kept item the comparison is with 0, so
    // a nonzero value moves it on every display.
    if (value != kept_value) {
      if (kept != nullptr) put_u16le(kept, static_cast<std::uint16_t>(value));
      control_calls().set_scrollbar_position(value, 0);
    }
  }
  // A scroll bar in a repeat group gets only this step; its position is not touched here.
  apply_protection(field_facts_with_protection());
  return 0;
}

}  // namespace wdx
