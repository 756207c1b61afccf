// What the tab walk and the field-order placement keep between calls.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/model/panel_cache_key.h"

namespace wdx {

// Within an occurrence run: the entries [from, to) of the field order are all of one repeat
// group and lie at or before a place, the last occurrence entered being the last of them.
struct OrderResume {
  bool active = false;
  bool valid = false;
  std::int16_t group = 0, row = 0, column = 0;
  std::uint32_t from = 0, to = 0, count = 0;  // count: the list's count then
  bool operator==(const OrderResume&) const = default;
};

struct TabOrderState {
  int last_move_result = 0;  // of the last next or previous tab move
  PanelCacheKey panel;       // the resume points' panel
  OrderResume resume;
  OrderResume pending;  // what the field being entered leaves, kept once it is in the list
  // Within a run: where the masters of the occurrences first stand in the field order (number,
  // index), moved on as entries open before them.
  std::vector<std::pair<std::int16_t, std::uint32_t>> master_places;
  bool operator==(const TabOrderState&) const = default;
};

}  // namespace wdx
