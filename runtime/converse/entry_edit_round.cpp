// Settled here where the text leaves room: with a justification in force and a caret other
// than 'v' the cursor is held on the last place only when it stands at the end of a full field
// (stepping back from the end of any shorter text would make every typed character replace the
// one before it); calculator
// entry skips non-digits only in numeric fields, as dates and special formats have their own
// rules; a round that only passes literals is bounded by the field's length.
#include "runtime/converse/entry_edit_round.h"

#include <algorithm>
#include <cctype>

namespace wdx {

namespace {

constexpr std::uint16_t kCursorClass = 0x100, kLeaves = 0x600, kCodeMask = 0xFF;
constexpr std::uint8_t kLeft = 1, kRight = 2, kDelete = 9, kBackspace = 10, kEraseToEnd = 11, kHome = 13,
                       kEnd = 14, kMouseCell = 102;

int last_place(const EditField& field) { return std::max(field.length - 1, 0); }

bool numeric_calculator(const EditField& field) { return field.calculator && field.numeric; }

// The text was stored and formatted again: d follows the formatted text, which is then
// edited left-justified.
void reformat_calculator_text(EditPass& pass, const EditField& field, EditHost& host) {
  host.store_and_format(pass.text);
  begin_calculator_text(pass, field);
}

bool skips_to_next_field(const EditPass& pass, const EditField& field) {
  return pass.typed && field.usage != 'n' && (field.usage == 'y' || field.cursor_skip);
}

bool auto_skip_allowed(const EditField& field) {
  return field.usage != 'n' && (field.usage == 'y' || field.cursor_skip);
}

char with_case(char c, char case_mode) {
  const auto u = static_cast<unsigned char>(c);
  if (case_mode == 'u') return static_cast<char>(std::toupper(u));
  if (case_mode == 'l') return static_cast<char>(std::tolower(u));
  return c;
}

// Step 1 of a round: the cursor on a literal (or a non-digit of calculator entry) moves on by
// itself; 0 when it does not.
std::uint16_t literal_action(EditPass& pass, const EditField& field) {
  const bool on_stop = mask_literal_at(field, pass.cursor) != 0 && pass.literal_passes < 2;
  const bool on_skip =
      numeric_calculator(field) && calc_skip_position(field, pass.text, pass.cursor, pass.decimal_index) != 0;
  if (!on_stop && !on_skip) return 0;
  pass.on_literal = true;
  if (pass.cursor < last_place(field)) {
    const bool going_left = (pass.last_action & kCodeMask) == kLeft && pass.cursor > 0;
    return going_left ? edit_actions::kMoveLeft : edit_actions::kMoveRight;
  }
  ++pass.literal_passes;
  return skips_to_next_field(pass, field) ? edit_actions::kAutoSkip : edit_actions::kMoveLeft;
}

// Steps 2 and 3: a pending deletion, then the cursor held inside the text.
void prepare_for_event(EditPass& pass, const EditField& field, EditHost& host) {
  if (pass.pending_deletion != 0) {
    const bool numeric_calc = numeric_calculator(field) && pass.pending_deletion == 1;
    const int before = pass.text.trimmed_length(field.length);
    // Delete on d removes the digit before it.
    const int at = numeric_calc && pass.cursor == pass.decimal_index && pass.cursor > 0 ? pass.cursor - 1 : pass.cursor;
    delete_at_cursor(pass.text, field, at, pass.pending_deletion, field.calculator ? &pass.anchor : nullptr);
    if (numeric_calc) {
      reformat_calculator_text(pass, field, host);
      pass.cursor = std::max(pass.cursor - std::max(before - pass.text.trimmed_length(field.length), 0), 0);
    }
    if (field.calculator && field.literal_stops && pass.cursor < pass.anchor) pass.cursor = pass.anchor;
    pass.pending_deletion = 0;
    pass.modified = true;
    if (field.text_flow) host.flow_back(pass.text);
    host.redraw();
  }
  if (pass.literal_passes < 2) {
    pass.literal_passes = 0;
    pass.typed = false;
    pass.on_literal = false;
  } else {
    pass.cursor = 0;
  }
  pass.was_at_end = pass.cursor >= field.length;
  const bool stays_at_end = field.justified != 0 && field.caret == 'v';
  if (pass.cursor >= field.length && !stays_at_end) pass.cursor = last_place(field);
  pass.cursor = std::clamp(pass.cursor, 0, pass.text.size() - 1);
}

// Step 4: the cursor actions. The action may turn into a move left or gain the field-move bit.
std::uint16_t apply_cursor_action(EditPass& pass, const EditField& field, EditHost& host, std::uint16_t action) {
  const int before = pass.cursor;
  bool keeps_blank_first = false;
  std::uint8_t code = static_cast<std::uint8_t>(action & kCodeMask);
  bool deletes_before_line = false;
  if (code == kBackspace && !field.protected_p && !field.calculator && (pass.cursor > 0 || field.text_flow)) {
    deletes_before_line = pass.cursor == 0;
    action = static_cast<std::uint16_t>((action & ~kCodeMask) | kLeft);
    code = kLeft;
    pass.pending_deletion = 1;
  }
  const int trimmed = pass.text.trimmed_length(field.length);
  switch (code) {
    case kLeft:
      if (pass.cursor > 0) {
        --pass.cursor;
        if (pass.cursor < pass.first_visible) {
          --pass.first_visible;
          host.redraw();
        }
      } else {
        action = host.at_left_edge(action);
      }
      break;
    case kRight:
      if (field.justified == 0) {
        if (pass.cursor < last_place(field)) {
          ++pass.cursor;
        } else {
          action = host.at_right_edge(action);
        }
      } else if (pass.cursor < trimmed) {
        ++pass.cursor;
      }
      break;
    case kMouseCell: {
      const int index = host.mouse_index();
      if (index < 0) break;
      const bool stays = pass.first_event && pass.entered_by_jump && (field.justified != 0 || trimmed == 0);
      if (!stays) pass.cursor = std::min(index, last_place(field));
      keeps_blank_first = pass.cursor == before || (pass.cursor == 0 && field.justified == 0);
      break;
    }
    case kDelete:
      if (!field.protected_p && !(field.widened && pass.cursor == last_place(field))) pass.pending_deletion = 1;
      break;
    case kEraseToEnd:
      if (!field.protected_p) pass.pending_deletion = 2;
      break;
    case kHome:
      pass.cursor = 0;
      if (pass.first_visible != 0) {
        pass.first_visible = 0;
        host.redraw();
      }
      break;
    case kEnd: pass.cursor = trimmed; break;
    default: break;
  }
  if (!keeps_blank_first) pass.blank_first = false;
  if (deletes_before_line) {
    // The character before the line's start is the previous occurrence's; before the text's
    // first line there is none, and the one under the cursor is not Backspace's to delete.
    if ((action & kLeaves) != 0) host.hand_deletion_on(pass.pending_deletion);
    pass.pending_deletion = 0;
  }
  return action;
}

// Calculator entry on a numeric field after the character went in: the value is stored and
// shown again, and the cursor placed so that the advance brings it where typing goes on.
void place_after_calculator_char(EditPass& pass, const EditField& field, EditHost& host, char key, int d,
                                 char replaced) {
  const bool decimal_key = key == field.decimal || key == '.';
  const int at = pass.cursor;
  if (decimal_key && at < d) {
    pass.text[at] = field.decimal;
    for (int i = at + 1; i <= d && i < field.length; ++i) pass.text[i] = ' ';
  }
  reformat_calculator_text(pass, field, host);
  const int new_d = pass.decimal_index;
  if (decimal_key && at <= d) {
    // The decimal places follow.
    pass.cursor = at < d && new_d >= pass.text.trimmed_length(field.length) ? new_d - 1 : new_d;
  } else if (at == d) {
    pass.cursor = new_d - 1;
  } else if (key == '0' && replaced != '0' && (at == 0 || (at == 1 && pass.text[0] == '-'))) {
    pass.cursor = at - 1;
  }
}

constexpr char kEnterChar = 13;

bool is_blank_place(char c) { return c == ' ' || c == 0; }

// Enter in a flowing text: the rest of the line moves to a new occurrence and the paragraph
// mark ends this one.
EditStep split_at_cursor(EditPass& pass, const EditField& field, EditHost& host, std::uint16_t action) {
  const int at = pass.cursor;
  int cursor = at;
  if (host.split_line(pass.text, cursor) != FlowResult::flowed) {
    host.refuse_key();
    return {action, false};
  }
  if (at < field.length) pass.text[at] = kParagraphMark;
  pass.modified = true;
  host.redraw();
  host.hand_on(0, 0);
  return {edit_actions::kAutoSkip, true, false};
}

// Insert mode in a flowing text whose line is full: its last word goes on first. The key goes
// on with it when the cursor lies in that word; true when the key is taken care of.
bool overflow_before_insert(EditPass& pass, const EditField& field, EditHost& host, std::int16_t key, EditStep& step) {
  const int n = field.length;
  if (n <= 0 || is_blank_place(pass.text[n - 1])) return false;
  int moved = 0;
  const FlowResult flowed = host.flow_on(pass.text, moved);
  if (flowed == FlowResult::none) return false;
  if (flowed != FlowResult::flowed || moved == 0) {
    host.refuse_key();
    step = {step.action, false};
    return true;
  }
  pass.modified = true;
  host.redraw();
  const int word_start = n - moved;
  if (pass.cursor < word_start) return false;
  host.hand_on(pass.cursor - word_start, key);
  step = {edit_actions::kAutoSkip, true};
  return true;
}

// The typed character filled a flowing line: the text flows on and the pass goes on in the
// next occurrence after the word carried there. At the last occurrence the cursor stays on
// the last place; a flow that would lose text takes the character back.
EditStep flow_full_line(EditPass& pass, const EditField& field, EditHost& host, std::uint16_t action, int typed_at,
                        char replaced, bool was_modified) {
  int moved = 0;
  switch (host.flow_on(pass.text, moved)) {
    case FlowResult::no_next:
      pass.cursor = std::max(field.length - 1, 0);
      return {action, false};
    case FlowResult::refused:
      pass.text[typed_at] = replaced;
      pass.cursor = typed_at;
      pass.modified = was_modified;
      host.refuse_key();
      host.redraw();
      return {action, false};
    case FlowResult::flowed:
      host.redraw();
      host.hand_on(moved, 0);
      return {edit_actions::kAutoSkip, true};
    case FlowResult::none: break;
  }
  return {edit_actions::kAutoSkip, true};
}

// Steps 7 to 14: a typed character.
EditStep type_character(EditPass& pass, const EditField& field, EditHost& host, std::uint16_t action, char c) {
  const int n = field.length;
  pass.typed = true;
  if (pass.cursor >= n && !(field.justified != 0 && pass.blank_first)) return {action, false};
  if (field.text_flow) {
    // A paragraph mark that ended the text before the cursor is typed over by more text.
    const int used = pass.text.trimmed_length(std::min(pass.cursor, n));
    if (used > 0 && used <= pass.cursor && pass.text[used - 1] == kParagraphMark) pass.text[used - 1] = ' ';
  }
  if (field.text_flow && c == kEnterChar && !pass.blank_first) return split_at_cursor(pass, field, host, action);
  if (!host.accept_char(c, pass.cursor)) return {action, false};
  const bool was_modified = pass.modified;
  const bool numeric_calc = numeric_calculator(field);
  const int d = numeric_calc ? pass.decimal_index : -1;
  if (pass.blank_first) {
    pass.blank_first = false;
    if (jump_to_decimal_char(field, c, pass.text, pass.cursor) == 0) {
      std::fill(pass.text.data(), pass.text.data() + std::min(n, pass.text.size()), ' ');
      if (field.justified != 0) pass.cursor = 0;
    }
  } else {
    if (field.date) host.blank_year(pass.text, pass.cursor);
    const bool decimal_key = c == field.decimal || c == '.';
    if ((pass.insert && !field.calculator) || (numeric_calc && pass.cursor == d && !decimal_key)) {
      EditStep step{action, false};
      if (field.text_flow &&
          overflow_before_insert(pass, field, host, static_cast<std::int16_t>(static_cast<unsigned char>(c)), step)) {
        return step;
      }
      insert_at_cursor(pass.text, field, pass.cursor);
    }
  }
  pass.cursor = std::clamp(pass.cursor, 0, pass.text.size() - 1);
  const int typed_at = pass.cursor;
  if (field.calculator && field.literal_stops && pass.anchor != 0) {
    if (pass.cursor < pass.anchor - 1) {
      pass.anchor = 0;
    } else if (pass.was_at_end) {
      drop_first_data_char(pass.text, field, pass.cursor);
      pass.anchor = std::max(previous_data_position(field, pass.anchor), 0);
    }
  }
  const char replaced = pass.text[pass.cursor];
  if (!(field.calculator && calc_sign_key(c, pass.text, pass.cursor, n) != 0)) {
    pass.text[pass.cursor] = with_case(c, field.case_mode);
  }
  if (numeric_calc) place_after_calculator_char(pass, field, host, c, d, replaced);
  pass.cursor = std::clamp(pass.cursor, -1, pass.text.size() - 2);
  host.redraw();
  pass.modified = true;
  ++pass.cursor;
  if ((pass.cursor >= n || decimals_complete(field, pass.text, pass.cursor) != 0) && auto_skip_allowed(field)) {
    if (field.text_flow) return flow_full_line(pass, field, host, action, typed_at, replaced, was_modified);
    return {edit_actions::kAutoSkip, true};
  }
  return {action, false};
}

EditStep apply_action(EditPass& pass, const EditField& field, EditHost& host, std::uint16_t action, std::int16_t key) {
  const bool cursor_action = (action & kCursorClass) != 0;
  if (cursor_action) action = apply_cursor_action(pass, field, host, action);
  pass.first_event = false;
  // Enter in a flowing text is a character: it splits the paragraph.
  const bool enter_in_flow = field.text_flow && key == kEnterChar && !cursor_action;
  if (enter_in_flow) action = static_cast<std::uint16_t>(action & ~kLeaves);
  pass.last_action = action;
  if ((action & kLeaves) != 0) return {action, true};
  if (cursor_action || field.protected_p || pass.on_literal || ((key < 32 || key > 255) && !enter_in_flow)) {
    return {action, false};
  }
  if (field.widened && pass.cursor == last_place(field)) return {action, false};
  return type_character(pass, field, host, action, static_cast<char>(static_cast<unsigned char>(key)));
}

}  // namespace

EditStep settle_edit_pass(EditPass& pass, const EditField& field, EditHost& host) {
  // Each literal round moves the cursor one place or counts a pass at the end: twice the
  // length and the passes bound them.
  for (int round = 0; round < 2 * pass.text.size() + 4; ++round) {
    const std::uint16_t action = literal_action(pass, field);
    if (action == 0) break;
    const EditStep step = apply_action(pass, field, host, action, 0);
    if (step.leaves) return step;
  }
  prepare_for_event(pass, field, host);
  return {};
}

EditStep edit_key(EditPass& pass, const EditField& field, EditHost& host, std::uint16_t action, std::int16_t key) {
  const EditStep step = apply_action(pass, field, host, action, key);
  if (step.leaves) return step;
  const EditStep settled = settle_edit_pass(pass, field, host);
  return settled.leaves ? settled : step;
}

void begin_calculator_text(EditPass& pass, const EditField& field) {
  pass.decimal_index = mask_decimal_index(field) - pass.text.leading_blanks(field.length);
  pass.text.left_justify(field.length);
}

int starting_cursor(const EditPass& pass, const EditField& field, int cursor_offset) {
  if (field.text_flow && pass.pending_deletion != 0) return std::max(pass.text.trimmed_length(field.length) - 1, 0);
  if (field.justified == 0) {
    return field.starts_at_column ? std::clamp(cursor_offset, 0, std::max(field.length, 0)) : 0;
  }
  const int blanks = pass.text.leading_blanks(field.length);
  const int length = pass.text.trimmed_length(field.length) - blanks;
  if (numeric_calculator(field)) {
    if (pass.text[blanks] == '0') return std::max(pass.decimal_index, 0);
    if (pass.text[blanks] == '-' && pass.text[blanks + 1] == '0') return 1;
    return 0;
  }
  return std::max(length, 0);
}

}  // namespace wdx
