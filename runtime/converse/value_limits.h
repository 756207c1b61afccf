// The range and the list of valid values of a field, applied to the data that its mask gives
// for typed text. Pure: the texts come as the field record holds them.
#pragma once

#include <cstddef>

namespace wdx {

// The verdict on data of length r: 0 valid, or the input-error message (3 out of range, 2 not
// in the list). range is text 4, the minimum in its first r bytes and the maximum in the next r;
// each counts only when the text holds all its bytes and its first byte is not NUL. values is
// text 5, entries of r bytes; only whole entries inside it count, and none when its first byte
// is NUL. Data in range needs no list; data out of range, or with no bound to decide, is
// decided by the list when there is one.
int check_value_limits(const char* data, std::size_t r, const char* range, std::size_t range_length,
                       const char* values, std::size_t values_length);

}  // namespace wdx
