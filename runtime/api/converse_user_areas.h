// Where converse-panel finds the caller's data areas: behind the options part, user areas 1 to
// 3 (a 16-bit length in the list, or a 32-bit one when that word is 0 and the list is long
// enough to hold it), a skipped area, and, when the list says so, a fourth area at the address
// reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace wdx {

struct ConverseUserAreas {
  // Null where the length is 0: that pointer slot is left as it was.
  std::uint8_t* areas[3] = {};
  std::uint32_t lengths[3] = {};
  std::uint8_t* fourth = nullptr;
  bool operator==(const ConverseUserAreas&) const = default;
};

// The areas of a converse-panel block of which only extent bytes may be touched: an area that
// does not start inside them is not bound.
ConverseUserAreas locate_user_areas(std::uint8_t* block,
                                    std::size_t extent = std::numeric_limits<std::size_t>::max());

}  // namespace wdx
