/*
 * Derives control ids from a field number by adding a base, and turns an id back into the number
 * by subtracting it.
 */
#include "runtime/window/field_control_ids.h"

#include "runtime/window/field_controls.h"

namespace wdx {

namespace {
constexpr unsigned kFirstFieldId = kSystemColouredIdBase + 1;
constexpr unsigned kLastFieldId = kSpinIdBase;
constexpr unsigned kSecondRange = kRuntimeColouredIdBase - kSystemColouredIdBase;
}  // namespace

int field_control_id(std::int16_t number, bool runtime_coloured) {
  const int id = (runtime_coloured ? kRuntimeColouredIdBase : kSystemColouredIdBase) + number;
  // Ids from kStatusBarId up give way to the shared kHandleFoundId, which
  // field_number_of_control_id answers with 0.
  return id < kStatusBarId ? id : kHandleFoundId;
}

int spin_control_id(std::int16_t number) {
  const int id = kSpinIdBase + number;
  return id < kStatusBarId ? id : kHandleFoundId;
}

std::int16_t field_number_of_control_id(unsigned id) {
  if (id < kFirstFieldId || id > kLastFieldId) return 0;
  unsigned number = id - kSystemColouredIdBase;
  // Strictly greater, so id 6000 stays field 5000 while id 6001 becomes field 1.
  if (number > kSecondRange) number -= kSecondRange;
  return static_cast<std::int16_t>(number);
}

bool control_ids_unique(std::int32_t field_count) { return field_count <= static_cast<std::int32_t>(kSecondRange); }

}  // namespace wdx
