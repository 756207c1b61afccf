/*
 * Checks a field's data against its range and its list of values by comparing raw bytes. The range
 * is tried first: data inside it is accepted at once, and otherwise a list, when present, decides
 * alone. The range's own verdict stands only without a list.
 */
#include "runtime/converse/value_limits.h"

#include <cstring>

#include "runtime/converse/input_messages.h"

namespace wdx {

namespace {

enum class RangeVerdict { undecided, in_range, out_of_range };

bool bound_present(const char* range, std::size_t range_length, std::size_t at, std::size_t r) {
  return range != nullptr && range_length >= at + r && range[at] != '\0';
}

// With r = 2 and range "1050", "07" is below the minimum and out of range, while "50" equals the
// maximum and is in range. A single present bound is enough to decide.
RangeVerdict range_verdict(const char* data, std::size_t r, const char* range, std::size_t range_length) {
  const bool minimum = bound_present(range, range_length, 0, r);
  if (minimum && std::memcmp(data, range, r) < 0) return RangeVerdict::out_of_range;
  if (bound_present(range, range_length, r, r)) {
    return std::memcmp(data, range + r, r) > 0 ? RangeVerdict::out_of_range : RangeVerdict::in_range;
  }
  return minimum ? RangeVerdict::in_range : RangeVerdict::undecided;
}

bool listed(const char* data, std::size_t r, const char* values, std::size_t values_length) {
  // With r = 2 and 5 bytes, only offsets 0 and 2 are compared.
  for (std::size_t at = 0; at + r <= values_length; at += r) {
    if (std::memcmp(data, values + at, r) == 0) return true;
  }
  return false;
}

}  // namespace

int check_value_limits(const char* data, std::size_t r, const char* range, std::size_t range_length,
                       const char* values, std::size_t values_length) {
  // No data to compare: an entry of no bytes would match everything and end nowhere.
  if (data == nullptr || r == 0) return 0;
  const RangeVerdict verdict = range_verdict(data, r, range, range_length);
  if (verdict == RangeVerdict::in_range) return 0;
  const bool has_list = values != nullptr && values_length > 0 && values[0] != '\0';
  if (!has_list) return verdict == RangeVerdict::out_of_range ? input_message::kOutOfRange : 0;
  return listed(data, r, values, values_length) ? 0 : input_message::kInvalidValue;
}

}  // namespace wdx
