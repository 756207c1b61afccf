// Settled here where the text leaves room: with a justification in force and a caret other
// than 'v' the cursor is held on the last place only when it stands at the end of a full field
// (stepping back from the end of any shorter text would make every typed character replace the
// one before it); a cursor offset places the cursor of every unjustified field; calculator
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

int decimal_index(const EditPass& pass, const EditField& field) {
  return mask_decimal_index(field) - pass.text.leading_blanks(field.length);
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
      numeric_calculator(field) && calc_skip_position(field, pass.text, pass.cursor, decimal_index(pass, field)) != 0;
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
    const int before = pass.text.trimmed_length(field.length);
    delete_at_cursor(pass.text, field, pass.cursor, pass.pending_deletion, field.calculator ? &pass.anchor : nullptr);
    if (numeric_calculator(field) && pass.pending_deletion == 1) {
      host.store_and_format(pass.text);
      pass.text.left_justify(field.length);
      pass.cursor -= std::max(before - pass.text.trimmed_length(field.length) - 1, 0);
    }
    if (field.calculator && field.literal_stops && pass.cursor < pass.anchor) pass.cursor = pass.anchor;
    pass.pending_deletion = 0;
    pass.modified = true;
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
  if (code == kBackspace && !field.protected_p && !field.calculator && (pass.cursor > 0 || field.text_flow)) {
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
  host.store_and_format(pass.text);
  pass.text.left_justify(field.length);
  const int new_d = decimal_index(pass, field);
  if (decimal_key && at < d) {
    pass.cursor = new_d >= pass.text.trimmed_length(field.length) ? new_d - 1 : new_d;
  } else if (at == d) {
    pass.cursor = new_d - 1;
  } else if (key == '0' && replaced != '0' && (at == 0 || (at == 1 && pass.text[0] == '-'))) {
    pass.cursor = at - 1;
  }
}

// Steps 7 to 14: a typed character.
EditStep type_character(EditPass& pass, const EditField& field, EditHost& host, std::uint16_t action, char c) {
  const int n = field.length;
  pass.typed = true;
  if (pass.cursor >= n && !(field.justified != 0 && pass.blank_first)) return {action, false};
  if (!host.accept_char(c, pass.cursor)) return {action, false};
  const bool numeric_calc = numeric_calculator(field);
  int d = numeric_calc ? decimal_index(pass, field) : -1;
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
      insert_at_cursor(pass.text, field, pass.cursor);
    }
  }
  pass.cursor = std::clamp(pass.cursor, 0, pass.text.size() - 1);
  if (field.calculator && field.literal_stops && pass.anchor != 0) {
    if (pass.cursor < pass.anchor - 1) {
      pass.anchor = 0;
    } else if (pass.was_at_end) {
      drop_first_data_char(pass.text, field, pass.cursor);
      pass.anchor = std::max(previous_data_position(field, pass.anchor), 0);
    }
  }
  d = numeric_calc ? decimal_index(pass, field) : -1;
  const char replaced = pass.text[pass.cursor];
  if (!(field.calculator && calc_sign_key(c, pass.text, pass.cursor, n) != 0)) {
    pass.text[pass.cursor] = with_case(c, field.case_mode);
    if (numeric_calc) place_after_calculator_char(pass, field, host, c, d, replaced);
  }
  host.redraw();
  pass.modified = true;
  ++pass.cursor;
  if ((pass.cursor >= n || decimals_complete(field, pass.text, pass.cursor) != 0) && auto_skip_allowed(field)) {
    return {edit_actions::kAutoSkip, true};
  }
  return {action, false};
}

EditStep apply_action(EditPass& pass, const EditField& field, EditHost& host, std::uint16_t action, std::int16_t key) {
  const bool cursor_action = (action & kCursorClass) != 0;
  if (cursor_action) action = apply_cursor_action(pass, field, host, action);
  pass.first_event = false;
  pass.last_action = action;
  if ((action & kLeaves) != 0) return {action, true};
  if (cursor_action || field.protected_p || pass.on_literal || key < 32 || key > 255) return {action, false};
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

int starting_cursor(const EditPass& pass, const EditField& field, int cursor_offset) {
  if (field.justified == 0) return std::clamp(cursor_offset, 0, std::max(field.length, 0));
  const int blanks = pass.text.leading_blanks(field.length);
  const int length = pass.text.trimmed_length(field.length) - blanks;
  if (numeric_calculator(field)) {
    if (pass.text[blanks] == '0') return std::max(mask_decimal_index(field) - blanks, 0);
    if (pass.text[blanks] == '-' && pass.text[blanks + 1] == '0') return 1;
    return 0;
  }
  return std::max(length, 0);
}

}  // namespace wdx
