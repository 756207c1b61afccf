// What the row data of repeat groups asks of the application converse layer: the rows of a
// group whose row-buffer slot points into the layer, and its say on an occurrence's override
// byte. The layer installs them in the builds that hold it; without it such a group shows no
// data and the overrides stay as computed.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class RepeatRowHooks {
 public:
  virtual ~RepeatRowHooks() = default;
  // The current field's bytes in the current row of the layer's rows for slot index 0 or 1.
  virtual std::uint8_t* locate_occurrence_data(std::int16_t /*slot_index*/) { return nullptr; }
  virtual void compute_field_attribute(std::uint8_t* /*answer*/, std::int16_t /*index*/, char /*kind*/) {}
};

inline RepeatRowHooks& repeat_row_hooks() { return *installed<RepeatRowHooks>(); }

}  // namespace wdx
