// Where a field keeps its control's handle: two 32-bit halves in its record, the low one in its
// own base section (an occurrence's own), the high one in the attributes that define it.
#pragma once

#include <cstdint>

#include "runtime/model/field_records.h"

namespace wdx {

std::uint64_t record_control_handle(const FieldPlace& place);
void store_record_control_handle(const FieldPlace& place, std::uint64_t handle);

}  // namespace wdx
