// What put-field keeps between puts to find a place without walking the whole fields area.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/model/panel_cache_key.h"
#include "runtime/model/place_index.h"

namespace wdx {

// An occurrence run (field_records.h): where the last put's walk of the fields area ended (the
// record behind the one it added) and the place it added, and whether a rebuild of the offset
// table would change no entry the shifts keep.
struct OccurrenceRunState {
  bool active = false;
  bool table_settled = false;
  bool resumable = false;
  std::uint32_t fields_size = 0;  // the area's size after the last put
  std::uint32_t resume_at = 0;    // an area offset
  std::int16_t before = 0, row = 0, column = 0;
  std::uint32_t table_entries = 0;  // the table's entries when it was settled
  // The numbers records carried beyond the table then, ascending: a table that grows to reach
  // one of them takes another rebuild.
  std::vector<std::int16_t> numbers_beyond;
  // No entry below this index of the table is free (entries are only filled within a run).
  std::uint32_t free_from = 0;
  // While the puts take up where the last ended, the entries that point behind the last record
  // put move together: they are listed (table indices, by the record they point at), and those
  // not yet settled lack the bytes the records behind have moved since they were listed.
  bool behind_known = false;
  std::vector<std::uint32_t> entries_behind;
  std::size_t behind_settled = 0;  // entries before this place of the list are settled
  std::uint32_t behind_moved = 0;
  std::vector<std::uint8_t> lagging;  // per table index: its stored value lacks behind_moved
  // The records of the fields area (keyed by row and column, weighed by length), for a put
  // that does not take up where the last ended; read once and kept by each new record, while
  // every record of the area holds together.
  bool area_built = false;
  PlaceIndex area;
  bool operator==(const OccurrenceRunState&) const = default;
};

// The fields area as put-field last left it, when it was known to be in row-then-column order
// with every record's number entered in the offset table at that record: the last record then
// tells whether any record lies after a place. Valid only for the image whose fields area
// starts and ends where it did.
struct OrderedFieldsArea {
  bool known = false;
  std::uint32_t fields = 0, fields_size = 0, image_length = 0;
  std::uint32_t last_at = 0;  // area offset of the last record
  bool operator==(const OrderedFieldsArea&) const = default;
};

struct PutFieldCaches {
  PanelCacheKey panel;
  OrderedFieldsArea ordered;
  OccurrenceRunState run;
  // Every put takes the whole walks and rebuilds (the fast paths are checked against it).
  bool plain_walks_only = false;
  bool operator==(const PutFieldCaches&) const = default;
};

}  // namespace wdx
