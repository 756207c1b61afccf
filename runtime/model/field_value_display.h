// What the model asks of the converse engine to put a field's value on the screen: the value
// shown by the field's control kind, the value merged into its edit mask for display, and the
// text of the field being edited. The converse engine installs its answers at start-up;
// without it nothing is shown, values are shown as they are and no field is being edited.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/common/installed.h"

namespace wdx {

class FieldValueDisplay {
 public:
  virtual ~FieldValueDisplay() = default;

  // Brings the current field on the screen in line with a value (length bytes; what lies
  // beyond them shows as blanks) from a first visible character, in a colour, at most limit
  // characters, aligned by a justification letter (0 none). 0.
  virtual int show_field_value(const char* /*text*/, std::size_t /*length*/, std::size_t /*first_visible*/,
                               std::uint8_t /*colour*/, std::size_t /*limit*/, char /*justify*/) {
    return 0;
  }

  // The current field's value (source letter 'p' program data, else display text) as it is
  // displayed, written to out (room bytes); the length written.
  virtual std::size_t format_for_display(const char* value, std::size_t length, char /*source*/, char* out,
                                         std::size_t room) {
    const std::size_t n = length < room ? length : room;
    if (n != 0) std::memmove(out, value, n);
    return n;
  }

  // The edit buffer of the field being edited and its length; null when no field is.
  virtual const char* edited_text(std::size_t& length) {
    length = 0;
    return nullptr;
  }
};

inline FieldValueDisplay& field_value_display() { return *installed<FieldValueDisplay>(); }

}  // namespace wdx
