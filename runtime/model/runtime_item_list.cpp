/*
 * Finds the run-time item list of the current panel and makes room in it. Both functions take the
 * panel from the runtime context. The lookup clips the stored lengths to the panel block, and the
 * opener tests three 16-bit sizes before it moves anything, then raises them together once the
 * bytes are open.
 */
#include "runtime/model/runtime_item_list.h"

#include <algorithm>

#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {

namespace pb = panel_block;

constexpr std::uint32_t kShortLimit = 0xFFFF;

}  // namespace

RuntimeItemList runtime_item_list() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image || panel.runtime_end == 0) return {};
  const std::uint8_t* area = panel.block + panel.runtime_area;
  const std::uint32_t area_end =
      std::min(panel.runtime_area + pb::RuntimeSize::get(panel.block), pb::BlockLength::get(panel.block));
  if (panel.runtime_end > area_end) return {};
  return {panel.runtime_end,
          std::min<std::uint32_t>(panel_runtime::OccurrenceListLength::get(area), area_end - panel.runtime_end)};
}

bool open_runtime_item_room(std::uint32_t position, std::uint32_t n) {
  CurrentPanel& panel = runtime_context().panel;
  const std::uint8_t* area = panel.block + panel.runtime_area;
  const std::uint32_t list_length = panel_runtime::OccurrenceListLength::get(area);
  const std::uint32_t runtime_size = pb::RuntimeSize::get(panel.block);
  // The sums are 32-bit, so a list of 0xFFF0 bytes plus 0x20 gives 0x10010 and is refused; the
  // casts below would store it as 0x0010.
  if (list_length + n > kShortLimit || runtime_size + n > kShortLimit ||
      panel_runtime::Size::get(area) + n > kShortLimit) {
    return false;
  }
  if (!open_panel_room(position, n)) return false;
  // Taken anew because opening room may move the block and leave area dangling.
  std::uint8_t* moved = panel.block + panel.runtime_area;
  panel_runtime::OccurrenceListLength::put(moved, static_cast<std::uint16_t>(list_length + n));
  panel_runtime::Size::put(moved, static_cast<std::uint16_t>(panel_runtime::Size::get(moved) + n));
  pb::RuntimeSize::put(panel.block, static_cast<std::uint16_t>(runtime_size + n));
  set_panel_runtime_offsets(panel.block);
  return true;
}

}  // namespace wdx
