/*
 * Turns the current field's value into a fixed 8-byte name, cutting longer values at eight
 * characters and leaving the buffer untouched when there is none.
 */
#include "runtime/model/field_named_panels.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "runtime/model/field_values.h"

namespace wdx {

int field_value_as_name(std::uint8_t* name8) {
  std::size_t length = 0;
  char source = 0;
  const char* value = get_field_value(length, source);
  if (value == nullptr || length == 0) return 0;
  std::memset(name8, ' ', 8);
  std::memcpy(name8, value, std::min<std::size_t>(length, 8));
  return 1;
}

}  // namespace wdx
