// A field value merged into the current field's edit mask for display.
#pragma once

#include <cstddef>

#include "runtime/model/mask_facts.h"

namespace wdx {

// The current field's value (length bytes, may be absent; mode 'p' program data, else data)
// as it is displayed, written to out (room bytes; at most 500 of a masked value); the answer
// is the length that matters: the mask length, or the length copied when the field is not
// formatted. The caller's value is never changed.
std::size_t format_for_display(const char* value, std::size_t length, char mode, char* out, std::size_t room);
// The same through facts of the current field given.
std::size_t format_for_display(const MaskFacts& facts, const char* value, std::size_t length, char mode, char* out,
                               std::size_t room);

}  // namespace wdx
