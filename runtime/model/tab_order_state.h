// What the tab walk and the field-order placement keep between calls.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/model/place_index.h"
#include "runtime/model/panel_cache_key.h"

namespace wdx {

// Within an occurrence run: the field order as the placement of one repeat group's
// occurrences reads it. An entry's reading changes only when the offset table enters another
// record under a number, or a new record takes a number the list could not find; either drops
// the index, which is read again.
struct OccurrenceOrderIndex {
  bool active = false;  // a run is going on
  bool built = false;
  std::int16_t group = 0;
  PlaceIndex entries;
  std::vector<bool> unfound;  // by number: entries, or their masters, without a record
  bool operator==(const OccurrenceOrderIndex&) const = default;
};

struct TabOrderState {
  int last_move_result = 0;  // of the last next or previous tab move
  PanelCacheKey panel;       // the run's panel
  OccurrenceOrderIndex order;
  // Within a run: where the masters of the occurrences first stand in the field order (number,
  // index), moved on as entries open before them.
  std::vector<std::pair<std::int16_t, std::uint32_t>> master_places;
  bool operator==(const TabOrderState&) const = default;
};

}  // namespace wdx
