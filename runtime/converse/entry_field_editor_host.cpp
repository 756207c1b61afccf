// Without windows nothing is typed into an entry field: each of its steps takes one event.
#include "runtime/converse/converse_events.h"
#include "runtime/converse/entry_field_editor.h"

namespace wdx {

std::uint16_t edit_entry_field() { return read_field_event(); }

}  // namespace wdx
