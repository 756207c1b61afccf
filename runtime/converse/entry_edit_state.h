// What the entry-field editor keeps for the process: the buffer of the running edit pass as it
// is published to paste and the edit popup menu, the deletion a text flow hands on, and what
// the field exit rule remembers between fields.
#pragma once

#include <cstdint>

namespace wdx {

struct EntryEditState {
  // Set only while an edit pass runs.
  char* buffer = nullptr;
  int length = 0;
  bool* modified = nullptr;
  int* first_visible = nullptr;
  std::int16_t field = 0;             // the number of the field being edited
  int pending_deletion = 0;           // 0 after every pass unless a text flow reflows
  std::int16_t remembered_field = 0;  // on a Force control field panel, while a pending key exists
  bool field_modified = false;        // the modified flag of the field last left
  bool started = false;               // the conversation's first pass has run
  // A flowing text goes on in the next occurrence: where its pass starts (-1 where it would),
  // and the key it takes first (0 none).
  int flow_cursor = -1;
  std::int16_t flow_key = 0;
  bool operator==(const EntryEditState&) const = default;
};

}  // namespace wdx
