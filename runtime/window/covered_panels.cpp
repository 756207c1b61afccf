// A panel laid over others takes them off its window: every other panel of the window whose
// cells lie wholly inside the named panel's is released with its controls and item windows.
//
// Decisions where the text leaves room:
// - The list of covered panels grows as needed: no panel inside the area is left behind.
// - A panel whose image is swapped out has no area to compare: it stays (and so does the named
//   panel's own area when it is swapped out: nothing is released).
// - The removal bracket around the controls' destruction is left out: it does nothing in any
//   build.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/panel_window_services.h"

namespace wdx {

namespace {

using Name = std::array<std::uint8_t, kPanelNameSize>;

struct CellArea {
  std::int32_t row = 0, column = 0, rows = 0, columns = 0;
};

// The current panel's origin and size in cells; a covered panel's 0 columns or rows count as 1.
CellArea current_panel_area(bool zero_counts_as_one) {
  const CurrentPanel& panel = runtime_context().panel;
  const std::uint8_t* fixed = panel.block + panel.fixed;
  CellArea area{panel_fixed::OriginRow::get(fixed), panel_fixed::OriginColumn::get(fixed),
                panel_fixed::Height::get(fixed), panel_fixed::Width::get(fixed)};
  if (zero_counts_as_one) {
    if (area.rows == 0) area.rows = 1;
    if (area.columns == 0) area.columns = 1;
  }
  return area;
}

bool lies_inside(const CellArea& inner, const CellArea& outer) {
  return inner.row >= outer.row && inner.row + inner.rows <= outer.row + outer.rows && inner.column >= outer.column &&
         inner.column + inner.columns <= outer.column + outer.columns;
}

bool select_with_image(const std::uint8_t* name) {
  return select_panel_by_name(name) == 0 && runtime_context().panel.has_image;
}

void display_named_panel(const std::uint8_t* name) {
  std::uint8_t block[name_block::kSize] = {};
  std::memcpy(name_block::Name::at(block), name, kPanelNameSize);
  handle_reload_panel(block);
}

}  // namespace

int release_covered_panels(const std::uint8_t* name) {
  if (!select_with_image(name)) return 0;
  const CellArea area = current_panel_area(false);
  std::vector<Name> covered;
  bool others = false;
  // The blocks are walked, not the names: copy-panel can give two blocks of the window one
  // name, and a walk from name to name would go round between them for ever.
  const std::int16_t window_id = current_window_id();
  for (std::uint8_t* block = next_block(nullptr); block != nullptr; block = next_block(block)) {
    if (panel_block::BlockLength::get(block) < panel_block::kImageOffset || panel_block::Owner::get(block) != window_id ||
        panel_block::State::get(block) == panel_block::kMenuState) {
      continue;
    }
    Name walked;
    panel_block::Name::get(block, walked.data());
    if (std::memcmp(walked.data(), name, kPanelNameSize) == 0) continue;
    others = true;
    select_panel(block);
    if (runtime_context().panel.has_image && lies_inside(current_panel_area(true), area)) covered.push_back(walked);
  }
  for (auto panel = covered.rbegin(); panel != covered.rend(); ++panel) {
    if (select_panel_by_name(panel->data()) != 0) continue;
    destroy_panel_field_controls(panel->data());
    release_panel_by_name(panel->data());
  }
  select_panel_by_name(name);
  if (!others) return 0;
  if (!covered.empty()) {
    get_or_load_panel(name);
  } else {
    display_named_panel(name);
  }
  return 0;
}

}  // namespace wdx
