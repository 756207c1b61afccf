// System entries and combo boxes: the control edits its own text; the field takes it back,
// validated, when a step leaves the field or ends the conversation.
// Settled here: display-only, greyed, hidden and protected fields take nothing back from their
// control; a multi-line entry keeps its text in its control.
#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/common/converse_block.h"
#include "runtime/config/options.h"
#include "runtime/config/option_cache.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_events.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/entry_field_editor.h"
#include "runtime/converse/input_validation.h"
#include "runtime/converse/kept_input.h"
#include "runtime/converse/native_field_parts.h"
#include "runtime/converse/native_input.h"
#include "runtime/converse/stored_input.h"
#include "runtime/model/field_colours.h"
#include "runtime/model/field_lookups.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_values.h"
#include "runtime/model/mask_display.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_focus.h"

namespace wdx {

namespace {

namespace ca = converse_action;
namespace em = converse_edit_mode;
namespace cd = converse_data;

// ?EDT bit values.
constexpr int kEdtEditModeBits = 0x03, kEdtInsert = 1, kEdtOvertype = 2;
constexpr int kEdtNoClickTest = 16, kEdtSelectWithColour = 32;
constexpr std::uint8_t kDropDownOnFocus = 0x20;  // attributes byte 48
constexpr std::int16_t kStartAtCursorColumn = 2;  // ConverseData word 10
constexpr std::int16_t kReportSelection = 2;      // ConverseData word 15
constexpr std::int16_t kAutoSkipKey = 31;
constexpr std::uint16_t kAutoSkipAction = ca::kFieldClass | ca::kAutoSkip;
constexpr std::uint8_t kWaitModeModifiedEnds = '2';
constexpr char kProgramData = 'p';

using Text = std::array<char, kNativeTextSize + 1>;

int edt_option() {
  const char* value = get_option("?EDT");
  return value != nullptr ? option_number(value) : 0;
}

// The field's value formatted for display, NUL-ended; its length.
std::size_t load_value(Text& text) {
  text.fill(0);
  std::size_t length = 0;
  char source = 0;
  const char* value = get_field_value(length, source);
  const std::size_t n = value != nullptr ? format_for_display(value, length, source, text.data(), kNativeTextSize) : 0;
  // The returned length is clipped to kNativeTextSize, and the one extra char of Text leaves room
  // for the NUL.
  text[std::min(n, kNativeTextSize)] = 0;
  return std::min(n, kNativeTextSize);
}

std::size_t text_length(const Text& text) { return ::strnlen(text.data(), kNativeTextSize); }

std::int16_t last_non_blank(const Text& text) {
  std::size_t n = text_length(text);
  while (n > 0 && text[n - 1] == ' ') --n;
  return static_cast<std::int16_t>(n);
}

// Settles the mode once: for a system entry, low bits 2 of ?EDT choose overtype and 1 insert, and
// either clears the undecided bit so later calls return at once. Anything else inserts for now and
// keeps the bit for a later field. An ?EDT of 18 gives 18 & 3 = 2, overtype.
void decide_edit_mode(bool system_entry, int edt) {
  std::uint16_t& mode = converse_layer_state().engine.edit_mode;
  if ((mode & em::kModeUndecided) == 0) return;
  const int asked = edt & kEdtEditModeBits;
  if (system_entry && asked == kEdtOvertype) {
    mode = 0;
  } else if (system_entry && asked == kEdtInsert) {
    mode = em::kInsertMode;
  } else {
    mode = em::kInsertMode | em::kModeUndecided;
  }
}

}  // namespace

// A panel switch is enough by itself. Otherwise a next field must be set, and the next-field key
// must be either the last key or the ending value behind a return on field exit. With ?EDT bit 16
// set the answer is 0.
int entered_by_click() {
  if ((edt_option() & kEdtNoClickTest) != 0) return 0;
  const ConverseWaitState& cells = converse_wait_state();
  if (cells.panel_switch != 0) return 1;
  if (cells.next_field == 0) return 0;
  const std::int16_t key = last_field_key();
  if (key == converse_key::kNextField) return 1;
  const std::int16_t value = runtime_context().converse.data_area().get<cd::EndingValue>();
  return key == converse_key::kReturnOnFieldExit && value == converse_key::kNextField ? 1 : 0;
}

// Loads the text, prepares colour and selection, then reads events until one may leave the field,
// and stores the text last. System entries and combo boxes share the loop but differ in how the
// stored value goes back to the control.
std::uint16_t input_native_control() {
  const NativeField field = native_field();
  const bool entry = field.kind == field_kind::kSystemEntry;
  ConverseEngineState& engine = converse_layer_state().engine;
  EntryEditState& shared = converse_layer_state().entry_edit;
  const int edt = edt_option();
  decide_edit_mode(entry, edt);

  Text text;
  text.fill(0);
  bool modified = false;
  int first_visible = 0;
  const PublishedInput published(modified, text.data(), static_cast<int>(kNativeTextSize), &first_visible);
  const bool multiline = is_multiline_entry() != 0;
  if (multiline) {
    std::memset(text.data(), ' ', kNativeTextSize);
  } else if (restore_kept_input(text.data(), kNativeTextSize) != 0) {
    // Kept input counts as modified from the start, so it can be validated and stored even if the
    // control reports no change.
    modified = true;
  } else {
    load_value(text);
  }

  const bool coloured = get_focus_colour(field.current_colour) > 0;
  if (coloured && entry) {
    mark_focus_control(true);
    refresh_control();
  }
  // Must be worked out before started is set below, which limits the column start to the first
  // pass.
  const bool first_pass_at_column = engine.converse_mode_flags == kStartAtCursorColumn && !shared.started;
  shared.started = true;
  const bool single_line_entry = entry && !multiline;
  if ((!coloured || (edt & kEdtSelectWithColour) != 0) && single_line_entry && field.blank_first != 'n' &&
      !first_pass_at_column && entered_by_click() == 0) {
    const ConverseWaitState& cells = converse_wait_state();
    if (cells.next_field == 0 && cells.panel_switch == 0) {
      // Leaves trailing blanks out of the selection: a text of ABC and two blanks gives 0 to 3.
      set_edit_selection(0, last_non_blank(text));
    } else {
      set_edit_selection(0, -1);
    }
  }
  if (single_line_entry && first_pass_at_column) {
    // Offset within the field: cursor 14 in a field at column 10 gives 4, and a cursor left of the
    // field gives 0. Equal start and end place the cursor without selecting.
    const std::int16_t at = static_cast<std::int16_t>(std::max(engine.cursor_column - field.column, 0));
    set_edit_selection(at, at);
  }

  focus_current_control();
  if (!entry && (field.flags48 & kDropDownOnFocus) != 0) open_combo_dropdown();

  const bool refused = refuses_input(field);
  const bool ends_on_modification =
      entry && runtime_context().converse.names_area().get<converse_names::WaitMode>() == kWaitModeModifiedEnds;
  std::uint16_t action = 0;
  for (;;) {
    action = read_field_event();
    // Tested after each event, so the first change the control reports ends the input; this break
    // skips validation and goes on to the storing.
    if (ends_on_modification && !refused) {
      Text probe;
      probe.fill(0);
      if (get_edit_text(probe.data(), kNativeTextSize) != 0) {
        text = probe;
        modified = true;
        action = ca::kEnds;
        break;
      }
    }
    if (ca::code_of(action) == ca::kButtonPress) modified = true;
    if (last_field_key() == kAutoSkipKey) action = kAutoSkipAction;
    if ((action & (ca::kFieldClass | ca::kEnds)) == 0) continue;
    if (refused) break;
    if (!modified && field.protection == 'p') break;
    if (!multiline) {
      Text read;
      read.fill(0);
      // Sets modified but does not clear it, so kept input or a button press still counts. The
      // text is taken over even when unchanged, because validation works on it.
      if (get_edit_text(read.data(), kNativeTextSize) != 0) modified = true;
      text = read;
    }
    if (!modified && field.required != 'y') break;
    int cursor = 0, first = 0;
    // Zero accepts the input; otherwise the loop reads on and the field is not left, unless the
    // action carries the override flag.
    if (validate_field_input(text.data(), &action, &cursor, &first, kProgramData) == 0 ||
        (action & ca::kOverride) != 0) {
      break;
    }
  }

  action = apply_field_exit_rule(action, modified);
  if (modified && !refused && !multiline) {
    if (!entry) {
      store_field_input(text.data());
      if (field.type == 0 && (field.protection == 0 || field.protection == ' ')) {
        put_combo_value(text.data(), text_length(text));
      }
    } else if ((action & ca::kOverride) != 0) {
      // Override drops what was typed into a system entry: the field's value is loaded and shown
      // again.
      const std::size_t n = load_value(text);
      put_edit_text(text.data(), static_cast<int>(n));
    } else {
      store_field_input(text.data());
      const std::size_t n = load_value(text);
      std::int16_t start = 0, length = 0;
      // Read before the text is replaced, so the selection can be set again afterwards: start 2
      // and length 3 return as 2 to 5.
      get_edit_selection(start, length);
      put_edit_text(text.data(), static_cast<int>(n));
      set_edit_selection(start, static_cast<std::int16_t>(start + length));
    }
  }
  if (coloured && entry) {
    mark_focus_control(false);
    refresh_control();
  }
  if (!entry) {
    refresh_control();
    return action;
  }

  const ConverseArea data = runtime_context().converse.data_area();
  // Must run before the selection is cleared below. Start 2 and length 3 are reported as 2 and 5,
  // the second being the end and not a length.
  if (data.get<cd::ScrollRequest>() == kReportSelection) {
    std::int16_t start = 0, length = 0;
    get_edit_selection(start, length);
    data.put<cd::FirstVisible>(start);
    data.put<cd::HorizontalPosition>(static_cast<std::int16_t>(start + length));
  }
  if (data.get<cd::ModeFlags>() != kStartAtCursorColumn) {
    set_edit_selection(0, 0);
    return action;
  }
  if (!modified) {
    std::int16_t start = 0, length = 0;
    get_edit_selection(start, length);
    // Reverses the subtraction made at entry: column 10, start 4 and first_visible 0 give 14.
    engine.cursor_column = static_cast<std::int16_t>(field.column + start + first_visible);
  }
  set_edit_selection(0, 0);
  refresh_control();
  return action;
}

}  // namespace wdx
