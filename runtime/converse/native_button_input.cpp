// Push buttons, icons, check boxes and radio buttons: they take no text; a button leaves on a
// key that ends or moves, a choice toggles its mark on a button press.
#include <cctype>
#include <cstring>
#include <string>

#include "runtime/converse/choice_marks.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_events.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/entry_field_editor.h"
#include "runtime/converse/field_groups.h"
#include "runtime/converse/key_translation.h"
#include "runtime/converse/native_field_parts.h"
#include "runtime/converse/native_input.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_focus.h"
#include "runtime/window/focus_frame.h"

namespace wdx {

namespace {

namespace ca = converse_action;
namespace ke = key_events;

constexpr std::uint8_t kNewStyleMnemonics = 0x40;  // panel options byte 66
constexpr std::uint8_t kAutoSelect = 'a', kSingleSelect = 's';
constexpr std::uint8_t kActiveXIcon = 5;
constexpr std::uint8_t kWindowedIcon = 'w';
constexpr std::int16_t kTimedOut = -1;  // 65535 as the key word reads

const CurrentPanel& panel() { return runtime_context().panel; }
bool has_panel() { return panel().block != nullptr && panel().has_image; }

std::int16_t default_button() {
  return has_panel() ? panel_fixed::DefaultButton::get(panel().block + panel().fixed) : 0;
}

bool new_style_mnemonics() {
  return has_panel() && (panel_options::Flags66::get(panel_bytes(panel().options)) & kNewStyleMnemonics) != 0;
}

// The default style of another field's button, the current field made current again.
void set_button_default_style(std::int16_t number, int on) {
  // The style call works on the current field, so its number is kept and selected again
  // afterwards, also when selecting the other field failed.
  const std::int16_t current = native_field().number;
  if (select_field(number) == 0) set_default_button_style(on);
  if (current != 0) select_field(current);
}

bool leaves(std::uint16_t action) { return (action & (ca::kFieldClass | ca::kEnds)) != 0; }

// The range test comes first because isalnum takes just 0 to 255 and EOF; events such as -2 for a
// button press must not reach it.
bool is_letter_or_digit(std::int16_t key) { return key > 0 && key < 256 && std::isalnum(key) != 0; }

std::uint8_t upper(std::int16_t key) { return static_cast<std::uint8_t>(std::toupper(key & 0xFF)); }

// Buttons and icons: the steps until one leaves; keys listed become the field's key code.
std::uint16_t button_steps(const NativeField& field, bool space_is_press) {
  for (;;) {
    std::int16_t key = read_converse_event();
    // Replaced before translation, so Enter, and for icons Space, is looked up as the field's own
    // key code; with key code 0 the key goes through as read.
    if (field.key_code != 0 && (key == ke::kEnter || (space_is_press && key == ke::kSpace))) key = field.key_code;
    std::uint16_t action = translate_field_key(key);
    if (leaves(action)) return action;
    // A cursor action leaves a button just when it belongs to a group; otherwise the loop reads
    // on.
    if ((action & ca::kCursorClass) != 0 && field.group != 0) return action;
    if (field.mnemonic != 0 && field.mnemonic != ' ' && handle_accelerator_key(action) == 1) return action;
  }
}

}  // namespace

// Works from the last key read, not from the action passed in. Result 1 means the action was
// rewritten and the caller leaves with it; 0 means go on reading, also when the new-style branch
// has put the next field and Enter in the wait state.
int handle_accelerator_key(std::uint16_t& action) {
  const std::int16_t read = last_field_key();
  if (!is_letter_or_digit(read)) return 0;
  std::int16_t key = upper(read);
  // A greyed match (2) counts as none. On 1 the key may have become the button's key code, which
  // the translation below then uses.
  if (match_button_key(key) != 1) return 0;
  if (!new_style_mnemonics()) {
    action = translate_field_key(key);
    return 1;
  }
  ConverseWaitState& cells = converse_wait_state();
  cells.next_field = static_cast<std::int16_t>(cells.event_value);
  cells.key = ke::kEnter;
  return 0;
}

// Lends this field the default look during its input. With default button 5 and input on field 8,
// 5 loses the style and 8 gets it, and the exit reverses both; with no default button just 8
// changes.
std::uint16_t input_push_button() {
  const NativeField field = native_field();
  const std::int16_t default_number = default_button();
  const bool is_default = default_number == field.number;
  if (!is_default) {
    if (default_number != 0) set_button_default_style(default_number, 0);
    set_default_button_style(1);
  } else {
    set_default_button_style(1);
  }
  focus_current_control();
  std::uint16_t action = button_steps(field, false);
  action = apply_field_exit_rule(action, false);
  refresh_control();
  // After a time-out the styles are not reversed, so the default look stays on this button.
  if (last_field_key() != kTimedOut) {
    if (!is_default) {
      set_default_button_style(0);
      if (default_number != 0) set_button_default_style(default_number, 1);
    }
  }
  return action;
}

// ActiveX and windowed icons take the focus themselves; for others the panel takes it. The focus
// frame is a toggle, so its two calls must stay paired around the steps under the same condition.
std::uint16_t input_icon() {
  const NativeField field = native_field();
  const bool activex = field.type == kActiveXIcon;
  const bool windowed = field.usage == kWindowedIcon;
  if (activex || windowed) {
    focus_current_control();
  } else {
    set_focus_to_panel();
  }
  if (!activex) toggle_field_focus_frame();
  std::uint16_t action = button_steps(field, true);
  action = apply_field_exit_rule(action, false);
  if (!activex) toggle_field_focus_frame();
  if (windowed) refresh_control();
  return action;
}

std::uint16_t input_check_or_radio() {
  const NativeField field = native_field();
  bool modified = false;
  const PublishedInput published(modified);
  focus_current_control();
  std::size_t caption_length = 0;
  const char* caption = field_record_text(field_text::kCaption, caption_length);
  // Marking may grow the panel block: the caption is copied first.
  const std::string caption_text(caption != nullptr ? caption : "", caption_length);
  const bool focus_rect = caption_length == 0;
  if (focus_rect) draw_control_focus_rect();
  const std::uint8_t select = group_select_type(field.group);
  const bool refused = refuses_input(field);

  std::uint16_t action = 0;
  for (;;) {
    action = read_field_event();
    const bool press = ca::code_of(action) == ca::kButtonPress;
    if (field.group != 0 && (action & ca::kCursorClass) != 0 && !press) break;
    // In these groups a press leaves at once and sets no mark here; it counts as a modification if
    // the item was unmarked and input is not refused.
    if (press && field.group != 0 && (select == kAutoSelect || select == kSingleSelect)) {
      if (!refused && field_item_marked() == 0) modified = true;
      break;
    }
    if (press) {
      if (refused) continue;
      // Stays true even when a second press restores the first state. An unmarked item gets 1, the
      // next press gives 0, and the mark and the control are set alike.
      modified = true;
      const int marked = field_item_marked() == 0 ? 1 : 0;
      set_item_marked(marked != 0 ? kMarkItem : 0, field.occurrence);
      set_check_state(marked, caption_text.c_str());
      continue;
    }
    if (leaves(action)) break;
    const std::int16_t key = last_field_key();
    if (!is_letter_or_digit(key)) continue;
    if (field.group == 0) {
      // Both sides are uppercased, so x finds mnemonic X. The press goes into the wait state and
      // the loop reads on; nothing is toggled here.
      if (field.mnemonic != 0 && upper(key) == upper(field.mnemonic)) converse_wait_state().key = ke::kButtonPress;
    } else if (select_group_member_by_accelerator(upper(key), action) == 1) {
      break;
    }
  }
  action = apply_field_exit_rule(action, modified);
  refresh_control();
  if (focus_rect) erase_control_focus_rect();
  return action;
}

}  // namespace wdx
