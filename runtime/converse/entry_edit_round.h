// One edit pass of an entry field as a sequence of rounds: each key's action (already
// translated) moves the cursor, deletes, or types a character into the edit buffer under the
// mask, the field's attributes and the panel's options, and says when the field is left. The
// drawing, the mouse, the field groups and the store of calculator entry are the host's.
#pragma once

#include <cstdint>

#include "runtime/converse/entry_edit_buffer.h"
#include "runtime/converse/text_flow_lines.h"

namespace wdx {

class EditHost {
 public:
  virtual ~EditHost() = default;
  // The typed character may go to the position (a refusal has been reported).
  virtual bool accept_char(char, int) { return true; }
  // Calculator entry on a numeric field: the text is stored and formatted again into the buffer.
  virtual void store_and_format(EditBuffer&) {}
  // The character under the mouse when the click lies in the field, else -1.
  virtual int mouse_index() { return -1; }
  // The cursor cannot move further left or right: the action, with the field-move bit when a
  // field group or a flowing text takes the move on.
  virtual std::uint16_t at_left_edge(std::uint16_t action) { return action; }
  virtual std::uint16_t at_right_edge(std::uint16_t action) { return action; }
  // A character typed on the first place of a four-digit year blanks the year first.
  virtual void blank_year(EditBuffer&, int) {}
  virtual void redraw() {}
  // The text flow of a word-wrap group: the buffer is stored, the occurrences flow (forward
  // with the length of the word carried on, backward, or split at the cursor), and the buffer
  // is loaded again from the current occurrence.
  virtual FlowResult flow_on(EditBuffer&, int& /*moved*/) { return FlowResult::none; }
  virtual FlowResult flow_back(EditBuffer&) { return FlowResult::none; }
  virtual FlowResult split_line(EditBuffer&, int& /*cursor*/) { return FlowResult::none; }
  // The pass that edits the next occurrence starts at a cursor and, when not 0, takes a key
  // first.
  virtual void hand_on(int /*cursor*/, std::int16_t /*key*/) {}
  // Backspace at a line's start goes on to the previous occurrence with its deletion: that
  // pass starts on its last non-blank character and deletes it.
  virtual void hand_deletion_on(int /*mode*/) {}
  // A key that would lose text is refused with a beep.
  virtual void refuse_key() {}
};

struct EditPass {
  explicit EditPass(int length) : text(length) {}
  EditBuffer text;
  int cursor = 0;
  int first_visible = 0;
  bool modified = false;
  bool typed = false;
  bool blank_first = false;
  bool blank_first_at_start = false;
  bool on_literal = false;
  int literal_passes = 0;
  int pending_deletion = 0;  // 1 delete at the cursor, 2 erase to the end
  int anchor = 0;            // calculator entry in a mask with literal stops
  int decimal_index = 0;     // calculator entry on a numeric field: d
  bool insert = false;
  bool first_event = true;
  bool entered_by_jump = false;  // a pending next field was set when the pass began
  bool was_at_end = false;
  std::uint16_t last_action = 0;
};

// What a round leaves: the action, and whether it leaves the field (the text is then
// validated before the pass ends).
struct EditStep {
  std::uint16_t action = 0;
  bool leaves = false;
  bool validates = true;  // false: Enter split the paragraph and the pass ends as it is
};

namespace edit_actions {
inline constexpr std::uint16_t kMoveLeft = 0x101;
inline constexpr std::uint16_t kMoveRight = 0x102;
inline constexpr std::uint16_t kAutoSkip = 0x26D;
}  // namespace edit_actions

// The rounds that need no event (the cursor passing over literals, a pending deletion); then
// the cursor is held inside the text, ready for the next event. Leaves when passing over a
// literal at the end of the field skips to the next field.
EditStep settle_edit_pass(EditPass& pass, const EditField& field, EditHost& host);
// The action of an event and its key (ConverseData word 0), then settle_edit_pass.
EditStep edit_key(EditPass& pass, const EditField& field, EditHost& host, std::uint16_t action, std::int16_t key);
// Calculator entry on a numeric field: the text as formatted (right-justified) gives d, and is
// then edited left-justified.
void begin_calculator_text(EditPass& pass, const EditField& field);
// Where the cursor of a new pass starts from its text and the converse cursor's offset in the
// field; a flowing text that a deletion handed on reflows from its last non-blank character.
int starting_cursor(const EditPass& pass, const EditField& field, int cursor_offset);

}  // namespace wdx
