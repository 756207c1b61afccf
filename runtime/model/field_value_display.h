// What the model asks of the converse engine to put a field's value on the screen: the value
// shown by the field's control kind and the text of the field being edited. The converse
// engine installs its answers at start-up; without it nothing is shown and no field is being
// edited.
#pragma once

#include <cstddef>
#include <cstdint>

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

  // The edit buffer of the field being edited and its length; null when no field is.
  virtual const char* edited_text(std::size_t& length) {
    length = 0;
    return nullptr;
  }
  // The first character of the edited text that the field shows.
  virtual std::size_t edited_first_visible() { return 0; }
};

inline FieldValueDisplay& field_value_display() { return *installed<FieldValueDisplay>(); }

}  // namespace wdx
