// The control ids of a field's windows and the way back from an id to a field number. Ids
// are derived from the field number, so on a panel of more than 5000 fields the two ranges
// overlap (field 5001's 1000-id is field 1's 6000-id): there only the control's handle, kept
// in the field record, tells the field.
#pragma once

#include <cstdint>

namespace wdx {

// The id of the controls whose derived id would reach the status bar's or the static items':
// they are found by their handles only.
inline constexpr int kHandleFoundId = 17000;

// Field n's control: 1000 + n coloured by the window system, 6000 + n by the runtime.
int field_control_id(std::int16_t number, bool runtime_coloured);
// Field n's up-down control of a spin entry: 11000 + n.
int spin_control_id(std::int16_t number);
// The field number an id names: id - 1000, less 5000 more above 5000; 0 for an id outside
// 1001 .. 11000.
std::int16_t field_number_of_control_id(unsigned id);
// Whether every control id of a panel of that many fields names one field only.
bool control_ids_unique(std::int32_t field_count);

}  // namespace wdx
