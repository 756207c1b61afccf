// The control handles kept in the field records, the current-control cell every control
// operation acts on, the control's place from the field's cells and the way back from a
// control to its field: none of it needs the window system.
#include "runtime/window/field_control_records.h"

#include "runtime/model/field_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/field_control_ids.h"
#include "runtime/window/field_control_state.h"
#include "runtime/window/field_controls.h"

namespace wdx {

namespace fa = field_attributes;
namespace fb = field_base;

std::uint64_t record_control_handle(const FieldPlace& place) {
  // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined;
  // halves 2 (low) and 1 (high) give 0x100000002.
  return static_cast<std::uint64_t>(get<fb::HandleLow>(place.own.s1)) |
         (static_cast<std::uint64_t>(get<fa::HandleHigh>(place.definition.s2)) << 32);
}

void store_record_control_handle(const FieldPlace& place, std::uint64_t handle) {
  put<fb::HandleLow>(place.own.s1, static_cast<std::uint32_t>(handle));
  put<fa::HandleHigh>(place.definition.s2, static_cast<std::uint32_t>(handle >> 32));
}

// Reads the record only and leaves the current-control cell as it is, unlike field_has_control.
std::uint64_t current_control_handle() {
  if (runtime_context().panel.block == nullptr) return 0;
  const FieldPlace place = current_field_place();
  return place.own.at != 0 ? record_control_handle(place) : 0;
}

// A nonzero direction writes the cell into the field's record, zero loads the cell from it. Either
// way the answer tells whether the cell now holds a handle, so storing a cleared cell gives 0.
int field_has_control(int direction) {
  FieldControlState& state = field_control_state();
  const FieldPlace place = current_field_place();
  if (runtime_context().panel.block == nullptr || place.own.at == 0) {
    // Cleared so that the next control operation does not act on the control of an earlier field.
    state.current_control = 0;
    return 0;
  }
  if (direction != 0) {
    store_record_control_handle(place, state.current_control);
  } else {
    state.current_control = record_control_handle(place);
  }
  return state.current_control != 0 ? 1 : 0;
}

ControlPlace field_control_place() {
  const RuntimeContext& context = runtime_context();
  const FieldPlace place = current_field_place();
  if (context.panel.block == nullptr || !context.panel.has_image || place.own.at == 0) return {};
  const std::uint8_t* panel_fixed_part = context.panel.block + context.panel.fixed;
  // Turns panel cells into window cells: row 5 with panel origin 3 and first window row 1 gives 7.
  std::int32_t row = get<fb::Row>(place.own.s1) + panel_fixed::OriginRow::get(panel_fixed_part);
  std::int32_t column = get<fb::Column>(place.own.s1) + panel_fixed::OriginColumn::get(panel_fixed_part);
  if (context.window.fixed != nullptr) {
    row -= window_fixed::FirstRow::get(context.window.fixed);
    column -= window_fixed::FirstColumn::get(context.window.fixed);
  }
  // The position is in whole cells but the size in tenths, hence the different conversions.
  const CellConversionSlots& slots = cell_conversions();
  return {slots.columns(column), slots.rows(row), slots.tenth_columns(get<fb::Width>(place.definition.s1)),
          slots.tenth_rows(get<fb::Height>(place.definition.s1))};
}

namespace {

// The field numbers the current panel can have: its offset table's entries (the panel record's
// count is not kept by every maker of images).
std::int32_t field_numbers() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return 0;
  return static_cast<std::int32_t>(panel.offset_table_size / panel_image_header::kTableEntrySize);
}

}  // namespace

std::int16_t field_of_control_handle(std::uint64_t control) {
  // A record without a control holds 0, so a zero handle would otherwise match the first such
  // field.
  if (control == 0) return 0;
  const std::int32_t count = field_numbers();
  // The counter is wider than a field number, so it can pass 0x7FFF and end the loop without
  // wrapping.
  for (std::int32_t number = 1; number <= count && number <= 0x7FFF; ++number) {
    const std::uint32_t record = field_record_of(static_cast<std::int16_t>(number));
    if (record != 0 && record_control_handle(field_place_of(record)) == control) return static_cast<std::int16_t>(number);
  }
  return 0;
}

std::int16_t field_of_control(unsigned id, std::uint64_t control) {
  const std::int32_t count = field_numbers();
  if (count == 0) return 0;
  // Above 5000 fields one id can name two fields, so the handle decides. Without a handle the id
  // is still used, and 6001 then gives field 1, not 5001.
  if (control != 0 && !control_ids_unique(count)) return field_of_control_handle(control);
  const std::int16_t number = field_number_of_control_id(id);
  // Id 1200 on a panel of 150 field numbers gives 200, which is answered with 0.
  return number > 0 && number <= count ? number : 0;
}

}  // namespace wdx
