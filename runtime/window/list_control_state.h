// What the list box controls remember between calls: the index of the item last read out of
// a list (get-field hands it to the caller).
#pragma once

#include <cstdint>

namespace wdx {

struct ListControlState {
  std::int16_t last_read_index = 0;
  bool operator==(const ListControlState&) const = default;
};

}  // namespace wdx
