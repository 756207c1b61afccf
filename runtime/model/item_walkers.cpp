// The get-next walkers of the current panel (get-next-field 67, get-next-static 68,
// get-next-group 69). Each keeps one position, a byte offset into its area, that -1 in the
// caller's return code sets back to the first record and every other call moves past the
// record the previous call returned. A position that no longer stands at a record of the
// area (the panel changed between calls) goes on at the next record behind it; the walk never
// leaves the area.
#include <cstdint>

#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/static_items.h"
#include "runtime/model/static_record.h"

namespace wdx {

namespace {

constexpr std::uint16_t kRestart = 0xFFFF;

ItemWalks& walks() { return model_state().item_walks; }


// The first record of the area that starts at the position or behind it; the area's size
// when none does.
std::uint32_t record_start_from(ImageArea area, std::uint32_t position) {
  if (area == ImageArea::fields && area_record_length(area, position) != 0) {
    // A field record is known by its table entry.
    const RecordPlace record = record_place(runtime_context().panel.fields + position);
    const std::int16_t number = get<field_base::Number>(record.s1);
    const std::uint32_t entry = panel_image_header::kTableEntrySize * static_cast<std::uint32_t>(number - 1);
    const CurrentPanel& panel = runtime_context().panel;
    if (number >= 1 && entry + 4 <= panel.offset_table_size &&
        get_u32le(panel.block + panel.offset_table + entry) == position + 1) {
      return position;
    }
  }
  std::uint32_t offset = 0;
  for (std::uint32_t length = 0; offset < position && (length = area_record_length(area, offset)) != 0;) offset += length;
  return offset < position ? area_size(area) : offset;
}

// The record the walk stands at after this call's step, or none (1).
bool step(ItemWalk& walk, ImageArea area, std::uint8_t* block, std::uint32_t& record, std::uint32_t& length) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return false;
  if (parameter_block::ReturnCode::get(block) == kRestart) {
    walk.position = 0;
  } else {
    walk.position += walk.returned;
  }
  walk.returned = 0;
  walk.position = record_start_from(area, walk.position);
  length = area_record_length(area, walk.position);
  if (length == 0) return false;
  record = area_start(area) + walk.position;
  return true;
}

}  // namespace

std::int16_t handle_get_next_field(std::uint8_t* block) {
  std::uint32_t record = 0, length = 0;
  ParameterBlock b(block);
  if (b.binary_length() < field_base::Number::end || !step(walks().fields, ImageArea::fields, block, record, length)) return 1;
  field_base::Number::put(b.binary(), get<field_base::Number>(record_place(record).s1));
  const int result = get_field_definition(block);
  if (result == 0) walks().fields.returned = length;
  return static_cast<std::int16_t>(result);
}

std::int16_t handle_get_next_static(std::uint8_t* block) {
  std::uint32_t record = 0, length = 0;
  if (!step(walks().statics, ImageArea::statics, block, record, length)) return 1;
  ParameterBlock b(block);
  const RecordPlace place = record_place(record);
  const std::int16_t identity[3] = {
      static_cast<std::int16_t>(static_cast<std::uint16_t>(get<static_fixed::Id>(place.s1)) & static_fixed::kIdBits),
      get<static_fixed::Row>(place.s1), get<static_fixed::Column>(place.s1)};
  for (std::size_t i = 0; i < 3 && 2 * i + 2 <= b.binary_length(); ++i) put_i16le(b.binary() + 2 * i, identity[i]);
  const int result = get_static_definition(block);
  if (result == 0) walks().statics.returned = length;
  return static_cast<std::int16_t>(result);
}

std::int16_t handle_get_next_group(std::uint8_t* block) {
  std::uint32_t record = 0, length = 0;
  ParameterBlock b(block);
  if (b.binary_length() < group_fixed::Id::end || !step(walks().groups, ImageArea::groups, block, record, length)) return 1;
  group_fixed::Id::put(b.binary(), get<group_fixed::Id>(record_place(record).s1));
  const int result = get_group_definition(block);
  if (result == 0) walks().groups.returned = length;
  return static_cast<std::int16_t>(result);
}

}  // namespace wdx
